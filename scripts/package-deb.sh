#!/usr/bin/env bash
# Builds the Debian package throttle-rush_VERSION-1_ARCH.deb: a release build with Debian's
# hardening flags installed under /usr (the binary in /usr/games, as Debian keeps games), its
# library dependencies found by dpkg-shlibdeps.
# Usage: scripts/package-deb.sh [OUTPUT_FOLDER]   (default: the repository's root)
# Then: sudo apt-get install ./throttle-rush_*.deb   and later   sudo apt-get remove throttle-rush
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$(mkdir -p "${1:-$ROOT}" && cd "${1:-$ROOT}" && pwd)"
BUILD="$ROOT/build-deb"
PACKAGE=throttle-rush
REVISION=1
MAINTAINER="Throttle Rush developers <developers@throttle-rush.example>"

# The game's own build packages, then the packaging tools.
THROTTLE_SETUP_PACKAGES_ONLY=1 "$ROOT/scripts/setup.sh"
"$ROOT/scripts/install-packages.sh" dpkg-dev

VERSION="$(sed -n 's/^project(throttle_rush VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")"
ARCH="$(dpkg --print-architecture)"
DEB="$OUT/${PACKAGE}_${VERSION}-${REVISION}_${ARCH}.deb"

# Debian's compiler and linker flags (hardening), read by CMake on a fresh configure.
eval "$(dpkg-buildflags --export=sh)"
# With these flags GCC 12 warns wrongly of overlapping copies in every "text" + string
# (its bug 105651); the warning says nothing of our code there, so it is kept quiet.
if g++ --version | head -1 | grep -q ' 12\.'; then CXXFLAGS="$CXXFLAGS -Wno-restrict"; fi
rm -rf "$BUILD"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_INSTALL_BINDIR=games -DTHROTTLE_TESTS=OFF -DTHROTTLE_BENCH=OFF
cmake --build "$BUILD" -j"${JOBS:-$(nproc)}"

STAGE="$BUILD/stage"
DOC="$STAGE/usr/share/doc/$PACKAGE"
BINARY="$STAGE/usr/games/$PACKAGE"
DESTDIR="$STAGE" cmake --install "$BUILD"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$BINARY"
gzip -9n "$STAGE"/usr/share/man/man6/*.6

# The package's own documents: its copyright in Debian's format and its changelog.
{
    echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    echo "Upstream-Name: Throttle Rush"
    echo
    echo "Files: *"
    echo "Copyright: 2026-2027 The Throttle Rush developers"
    echo "License: Expat"
    echo "Comment: The libraries compiled into the game and their notices are listed in"
    echo " /usr/share/doc/$PACKAGE/THIRD_PARTY_NOTICES."
    echo
    echo "License: Expat"
    sed -n '/^Permission/,$p' "$ROOT/LICENSE" | sed 's/^$/./; s/^/ /'
} > "$DOC/copyright"
rm -f "$DOC/LICENSE"
{
    echo "$PACKAGE ($VERSION-$REVISION) unstable; urgency=medium"
    echo
    echo "  * Release $VERSION: four game types of thirty levels, eight bikes and replays."
    echo
    echo " -- $MAINTAINER  $(LC_ALL=C date -u -R)"
} | gzip -9n > "$DOC/changelog.Debian.gz"

# dpkg-shlibdeps reads the package's name from a control file of the source.
SHLIBS="$BUILD/shlibs"
mkdir -p "$SHLIBS/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$PACKAGE" "$PACKAGE" > "$SHLIBS/debian/control"
DEPENDS="$(cd "$SHLIBS" && dpkg-shlibdeps -O "$BINARY" | sed -n 's/^shlibs:Depends=//p')"

mkdir -p "$STAGE/DEBIAN"
(cd "$STAGE" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$STAGE/DEBIAN/md5sums"
cat > "$STAGE/DEBIAN/control" <<CONTROL
Package: $PACKAGE
Version: $VERSION-$REVISION
Architecture: $ARCH
Maintainer: $MAINTAINER
Installed-Size: $(du -sk --exclude=DEBIAN "$STAGE" | cut -f1)
Depends: $DEPENDS, fonts-dejavu-core
Section: games
Priority: optional
Homepage: https://throttle-rush.example/
Description: 3D motorbike racing game
 Throttle Rush is a motorbike racing game: an endless road that bends left
 and right, rivals and traffic, nitro and jumps. Four game types (lap race,
 knock-out, police chase and smash mode) have thirty levels each; eight bikes
 are won with coins, and every race can be watched again as it was ridden.
 .
 It plays with the keyboard, the mouse or a gamepad, and its keys and buttons
 can be changed in the options.
CONTROL
find "$STAGE" -type d -exec chmod 0755 {} +
find "$STAGE/usr" -type f -exec chmod 0644 {} +
chmod 0755 "$BINARY"
chmod 0644 "$STAGE/DEBIAN/control" "$STAGE/DEBIAN/md5sums"

dpkg-deb --root-owner-group -Zxz --build "$STAGE" "$DEB"
echo "Built $DEB"
