#!/usr/bin/env bash
# Builds the program and starts it in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --run
cmake --preset default >/dev/null
cmake --build --preset default --target tesla-coil
exec build/tesla-coil
