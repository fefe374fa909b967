#!/usr/bin/env bash
# Installs the Debian packages the game needs (through sudo when not root), then configures
# and builds into build/. Usage: scripts/setup.sh [extra cmake args]
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(build-essential cmake pkg-config libsdl2-dev libepoxy-dev libglm-dev libsqlite3-dev
          nlohmann-json3-dev libstb-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
          libfontconfig-dev fonts-dejavu-core help2man
          # Mesa's EGL and GL drivers: the window tests draw on SDL's off-screen driver
          libegl1 libegl-mesa0 libgl1-mesa-dri)

scripts/install-packages.sh "${PACKAGES[@]}"

# The package script needs the packages only; it builds into a folder of its own.
[ "${THROTTLE_SETUP_PACKAGES_ONLY:-}" = 1 ] && exit 0

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build -j"$(nproc)"
