#!/usr/bin/env bash
# Installs a built package with apt-get, checks its desktop entry, metadata, manual page and
# lintian report, plays one race headless with the installed game alone (this repository,
# build folders included, moved aside meanwhile), then removes the package and checks that
# nothing is left. Run as root (CI) or through sudo. Usage: scripts/test-deb.sh PACKAGE.deb
set -euo pipefail
DEB="$(realpath "$1")"
REPO="$(cd "$(dirname "$0")/.." && pwd)"
AWAY="$REPO.moved-aside"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

$SUDO apt-get install -y -q desktop-file-utils appstream lintian man-db
$SUDO apt-get install -y -q --reinstall "$DEB"

lintian --fail-on error "$DEB"
desktop-file-validate /usr/share/applications/throttle-rush.desktop
appstreamcli validate --no-net /usr/share/metainfo/example.throttle_rush.ThrottleRush.metainfo.xml
man -w 6 throttle-rush
for size in 16x16 32x32 48x48 256x256 512x512; do
    test -s "/usr/share/icons/hicolor/$size/apps/throttle-rush.png"
done
test -s /usr/share/icons/hicolor/scalable/apps/throttle-rush.svg

SCRATCH="$(mktemp -d)"
mv "$REPO" "$AWAY"
trap 'mv "$AWAY" "$REPO"; rm -rf "$SCRATCH"' EXIT
(
    cd "$SCRATCH"
    env -u THROTTLE_DATA_DIR HOME="$SCRATCH" XDG_DATA_HOME="$SCRATCH/data" \
        XDG_CACHE_HOME="$SCRATCH/cache" /usr/games/throttle-rush --headless --autopilot \
        --scene GamePlay --seconds 300 --log "$SCRATCH/race.log"
)
grep -q "^Levels read from /usr/share/throttle-rush/levels.json$" "$SCRATCH/race.log" || {
    echo "the installed game did not read its installed levels:"; cat "$SCRATCH/race.log"; exit 1; }
grep -q "^Replay: the race was kept" "$SCRATCH/race.log" || {
    echo "the installed game did not finish a race:"; tail -20 "$SCRATCH/race.log"; exit 1; }
mv "$AWAY" "$REPO"
rm -rf "$SCRATCH"
trap - EXIT

$SUDO apt-get remove -y -q throttle-rush
left="$(ls -d /usr/games/throttle-rush /usr/share/throttle-rush /usr/share/doc/throttle-rush \
    /usr/share/applications/throttle-rush.desktop /usr/share/man/man6/throttle-rush.6.gz \
    /usr/share/icons/hicolor/*/apps/throttle-rush.* 2>/dev/null || true)"
if [ -n "$left" ]; then
    echo "apt-get remove left behind:"; echo "$left"; exit 1
fi
echo "Package checked: installs, runs a race from its install alone, removes cleanly"
