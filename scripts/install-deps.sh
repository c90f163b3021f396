#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the program, when missing.
set -euo pipefail
PACKAGES=(cmake ninja-build g++ clang pkg-config
  qt6-base-dev libtomlplusplus-dev nlohmann-json3-dev libhpdf-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev libicu-dev libgmp-dev
  libfontconfig-dev libharfbuzz-dev libclang-rt-14-dev poppler-utils xvfb xauth xdotool imagemagick fonts-dejavu-core fonts-droid-fallback fonts-noto-color-emoji)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
