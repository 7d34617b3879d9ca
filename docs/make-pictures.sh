#!/usr/bin/env bash
# Makes the pictures in docs/ with tesla-coil-script --png: each is the last frame
# of a key script, as a PC showed it.
#   docs/make-pictures.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
cmake --build "$BUILD" --target tesla-coil-script >/dev/null
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# picture NAME KEYS [OPTION...]: docs/NAME.png from the last frame of KEYS.
picture() {
    local name=$1 keys=$2
    shift 2
    rm -rf "$WORK/png"
    printf '%s' "$keys" | "$BUILD/tesla-coil-script" --final --png "$WORK/png" "$@" >/dev/null
    mv "$WORK"/png/frame-*.png "docs/$name.png"
    echo "docs/$name.png"
}

picture distributor-screen '{Idle 400}'
picture main-menu '' --from-menu
picture step-2-result 'r115000\r60\r\r.25\r' --from-menu
picture math-page 't    ' --from-menu
picture schematic 's' --from-menu
picture closing-notice 'e' --from-menu
