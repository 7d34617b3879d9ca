#!/usr/bin/env bash
# Prints the web page's figures: size raw and gzipped, page load to first frame, CPU
# while waiting at the main menu, the length of a 3000-step pause (tests/web/figures.mjs).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh --test-deps
scripts/web.sh --build >/dev/null
exec node tests/web/figures.mjs
