#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are here. As root it installs what
# is missing; otherwise it names the apt-get line to run and stops.
# Usage: scripts/deps.sh [extra-package ...]
set -euo pipefail

need=(cmake g++ ninja-build libgtest-dev libncurses-dev tmux python3 "$@")
missing=()
for pkg in "${need[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  echo "Installing missing packages: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2 || true
  apt-get install -y -qq "${missing[@]}" >&2
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with:  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
