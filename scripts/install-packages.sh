#!/bin/bash
# Installs the Debian packages named on the command line that are missing,
# through sudo when not root. Runs `apt-get update` first when it must
# install anything, since a fresh machine has no package lists. Another apt
# run (an unattended upgrade) holding the package manager's lock is waited
# for, up to five minutes, rather than taken for a failure.
set -euo pipefail
missing=()
for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
else
    as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
# apt-get update waits for no lock of its own (the package lists'), so it
# is tried again while another run holds that.
for waited in $(seq 0 5 300); do
    if errors=$("${as_root[@]}" apt-get -o DPkg::Lock::Timeout=300 update -qq 2>&1 >/dev/null); then
        break
    fi
    if [[ $errors != *"Could not get lock"* ]] || [ "$waited" -eq 300 ]; then
        echo "$errors" >&2
        exit 1
    fi
    sleep 5
done
[ -z "$errors" ] || echo "$errors" >&2
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y -qq \
    --no-install-recommends "${missing[@]}"
