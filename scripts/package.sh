#!/bin/bash
# Builds the Debian package kalmora_<version>-1_<arch>.deb from a build
# folder's executable, media and icons.
#
#   scripts/package.sh BUILD VERSION [OUT]
#
# The layout: the executable in /usr/lib/kalmora with a link to its media in
# /usr/share/kalmora/media, the launcher /usr/games/kalmora (a link to the
# executable, which finds its folder through it), the desktop entry, icons,
# AppStream metainfo, manual page and the documents Debian asks for. The
# game folder is root's, so each player's settings and log go to their own
# XDG folders. Depends is worked out from the executable by dpkg-shlibdeps.
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2-1
out=$(mkdir -p "${3:-$1}" && cd "${3:-$1}" && pwd)
data=$(cd "$(dirname "$0")/../data" && pwd)
arch=$(dpkg --print-architecture)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
umask 022

install -d "$root/usr/lib/kalmora" "$root/usr/games" "$root/usr/share/kalmora/media" \
    "$root/usr/share/applications" "$root/usr/share/metainfo" "$root/usr/share/man/man6" \
    "$root/usr/share/doc/kalmora" "$root/usr/share/lintian/overrides" "$root/DEBIAN"
# Stripped as dh_strip does it.
strip --remove-section=.comment --remove-section=.note --strip-unneeded \
    -o "$root/usr/lib/kalmora/kalmora" "$build/kalmora"
chmod 0755 "$root/usr/lib/kalmora/kalmora"
ln -s ../../share/kalmora/media "$root/usr/lib/kalmora/media"
ln -s ../lib/kalmora/kalmora "$root/usr/games/kalmora"
install -m 0644 "$build"/media/* "$root/usr/share/kalmora/media/"
for icon in "$build"/icons/kalmora-*.png; do
    size=${icon##*/kalmora-}
    size=${size%.png}
    install -D -m 0644 "$icon" "$root/usr/share/icons/hicolor/${size}x$size/apps/kalmora.png"
done
sed 's|@KALMORA_LAUNCHER@|/usr/games/kalmora|' "$data/org.kalmora.Kalmora.desktop.in" \
    >"$root/usr/share/applications/org.kalmora.Kalmora.desktop"
install -m 0644 "$data/org.kalmora.Kalmora.metainfo.xml" "$root/usr/share/metainfo/"
gzip -9n <"$data/kalmora.6" >"$root/usr/share/man/man6/kalmora.6.gz"
gzip -9n <"$data/debian/changelog" >"$root/usr/share/doc/kalmora/changelog.Debian.gz"
install -m 0644 "$data/debian/copyright" "$root/usr/share/doc/kalmora/"
install -m 0644 "$data/debian/lintian-overrides" "$root/usr/share/lintian/overrides/kalmora"
find "$root/usr" -type f ! -path "$root/usr/lib/kalmora/kalmora" -exec chmod 0644 {} +

# dpkg-shlibdeps reads the package names from a debian/control of its own.
mkdir "$work/debian"
printf 'Source: kalmora\n\nPackage: kalmora\nArchitecture: any\n' >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O -e"$root/usr/lib/kalmora/kalmora" |
    sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "dpkg-shlibdeps found no dependencies" >&2; exit 1; }
# SDL_mixer and SDL_image are not among the executable's needs: the game
# opens them itself, by these names, after its first frame; so libXrandr, on
# the first fullscreen. Their packages give the dependency they declare for
# programs that link them.
for soname in libSDL_mixer-1.2.so.0 libSDL_image-1.2.so.0 libXrandr.so.2; do
    package=$(dpkg-query -S "$soname" | sed -n '1s/: .*//p')
    shlibs=$(dpkg-query --control-path "$package" shlibs)
    depends+=", $(awk -v name="${soname%.so.*}" '$1 == name {$1 = $2 = ""; sub(/^ +/, ""); print; exit}' "$shlibs")"
done

size=$(du -sk --apparent-size "$root/usr" | cut -f1)
control=$(<"$data/debian/control.in")
control=${control//@VERSION@/$version}
control=${control//@ARCH@/$arch}
control=${control//@SIZE@/$size}
printf '%s\n' "${control//@DEPENDS@/$depends}" >"$root/DEBIAN/control"
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs -d '\n' md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

deb=$out/kalmora_${version}_$arch.deb
dpkg-deb --root-owner-group --build "$root" "$deb" >/dev/null
echo "$deb"
