#!/bin/bash
# Builds Kalmora and runs every test (installing what they need): the
# ordinary build, then the sanitizer build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
bash "$root/scripts/install-packages.sh" "${build_packages[@]}" "${test_packages[@]}"

jobs=$(nproc)
cmake -S "$root" -B "$root/build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$root/build" -j "$jobs"
# The benchmark programs are built on demand only, yet compile against the
# game's own headers: built here, a change to the game cannot leave them
# broken unseen.
cmake --build "$root/build" --target bench -j "$jobs"
(cd "$root/build" && ctest --output-on-failure -j "$jobs")

# The same code and tests under AddressSanitizer and UBSan, borrowing the
# media generated above; the real-executable suite runs once, above.
cmake -S "$root" -B "$root/build-sanitize" -DBUILD_TESTING=ON -DKALMORA_SANITIZE=ON \
    -DKALMORA_MEDIA=OFF -DKALMORA_MEDIA_FROM="$root/build/media" >/dev/null
cmake --build "$root/build-sanitize" -j "$jobs"
(cd "$root/build-sanitize" && ctest --output-on-failure -j "$jobs" -L sanitize -LE e2e)

# The two parsers of files a player can edit or replace (settings, font
# descriptions), fuzzed for a short while from the seeds in the repository.
bash "$root/tests/hardening/run_fuzz.sh" "$root/build-fuzz" 15
