#!/usr/bin/env bash
# Builds the libFuzzer target with clang++ (in build-fuzz/) and runs it for a while
# over the line editor, the number and text rules and textToNumber.
# Usage: scripts/fuzz.sh [seconds] [extra libFuzzer arguments ...]   (default 60 s)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
[ $# -gt 0 ] && shift

# clang++ and the fuzzer runtime come from Debian's clang and libclang-rt-14-dev.
scripts/deps.sh clang libclang-rt-14-dev

cmake -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTC_FUZZ=ON -DTC_TESTS=OFF >/dev/null
cmake --build build-fuzz --target console_fuzz

corpus=build-fuzz/corpus
mkdir -p "$corpus"
# A few seeds: keys into line entry (byte 0 even in bit 3) and texts (bit 3 set).
printf '\x00abc\r12.5\r' >"$corpus/seed-entry"
printf '\x21\x00\x4b1E39\r&H1F\r\x00\x52x\x00\x53\r' >"$corpus/seed-keys"
printf '\x08 -1 2.5D-3#' >"$corpus/seed-number"
printf '\x08&O777%%' >"$corpus/seed-octal"
printf '\x08  "a,b"  ' >"$corpus/seed-text"

exec build-fuzz/fuzz/console_fuzz "$corpus" -max_total_time="$seconds" -max_len=1024 \
     -timeout=10 -print_final_stats=1 "$@"
