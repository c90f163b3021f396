#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the release build (core and UI tests,
# benchmarks compiled) and the sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer).
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1
export QT_QPA_PLATFORM=offscreen
status=0
for preset in release asan; do
  echo "=== $preset build ==="
  if [ ! -f "build/$preset/CMakeCache.txt" ]; then
    cmake --preset "$preset" >/dev/null || exit 1
  fi
  cmake --build --preset "$preset" || exit 1
  echo "=== $preset tests ==="
  ctest --preset "$preset" || status=1
done
exit $status
