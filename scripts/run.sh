#!/usr/bin/env bash
# Installs what is missing, builds the program (release) and starts it. Its data folders live in
# the per-user data folder, never inside the build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/as_user.sh
bash scripts/install-deps.sh
[ -f build/release/CMakeCache.txt ] || cmake --preset release -DROLK_BUILD_TESTS=OFF -DROLK_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release --target ROLK2nd_CharGen rolk_data
data=${XDG_DATA_HOME:-}
[[ $data == /* ]] || data=$HOME/.local/share
exec build/release/bin/ROLK2nd_CharGen --data-dir "$data/ROLK2nd_CharGen" "$@"
