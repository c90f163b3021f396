#!/usr/bin/env bash
# The Debian package as a user gets it. Builds it from an existing release build (argument: the
# build folder, default build/release) and checks:
# - desktop-file-validate and appstreamcli (pedantic) accept the desktop entry and metadata, and
#   lintian prints nothing (tags it has reason to raise are overridden, each with its reason);
# - both manual pages render with man and without a warning;
# - with the package's file types and desktop entry in a scratch XDG_DATA_HOME, a saved character
#   and the starter arsenal are told from other JSON (xdg-mime as on a desktop without its own
#   tool, and gio as GNOME asks), the program is the default for characters but not for JSON, and
#   opening a character as a file manager does starts the program on it;
# - the extracted rolk2nd-cli accepts the shipped language files;
# - the extracted program, started under its own X server with HOME and XDG_DATA_HOME in a scratch
#   folder from a root made read-only, shows the first-run dialog, answers Enter ("Install
#   selected") with the main window, whose window class is the desktop entry's StartupWMClass, and
#   makes its data folders under the per-user data folder, not beside the executable.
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

step "the files"
root=$scratch/root
dpkg-deb -x "$deb" "$root"
[ "$(ls "$root/usr/games")" = "$(printf 'ROLK2nd_CharGen\nrolk2nd-cli')" ] || fail "the programs are not in /usr/games"
[ ! -e "$root/usr/bin" ] || fail "a game package ships /usr/bin"
desktop=$root/usr/share/applications/$app_id.desktop
mime_xml=$root/usr/share/mime/packages/$app_id.xml
[ -f "$mime_xml" ] || fail "no file types in /usr/share/mime/packages"

step "validating"
out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" >"$scratch/as.log" 2>&1 ||
  { cat "$scratch/as.log"; fail "appstreamcli validate --pedantic"; }
! grep -q "example\.org" "$root/usr/share/metainfo/$app_id.metainfo.xml" || fail "a placeholder address in the metadata"
# lintian advises against running as root: as root (CI), it checks the package as nobody.
lintian_cmd=(lintian --display-info --pedantic "$deb")
if [ "$(id -u)" -eq 0 ]; then
  # The build folder may sit under a folder only root may enter: nobody gets its own copy.
  shared=$(mktemp -d /tmp/rolk_lintian.XXXXXX)
  chmod 755 "$shared"
  cp "$deb" "$shared/" && chmod a+r "$shared/$(basename "$deb")"
  lintian_cmd=(runuser -u nobody -- env HOME=/tmp TMPDIR=/tmp lintian --display-info --pedantic
    "$shared/$(basename "$deb")")
fi
out=$(cd / && "${lintian_cmd[@]}" 2>&1) || fail "lintian failed: $out"
[ -z "${shared:-}" ] || rm -rf "$shared"
[ -z "$out" ] || fail "lintian: $out"

step "the manual pages"
for program in ROLK2nd_CharGen rolk2nd-cli; do
  page=$root/usr/share/man/man6/$program.6.gz
  [ -f "$page" ] || fail "no manual page $page"
  # As lintian renders them, then as a reader sees them.
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $program.6: $warnings"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^NAME" || fail "$program.6 does not render"
done

step "file types and the default application"
xdg=$scratch/xdg
mkdir -p "$xdg/data/mime/packages" "$xdg/data/applications" "$xdg/config" "$xdg/sys" "$xdg/launch" "$xdg/files"
cp "$mime_xml" "$xdg/data/mime/packages/"
XDG_DATA_HOME="$xdg/data" update-mime-database "$xdg/data/mime"
cp "$desktop" "$xdg/data/applications/"
update-desktop-database "$xdg/data/applications"
# The system's file types, and no system application that might start instead of ours.
ln -s /usr/share/mime "$xdg/sys/mime"
# Stands in for the program on PATH, noting the arguments a file manager starts it with.
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s"\n' "$xdg/launched" >"$xdg/launch/ROLK2nd_CharGen"
chmod +x "$xdg/launch/ROLK2nd_CharGen"
# No desktop of the session this runs in: xdg-mime asks File::MimeInfo, or gio when told GNOME.
desktop_env=(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID
  -u MATE_DESKTOP_SESSION_ID -u DBUS_SESSION_BUS_ADDRESS
  XDG_DATA_HOME="$xdg/data" XDG_DATA_DIRS="$xdg/sys" XDG_CONFIG_HOME="$xdg/config" XDG_CONFIG_DIRS="$xdg/config"
  PATH="$xdg/launch:$PATH")
files=$xdg/files
printf '{\n  "name": "Mira Vance",\n  "cp_total": "20"\n}\n' >"$scratch/hand_made.json"
"$root/usr/games/rolk2nd-cli" --config "$root/usr/share/rolk2nd-chargen/rolk2nd_config_eng.toml" \
  normalize "$scratch/hand_made.json" >"$files/Mira Vance.json" || fail "could not save a character"
cp "$root/usr/share/rolk2nd-chargen/ROLK2nd_Native_Arsenal.json" "$files/arsenal.json"
printf '{\n  "rolk2nd_campaign": 1,\n  "name": "Brass Skies"\n}\n' >"$files/Brass Skies.rolk2nd-campaign"
printf '{\n  "name": "left-pad",\n  "version": "1.3.0",\n  "main": "index.js"\n}\n' >"$files/package.json"
for pair in "Mira Vance.json=application/x-rolk2nd-character" "arsenal.json=application/x-rolk2nd-arsenal" \
  "Brass Skies.rolk2nd-campaign=application/x-rolk2nd-campaign" "package.json=application/json"; do
  file=${pair%%=*}
  for de in "" GNOME; do
    got=$("${desktop_env[@]}" ${de:+XDG_CURRENT_DESKTOP=$de} xdg-mime query filetype "$files/$file")
    [ "$got" = "${pair#*=}" ] || fail "xdg-mime${de:+ on $de} takes $file for $got, not ${pair#*=}"
  done
done
got=$("${desktop_env[@]}" xdg-mime query default application/x-rolk2nd-character)
[ "$got" = "$app_id.desktop" ] || fail "the default application for characters is '$got'"
got=$("${desktop_env[@]}" xdg-mime query default application/json)
[ "$got" != "$app_id.desktop" ] || fail "the program took JSON files over"
"${desktop_env[@]}" gio mime application/json | grep -q "$app_id" && fail "gio offers the program for JSON files"
"${desktop_env[@]}" gio open "$files/Mira Vance.json" || fail "gio open failed"
for _ in $(seq 50); do [ -s "$xdg/launched" ] && break; sleep 0.1; done
[ "$(cat "$xdg/launched" 2>/dev/null)" = "$files/Mira Vance.json" ] || fail "opening a character did not start the program on it"

step "checking the language files with the extracted tool"
chmod -R a-w "$root"
for toml in "$root"/usr/share/rolk2nd-chargen/rolk2nd_config_*.toml; do
  "$root/usr/games/rolk2nd-cli" check "$toml" >/dev/null || fail "check failed on $toml"
done

step "the program's command line"
exe=$root/usr/games/ROLK2nd_CharGen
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
# Docks tie the window to its launcher through the window class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ "$wm_class" = "$app_id" ] || fail "StartupWMClass is '$wm_class', not $app_id"
xdotool search --class "^${wm_class//./\\.}\$" >/dev/null || fail "no window of class $wm_class"
data=$home/data/ROLK2nd_CharGen
for f in "ROLK2nd Config/rolk2nd_config_eng.toml" "ROLK2nd Config/rolk2nd_config_fra.toml" \
  "ROLK2nd Characters" "ROLK2nd Arsenal/ROLK2nd_Native_Arsenal.json" "ROLK2nd Mecha"; do
  [ -e "$data/$f" ] || fail "missing $data/$f"
done
[ "$(ls "$root/usr/games")" = "$(printf 'ROLK2nd_CharGen\nrolk2nd-cli')" ] || fail "files appeared beside the executable"
kill -0 "$app" || fail "the program ended"
step "done"
