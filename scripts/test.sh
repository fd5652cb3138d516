#!/usr/bin/env bash
# Installs what is missing, builds everything under the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --preset ci "$@"
