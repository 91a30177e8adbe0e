#!/bin/bash
# Runs one command against its own X server (800x600, 24-bit, or the
# screen KALMORA_XVFB_SCREEN names) with SDL pointed at it and at the disk
# audio driver, then stops the server.
#
# -noreset matters: SDL 1.2 opens and closes a probe connection just before
# its real one, and a server that resets when its last client leaves then
# refuses the real connection now and again.
set -u
workdir=$(mktemp -d "${TMPDIR:-/tmp}/kalmora-xvfb.XXXXXX")
exec 3>"$workdir/display"
Xvfb -displayfd 3 -screen 0 "${KALMORA_XVFB_SCREEN:-800x600x24}" -nolisten tcp -noreset >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 1 100); do
    [ -s "$workdir/display" ] && break
    sleep 0.05
done
if [ ! -s "$workdir/display" ]; then
    echo "run_with_xvfb: Xvfb did not start" >&2
    cat "$workdir/xvfb.log" >&2
    kill "$xvfb_pid" 2>/dev/null
    exit 1
fi
export DISPLAY=":$(head -n1 "$workdir/display")"
# A scale of the desktop the tests run in would change the window's size.
unset GDK_SCALE KALMORA_SCALE WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-disk}"
export SDL_DISKAUDIODELAY="${SDL_DISKAUDIODELAY:-46}"
export SDL_DISKAUDIOFILE="${SDL_DISKAUDIOFILE:-$workdir/audio.raw}"
export KALMORA_TEST_TMP="$workdir"
"$@"
status=$?
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
rm -rf "$workdir"
exit $status
