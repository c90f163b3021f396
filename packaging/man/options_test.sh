#!/usr/bin/env bash
# Keeps a manual page in step with its program's --help: the options (and, where the program has
# them, the commands) listed in the page's OPTIONS (COMMANDS) section must be those --help lists.
#   options_test.sh PAGE PROGRAM
set -euo pipefail
page=$1
program=$2
command -v man >/dev/null || { echo "options_test: man is missing (Debian package man-db)" >&2; exit 1; }

# --help: "  -h, --help   text" under "Options:", "  check FILE   text" under "Commands:".
from_help() {
  "$program" --help | awk -v want="$1" '
    /^[A-Z][A-Za-z ]*:$/ { section = $0; next }
    section == want && /^  [^ ]/ {
      for (i = 1; i <= NF; i++) {
        word = $i; sub(/,$/, "", word)
        if (i > 1 && word !~ /^-/) break
        print word
        if ($i !~ /,$/) break
      }
    }' | sort
}

# The page as man shows it (ASCII): a heading at the margin, each item's tag indented 7 columns.
from_page() {
  LC_ALL=C MANWIDTH=200 man -l "$page" | awk -v want="$1" '
    /^[A-Z][A-Z ]*$/ { section = $0; next }
    section == want && /^       [^ ]/ {
      for (i = 1; i <= NF; i++) {
        word = $i; sub(/,$/, "", word)
        if (i > 1 && word !~ /^-/) break
        print word
        if ($i !~ /,$/) break
      }
    }' | sort
}

status=0
compare() {  # help section, page section
  local help page_list
  help=$(from_help "$1")
  page_list=$(from_page "$2")
  if [ -z "$help$page_list" ]; then
    echo "options_test: $program lists no $2" >&2
    status=1
  elif [ "$help" != "$page_list" ]; then
    echo "options_test: $2 of $page and of $program --help differ (< --help, > page):" >&2
    diff <(echo "$help") <(echo "$page_list") >&2 || true
    status=1
  else
    echo "$2 in step: $(echo $help)"
  fi
}
compare "Options:" OPTIONS
if "$program" --help | grep -qx "Commands:"; then compare "Commands:" COMMANDS; fi
exit $status
