#!/usr/bin/env bash
# Serves the browser build (build-web/, made by scripts/build-web.sh) on 127.0.0.1 and prints
# the address. The game's threads need a cross-origin isolated page, so every answer carries
# the two headers that make one. Usage: scripts/serve-web.sh [port] (default 8027)
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 scripts/web_server.py --root build-web --port "${1:-8027}"
