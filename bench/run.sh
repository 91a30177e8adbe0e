#!/bin/bash
# Prints Kalmora's performance figures; asserts nothing.
#   bench/run.sh [BUILD]     (default build/, which must have generated media)
# Builds the `bench` target, then under its own Xvfb:
#  1. start-up: process start to first presented frame, median of 10 runs,
#     for the game and for a bare SDL + OpenGL window (the floor), on each
#     SDL 1.2 library (classic, and sdl12-compat where installed);
#  2. per tick: heap allocations made by the game's own code in steady
#     ticks of every screen, and callgrind's count of the instructions the
#     game's own functions execute per tick (Mesa's no-op driver, so the
#     count is the game's and repeatable);
#  3. at rest: the CPU share and resident memory of the real game on the
#     menu and in a game, beside bare programs that paint always, every
#     fifth tick or only on change (bench/rest_cpu.sh), on each library;
#  4. memory: resident set after start-up and over 100 display rebuilds,
#     on each library;
#     with KALMORA_BENCH_HEAP_OWNERS=1 also the owners of the heap that
#     stays allocated from one rebuild to the next;
#  5. pace: click to options page shown and pointer to menu item lit, timed
#     from outside through a one-pixel probe, in a window, beside busy
#     processes, fullscreen at 1920x1080 and 3840x2160, on both libraries;
#     and the CPU on the menu and of the cursor animating on the board, in
#     a window and fullscreen at 1920x1080 and 3840x2160, on both libraries
#     under openbox (bench/pace.py, each with X servers of its own).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
runs=${KALMORA_BENCH_RUNS:-10}

cmake --build "$build" --target bench media -j 2 >/dev/null
bench="$build/bench"
media="$build/media"
[ -d "$media" ] || { echo "no media in $build" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kalmora-bench.XXXXXX")
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIODELAY=46

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
fastest() { sort -n | head -n1; }

# The game runs from a folder of its own, as installed: its executable
# copied in (the game would follow a link back to the build folder), its
# media linked in, no settings file, the log written there.
game="$work/game"
mkdir "$game"
cp "$build/kalmora" "$game/kalmora"
ln -s "$media" "$game/media"
# Every figure of the running game is taken on each SDL 1.2 library: the
# classic one the game links, and sdl12-compat where it is installed.
compat=/usr/lib/x86_64-linux-gnu/sdl12-compat
libraries="classic"
[ -d "$compat" ] && libraries="classic sdl12-compat"
# What runs a program on the library named: env execs it, so a program
# started in the background keeps the process number it is measured by.
on() { if [ "$1" = classic ]; then echo env; else echo "env LD_LIBRARY_PATH=$compat"; fi; }
# launch LIBRARY PROGRAM: milliseconds to its first presented frame.
launch() {
    local library=$1
    shift
    $(on "$library") "$bench/kalmora_launch" "$bench/libkalmora_first_frame.so" "$@" 2>/dev/null
}
for library in $libraries; do
    launch "$library" "$bench/kalmora_bare_window" >/dev/null # warm the file cache for both
    launch "$library" "$game/kalmora" >/dev/null
    : >"$work/game.ms"
    : >"$work/bare.ms"
    for _ in $(seq 1 "$runs"); do
        launch "$library" "$game/kalmora" >>"$work/game.ms"
        launch "$library" "$bench/kalmora_bare_window" >>"$work/bare.ms"
    done
    game_ms=$(median <"$work/game.ms")
    bare_ms=$(median <"$work/bare.ms")
    echo "== Start-up to first presented frame, $library (median of $runs, ms)"
    printf "  game %8.1f ms   (runs: %s)\n" "$game_ms" "$(tr '\n' ' ' <"$work/game.ms")"
    printf "  bare %8.1f ms   (runs: %s)\n" "$bare_ms" "$(tr '\n' ' ' <"$work/bare.ms")"
    awk -v g="$game_ms" -v b="$bare_ms" 'BEGIN {printf "  ratio %.2f (target at most 1.3)\n", g / b}'
    # On a shared machine the fastest runs are the least disturbed ones.
    awk -v g="$(fastest <"$work/game.ms")" -v b="$(fastest <"$work/bare.ms")" \
        'BEGIN {printf "  fastest runs: game %.1f ms, bare %.1f ms, ratio %.2f\n", g, b, g / b}'
done
echo "  where the game's start-up goes (one run, in process, classic):"
"$bench/kalmora_tick_bench" "$media" startup 2>/dev/null | sed 's/^/  /'

echo "== Heap allocations in steady ticks (target: none by the game's own code)"
"$bench/kalmora_tick_bench" "$media" alloc 1000 2>/dev/null | sed 's/^/  /'

for library in $libraries; do
    echo "== At rest: CPU and memory of the running game, $library"
    source "$root/bench/rest_cpu.sh"
done

echo "== Instructions of the game's own functions per tick (callgrind, self cost; classic)"
for screen in menu game game-resting game-painted game+ays game+goodwork options credits gameover; do
    out="$work/callgrind.$screen"
    GALLIUM_NOOP=1 MESA_SHADER_CACHE_DISABLE=true LP_NUM_THREADS=0 \
        valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no \
        --callgrind-out-file="$out" "$bench/kalmora_tick_bench" "$media" callgrind "$screen" 200 \
        >/dev/null 2>&1
    echo "  $screen:"
    /usr/bin/python3 "$root/bench/callgrind_self.py" "$out" "$bench/kalmora_tick_bench" 200 |
        sed 's/^/    /'
done
echo "    (targets with a full board: under 20000 for a painted frame, game-painted;"
echo "     under 3000 for a tick that paints nothing, game-resting)"

for library in $libraries; do
    echo "== Memory over display rebuilds, $library (target: under 5% growth from rebuild 1 to 100)"
    $(on "$library") "$bench/kalmora_tick_bench" "$media" memory 100 2>/dev/null | sed 's/^/  /'
done
# Who holds what piles up (slow: every allocation is traced); on request.
if [ "${KALMORA_BENCH_HEAP_OWNERS:-0}" = 1 ]; then
    "$bench/kalmora_tick_bench" "$media" heap-owners 2>/dev/null | sed 's/^/  /'
fi

echo "== Pace, seen from outside (one-pixel probe; ${KALMORA_BENCH_PACE_ROUNDS:-4} rounds each, range)"
echo "   (targets: options page shown within 700 ms, item lit within 120 ms)"
/usr/bin/python3 "$root/bench/pace.py" "$game/kalmora" "$media" "${KALMORA_BENCH_PACE_ROUNDS:-4}"
