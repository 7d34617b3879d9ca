#!/usr/bin/env bash
# Builds the Debian package as Debian builds one: Debian's build flags with all the
# hardening (dpkg-buildflags), the whole suite on that build, cpack -G DEB, and
# lintian on the result, which must report no errors and no warnings.
# Usage: scripts/package.sh   (writes build-package/package/tesla-coil_VERSION_ARCH.deb)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --test dpkg-dev lintian

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
dir=build-package
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
      "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
      "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"

rm -f "$dir"/package/*.deb
(cd "$dir" && cpack -G DEB)
deb=$(ls "$dir"/package/*.deb)
lintian --fail-on error,warning "$deb"
echo "Built $deb (lintian: no errors, no warnings)"
echo "Install:  sudo dpkg -i $deb        Remove:  sudo dpkg -r tesla-coil"
