#!/bin/bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) into the given
# build folder and runs each for the given number of seconds, starting from
# the seed corpus in tests/hardening/corpus/. New inputs go to a temporary
# folder, so the committed corpus stays as it is; a crash leaves its input
# in the build folder and fails the run.
#   run_fuzz.sh [build-folder] [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build-fuzz}")
seconds=${2:-15}

CXX=clang++ cmake -S "$root/tests/hardening/fuzz" -B "$build" >/dev/null
cmake --build "$build" -j 2
work=$(mktemp -d "${TMPDIR:-/tmp}/kalmora-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
for target in settings font media_headers; do
    mkdir -p "$work/$target"
    echo "fuzzing $target for ${seconds}s"
    (cd "$build" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "./fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/crash-$target-" \
        "$work/$target" "$root/tests/hardening/corpus/$target" 2>"$work/$target.log") || {
        tail -n 40 "$work/$target.log" >&2
        exit 1
    }
    grep -E '^stat::(number_of_executed_units|peak_rss_mb|new_units_added)' "$work/$target.log" |
        sed "s/^/  $target /"
done
