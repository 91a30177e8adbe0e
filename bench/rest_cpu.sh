#!/bin/bash
# CPU share of one core and resident memory of the real game left alone,
# beside bare programs that paint the same weight of frame always, every
# fifth tick, or only on change. Sourced by bench/run.sh, which has started
# the X server and set $bench, $game, DISPLAY, $library and on().
#   KALMORA_BENCH_REST_SECONDS   length of each measured window (default 10)
rest=${KALMORA_BENCH_REST_SECONDS:-10}
hz=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Percent of one core that process $1 used over the next $rest seconds.
cpu_share() {
    local before after
    before=$(cpu_ticks "$1")
    sleep "$rest"
    after=$(cpu_ticks "$1")
    awk -v a="$after" -v b="$before" -v s="$rest" -v hz="$hz" \
        'BEGIN {printf "%.1f", 100 * (a - b) / hz / s}'
}
wait_window() {
    for _ in $(seq 1 200); do
        xdotool search --name "$1" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "no window named $1" >&2
    return 1
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }

# A bare program, left running for one window and measured into $share.
bare_share() {
    $(on "$library") "$bench/kalmora_bare_redraw" "$@" >/dev/null 2>&1 &
    local pid=$!
    wait_window '^Kalmora bare$'
    sleep 1
    share=$(cpu_share "$pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

xdotool mousemove 700 100 # off every menu item: nothing to light
$(on "$library") "$game/kalmora" >/dev/null 2>&1 &
pid=$!
wait_window '^Kalmora$'
sleep 2 # start-up and the music's first buffers
menu=$(cpu_share "$pid")
menu_rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
xdotool mousemove 401 284 sleep 0.1 mousemove 400 284 sleep 0.1 click 1 sleep 0.1
xdotool mousemove 620 300 # beside the board
sleep 1
off_board=$(cpu_share "$pid")
game_rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status") # some 10 s into the game
xdotool mousemove 300 300 # on the board: the cursor cross animates
sleep 1
on_board=$(cpu_share "$pid")
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
peak=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
kill "$pid"
wait "$pid" 2>/dev/null || true

bare_share always
always=$share
bare_share every 5
every5=$share
bare_share on-change
on_change=$share

printf "  %-38s %7s %13s %13s %13s\n" "CPU, % of one core, ${rest} s" game "bare always" \
    "bare every 5" "bare on change"
row() {
    printf "  %-38s %7s %13s %13s %13s\n" "$1" "$2" \
        "$always ($(ratio "$2" "$always"))" "$every5 ($(ratio "$2" "$every5"))" \
        "$on_change ($(ratio "$2" "$on_change"))"
}
row "menu, untouched (target <= 1.2)" "$menu"
row "game, pointer beside the board (<= 1.2)" "$off_board"
row "game, pointer on the board (<= 15)" "$on_board"
echo "  (in brackets: the game's figure divided by the bare program's)"
printf "  resident memory: menu %d MB, %d s into a game %d MB, at the end %d MB (peak %d MB)\n" \
    $((menu_rss / 1024)) $((rest + 1)) $((game_rss / 1024)) $((rss / 1024)) $((peak / 1024))
