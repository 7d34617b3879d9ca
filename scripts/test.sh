#!/usr/bin/env bash
# Builds everything and runs every test. With --asan, under AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-asan/), without the web page's tests. Extra
# arguments go to ctest, e.g.
#   scripts/test.sh -R FormatNumber
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
if [ "${1:-}" = "--asan" ]; then preset=asan; shift; fi
# The sixel test runs xterm on a private X server and reads its screenshots; one
# test looks at the program in mlterm, st and qterminal the same way.
scripts/deps.sh --test libpng-dev xvfb xterm mlterm stterm qterminal x11-apps imagemagick xdotool xfonts-base ncurses-term
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
if [ "$preset" = default ]; then
    # The web page and what its tests in a browser need (the sanitizer pass skips them).
    scripts/web.sh --test-deps
    scripts/web.sh --build
fi
ctest --preset "$preset" -j "$(nproc)" "$@"
