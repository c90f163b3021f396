#!/usr/bin/env bash
# The Debian package as a user gets it. Builds it from an existing release build (argument: the
# build folder, default build/release), checks it with desktop-file-validate, appstreamcli and
# lintian, extracts it into a scratch root made read-only, checks the shipped language files with
# the extracted rolk2nd-cli, then starts the extracted program under its own X server with HOME
# and XDG_DATA_HOME in a scratch folder, answers the first-run dialog with Enter ("Install
# selected") and checks that the main window comes up and the data folders are made under the
# per-user data folder, not beside the executable.
set -euo pipefail
build=$(cd "${1:-build/release}" && pwd)
app_id=org.rolk2nd.CharGen
scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  chmod -R u+w "$scratch"
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "package_test: $*" >&2; exit 1; }
step() { echo "--- $* ($SECONDS s)"; }

step "building the package"
cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
debs=("$scratch"/out/rolk2nd-chargen_*_amd64.deb)
[ -f "${debs[0]}" ] || fail "no rolk2nd-chargen_<version>_amd64.deb"
deb=${debs[0]}
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "library dependencies were not computed"

step "validating"
root=$scratch/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"
lintian --fail-on error "$deb"

step "checking the language files with the extracted tool"
chmod -R a-w "$root"
for toml in "$root"/usr/share/rolk2nd-chargen/rolk2nd_config_*.toml; do
  "$root/usr/bin/rolk2nd-cli" check "$toml" >/dev/null || fail "check failed on $toml"
done

step "the program's command line"
exe=$root/usr/bin/ROLK2nd_CharGen
"$exe" --version | grep -qx "ROLK2nd_CharGen [0-9.]*" || fail "--version"
"$exe" --help | grep -q -- "--data-dir" || fail "--help"
set +e
"$exe" --no-such-option >/dev/null 2>"$scratch/err"
status=$?
set -e
[ "$status" -eq 64 ] || fail "an unknown option ended with $status, not 64"
grep -q "unknown option '--no-such-option'" "$scratch/err" || fail "no message for an unknown option"

step "first start of the extracted program"
Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp 5>"$scratch/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$scratch/display")"
home=$scratch/home
mkdir -p "$home"
HOME=$home XDG_DATA_HOME=$home/data QT_QPA_PLATFORM=xcb "$exe" >"$scratch/app.log" 2>&1 &
app=$!
pids+=($app)
dialog=$(timeout 60 xdotool search --sync --name "First-time Setup" | head -1) || fail "no first-run dialog"
xdotool mousemove --window "$dialog" 20 20 windowfocus "$dialog"
sleep 0.3
xdotool key Return
timeout 60 xdotool search --sync --name "Character Creator" >/dev/null || fail "no main window"
data=$home/data/ROLK2nd_CharGen
for f in "ROLK2nd Config/rolk2nd_config_eng.toml" "ROLK2nd Config/rolk2nd_config_fra.toml" \
  "ROLK2nd Characters" "ROLK2nd Arsenal/ROLK2nd_Native_Arsenal.json" "ROLK2nd Mecha"; do
  [ -e "$data/$f" ] || fail "missing $data/$f"
done
[ "$(ls "$root/usr/bin")" = "$(printf 'ROLK2nd_CharGen\nrolk2nd-cli')" ] || fail "files appeared beside the executable"
kill -0 "$app" || fail "the program ended"
step "done"
