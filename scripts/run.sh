#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it (headless unless told otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset app >/dev/null
cmake --build --preset app
exec ./build/app/app/snapfolk "$@"
