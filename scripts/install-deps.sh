#!/usr/bin/env bash
# Installs the Debian packages the program needs, when missing. Run as a normal user, it asks sudo
# for the installation alone.
#   bash scripts/install-deps.sh          building and running (scripts/run.sh)
#   bash scripts/install-deps.sh package  also building the Debian package (scripts/package.sh)
#   bash scripts/install-deps.sh test     also the test, benchmark and packaging-check tools
set -euo pipefail
# Building and running.
PACKAGES=(cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-pdf-dev libtomlplusplus-dev nlohmann-json3-dev libhpdf-dev libpng-dev libjpeg-dev zlib1g-dev
  libicu-dev libgmp-dev libfontconfig-dev libharfbuzz-dev
  fonts-dejavu-core fonts-noto-color-emoji
  qt6-image-formats-plugins qt6-translations-l10n)
# Building the Debian package: dpkg-shlibdeps computes its library dependencies (CPack needs `file`).
PACKAGE_PACKAGES=(dpkg-dev file)
# Tests, benchmarks, the sanitizer build, screenshots and the package checks (man renders the
# manual pages; the file type and default application are asked as a desktop asks them: xdg-mime
# through File::MimeInfo, and gio); a CJK font so the sheet's fallback for Chinese and Japanese is
# exercised; a browser and a JSON Schema validator for the HTML and JSON exports.
TEST_PACKAGES=(clang libclang-rt-14-dev clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils xvfb xauth xdotool imagemagick fonts-droid-fallback
  desktop-file-utils appstream lintian man-db
  shared-mime-info xdg-utils libfile-mimeinfo-perl libglib2.0-bin
  chromium python3-jsonschema)
case "${1:-}" in
  "") ;;
  package) PACKAGES+=("${PACKAGE_PACKAGES[@]}") ;;
  test) PACKAGES+=("${PACKAGE_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *) echo "usage: install-deps.sh [package|test]" >&2; exit 64 ;;
esac
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "install-deps.sh: as root, run: apt-get install --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
    SUDO="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
