#!/usr/bin/env bash
# The code's own habits, checked by the test command after the release build:
#   - every C++ file formatted by the repository's .clang-format;
#   - clang-tidy's checks (.clang-tidy) with no finding on the Qt-free layers.
#   bash scripts/lint.sh [BUILD_DIR]     (default build/release, for its compile_commands.json)
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
status=0

echo "--- format"
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz -name '*.cpp' -o -name '*.h')
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "Some files are not formatted: run clang-format -i on them." >&2
  status=1
fi

echo "--- clang-tidy (Qt-free layers)"
out=$(run-clang-tidy -quiet -j "$(nproc)" -p "$build" 'src/(common|formula|config|model|sheet|arsenal/core|cli)/' 2>&1)
findings=$(printf '%s\n' "$out" | sed 's/\x1b\[[0-9;]*m//g' | grep -E '^/.*: (warning|error):' | sort -u)
if [ -n "$findings" ]; then
  printf '%s\n' "$findings" >&2
  echo "clang-tidy: $(printf '%s\n' "$findings" | wc -l) finding(s)." >&2
  status=1
fi
exit $status
