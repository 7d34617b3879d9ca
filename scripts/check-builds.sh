#!/usr/bin/env bash
# The builds a packager or a user makes, each with the whole suite: a g++ Release
# build, a clang++ Release build, and one with Debian's hardening flags
# (dpkg-buildflags). Each has its own directory (build-check-NAME/) and treats
# warnings as errors, so a warning fails the check. Not part of scripts/test.sh:
# run it before a release or after touching the build.
# Usage: scripts/check-builds.sh [--build-only] [gcc-release] [clang-release] [hardening]
#        (default: all; --build-only builds without running the suite)
#        extra ctest arguments after --, e.g.  scripts/check-builds.sh hardening -- -R Menu
set -euo pipefail
cd "$(dirname "$0")/.."

builds=() ctest_args=() build_only=0
while [ $# -gt 0 ]; do
    case $1 in
        --build-only) build_only=1 ;;
        gcc-release | clang-release | hardening) builds+=("$1") ;;
        --) shift; ctest_args=("$@"); break ;;
        *) echo "usage: scripts/check-builds.sh [--build-only] [gcc-release] [clang-release] [hardening] [-- ctest-args]" >&2; exit 2 ;;
    esac
    shift
done
[ ${#builds[@]} -eq 0 ] && builds=(gcc-release clang-release hardening)

extra=()
for b in "${builds[@]}"; do
    case $b in
        clang-release) extra+=(clang) ;;
        hardening) extra+=(dpkg-dev) ;;
    esac
done
scripts/deps.sh --test ${extra[@]+"${extra[@]}"}

for b in "${builds[@]}"; do
    dir=build-check-$b
    args=(-G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
    case $b in
        gcc-release) args+=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++) ;;
        clang-release) args+=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++) ;;
        hardening)
            # As Debian's debhelper builds a CMake package: build type None, the flags
            # from dpkg-buildflags (-O2, _FORTIFY_SOURCE=2, the stack protector, relro).
            args+=(-DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_COMPILER=g++
                   "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
                   "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)") ;;
    esac
    echo "=== $b ($dir)"
    cmake -S . -B "$dir" "${args[@]}" >/dev/null
    cmake --build "$dir"
    [ $build_only = 1 ] && continue
    ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" ${ctest_args[@]+"${ctest_args[@]}"}
done
echo "=== all passed: ${builds[*]}"
