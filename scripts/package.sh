#!/usr/bin/env bash
# Builds the Debian package build/release/package/rolk2nd-chargen_<version>_amd64.deb from the
# release build (only the two programs are built if missing; the tests are not needed).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/as_user.sh
bash scripts/install-deps.sh package
[ -f build/release/CMakeCache.txt ] || cmake --preset release -DROLK_BUILD_TESTS=OFF -DROLK_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release --target ROLK2nd_CharGen rolk2nd-cli rolk_data rolk_changelog rolk_man
(cd build/release && cpack >/dev/null)
ls build/release/package/rolk2nd-chargen_*.deb
