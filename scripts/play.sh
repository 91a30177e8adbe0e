#!/bin/bash
# Builds Kalmora (installing what the build needs) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"

# The game itself says what to do in a Wayland session without XWayland.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "kalmora: no display (DISPLAY is not set); start it from a graphical desktop session." >&2
    exit 1
fi
bash "$root/scripts/install-packages.sh" "${build_packages[@]}"
cmake -S "$root" -B "$root/build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build" -j "$(nproc)"
exec "$root/build/kalmora"
