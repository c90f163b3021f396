#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the release build (core and UI tests,
# benchmarks compiled, the Debian package checked, formatting and clang-tidy) and the sanitizer
# build (AddressSanitizer + UndefinedBehaviorSanitizer).
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/as_user.sh
bash scripts/install-deps.sh test || exit 1
export QT_QPA_PLATFORM=offscreen
status=0
for preset in release asan; do
  echo "=== $preset build ==="
  # The run command may have configured the release build without its tests.
  cache="build/$preset/CMakeCache.txt"
  if [ ! -f "$cache" ] || grep -q '^ROLK_BUILD_TESTS:BOOL=OFF' "$cache"; then
    cmake --preset "$preset" -DROLK_BUILD_TESTS=ON >/dev/null || exit 1
  fi
  cmake --build --preset "$preset" || exit 1
  echo "=== $preset tests ==="
  ctest --preset "$preset" || status=1
  if [ "$preset" = release ]; then
    echo "=== format and clang-tidy ==="
    bash scripts/lint.sh build/release || status=1
  fi
done
exit $status
