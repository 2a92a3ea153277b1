#!/usr/bin/env bash
# The release checks: the desktop entry and the AppStream metainfo validate, the Debian package
# of the ci build passes lintian without errors and its kestrova-cli runs from a throw-away root
# against a demo data folder, and the Windows zip's programs run under Wine from a folder of
# their own: kestrova-cli.exe prints its version and lists the demo's balls, kestrova.exe shows
# its main window on a copy of the demo folder on an X display of its own and ends when it is
# closed. Expects the ci build (and, for the zip, the windows build) to be there; prints one line
# per check and fails at the first that fails.
# usage: scripts/check-packages.sh [CI_BUILD [WINDOWS_BUILD]]   (build/ci and build/windows)
set -euo pipefail
cd "$(dirname "$0")/.."

# kestrova.exe of the unpacked zip in WORK on a copy of the demo folder there, on the display
# that tests/support/on_private_display.sh gives (which runs this script again with --window-check
# WORK): its main window must come, and the program must end with 0 once the window is closed as
# a user closes it. That script first runs it without a display to list tests; then it does
# nothing, lest a Wine server come up without a display, on whose desktop no window could show.
window_check() {
  local work="$1" program window=""
  [ "${2-}" = --gtest_list_tests ] && return 0
  if [ -n "${KESTROVA_NO_DISPLAY-}" ]; then
    echo "kestrova.exe cannot be shown: $KESTROVA_NO_DISPLAY" >&2
    return 1
  fi
  (cd "$work/zip" && exec setarch -R wine ./kestrova.exe --data-dir "$work/windows-demo") \
    >"$work/kestrova-exe.log" 2>&1 </dev/null &
  program=$!
  for _ in $(seq 600); do
    window="$(xdotool search --onlyvisible --name '^Kestrova 2005 by Tarnwick' 2>/dev/null |
      head -n 1)" || true
    [ -n "$window" ] && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    kill "$program" 2>/dev/null || true
    wait "$program" || true
    cat "$work/kestrova-exe.log" >&2
    echo "kestrova.exe showed no main window within a minute." >&2
    return 1
  fi
  # Alt+F4 is openbox's close, as a user's. On a busy machine the window may be shown before
  # Wine takes its close: while it is still shown, it is closed again every few seconds.
  for i in $(seq 300); do
    kill -0 "$program" 2>/dev/null || break
    if [ $((i % 50)) -eq 1 ] && xdotool search --onlyvisible --name '^Kestrova 2005 by Tarnwick' 2>/dev/null |
      grep -qx "$window"; then
      xdotool windowactivate --sync "$window" key alt+F4 >>"$work/kestrova-exe.log" 2>&1 || true
    fi
    sleep 0.1
  done
  if kill -0 "$program" 2>/dev/null; then
    kill "$program" 2>/dev/null || true
    echo "kestrova.exe did not end within half a minute of its main window being closed." >&2
    return 1
  fi
  local status=0
  wait "$program" || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$work/kestrova-exe.log" >&2
    echo "kestrova.exe ended with $status when its main window was closed." >&2
    return 1
  fi
}
if [ "${1-}" = --window-check ]; then
  shift
  window_check "$@"
  exit
fi

ci="${1:-build/ci}"
win="${2:-build/windows}"

version=$(sed -nE 's/^project\(Kestrova2005 VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
work="$(mktemp -d "${TMPDIR:-/tmp}/kestrova-packages-XXXXXX")"
source scripts/wine-prefixes.sh
# The zip's programs run in a prefix of their own, kept with the Windows build's.
prefix="$(wine_prefix_root "$win")/packages"
prefix_used=""
cleanup() {
  # Only the server of the prefix these checks used: never one the caller's WINEPREFIX names.
  if [ -n "$prefix_used" ]; then wine_prefix_stop "$prefix"; fi
  rm -rf "$work" || true
}
trap cleanup EXIT
passed=0

check() {
  echo "ok: $*"
  passed=$((passed + 1))
}

desktop-file-validate packaging/kestrova.desktop
check "desktop-file-validate packaging/kestrova.desktop"
appstreamcli validate --no-net packaging/net.example.tarnwick.kestrova2005.metainfo.xml >"$work/appstream.log" ||
  { cat "$work/appstream.log"; exit 1; }
check "appstreamcli validate --no-net on the metainfo"

(cd "$ci" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb="$ci/kestrova_${version}_amd64.deb"
[ -f "$deb" ] || { echo "cpack made no $deb" >&2; exit 1; }
lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 || true
if grep -q '^E: ' "$work/lintian.log"; then
  cat "$work/lintian.log"
  echo "lintian found errors in $deb" >&2
  exit 1
fi
check "lintian $(basename "$deb"): no errors ($(grep -c '^W: ' "$work/lintian.log" || true) warnings)"

dpkg -x "$deb" "$work/unpacked"
"$ci/tools/kestrova-demo" "$work/demo" >/dev/null
cli="$work/unpacked/usr/bin/kestrova-cli"
[ "$("$cli" --version)" = "kestrova-cli $version" ] || { echo "kestrova-cli --version: '$("$cli" --version)'" >&2; exit 1; }
[ -n "$("$cli" --data-dir "$work/demo" list)" ] || { echo "kestrova-cli list printed nothing" >&2; exit 1; }
window_program="$work/unpacked/usr/bin/kestrova"
if [ -x "$window_program" ]; then
  usage=$(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" "$window_program" --help)
  [ "${usage%%$'\n'*}" = "usage: kestrova [--data-dir DIR]" ] ||
    { echo "kestrova --help: '$usage'" >&2; exit 1; }
fi
check "the package's kestrova-cli --version and list, and kestrova --help, from a throw-away root"


if [ -d "$win" ] && command -v wine >/dev/null 2>&1; then
  (cd "$win" && cpack -G ZIP >"$work/cpack-win.log" 2>&1) || { cat "$work/cpack-win.log"; exit 1; }
  zip="$win/kestrova-${version}-windows-x64.zip"
  mkdir "$work/zip"
  (cd "$work/zip" && cmake -E tar xf "$OLDPWD/$zip")
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
  # The prefix's TEMP names this variable's folder.
  export KESTROVA_WINE_TEMP='C:\windows\temp'
  unset DISPLAY WAYLAND_DISPLAY
  # Every Wine start runs without address space randomisation: cmake/wine-emulator.sh says why.
  wine_prefix_ready "$prefix" >"$work/prefix.log" 2>&1 || { cat "$work/prefix.log"; exit 1; }
  export WINEPREFIX="$prefix"
  prefix_used=1
  for exe in "$work"/zip/*.exe; do
    # The version that Explorer's properties show, from the program's version resource.
    strings -el "$exe" | grep -A1 -x FileVersion | grep -qx "$version" ||
      { echo "$(basename "$exe") has no version resource for $version" >&2; exit 1; }
    case "$(basename "$exe")" in
      kestrova-cli.exe)
        out=$(cd "$work/zip" && setarch -R wine ./kestrova-cli.exe --version 2>/dev/null | tr -d '\r')
        [ "$out" = "kestrova-cli $version" ] || { echo "kestrova-cli.exe --version: '$out'" >&2; exit 1; }
        (cd "$work/zip" && setarch -R wine ./kestrova-cli.exe --data-dir "$work/demo" list 2>/dev/null |
          grep -q .) || { echo "kestrova-cli.exe list printed nothing" >&2; exit 1; }
        ;;
      kestrova.exe)
        command -v xdotool >/dev/null 2>&1 ||
          { echo "xdotool is not installed: kestrova.exe's window cannot be checked (scripts/install-deps.sh installs it)" >&2; exit 1; }
        cp -r "$work/demo" "$work/windows-demo"
        # The server of the runs before has no display; it ends a few seconds after them.
        wineserver -w
        tests/support/on_private_display.sh --wine scripts/check-packages.sh --window-check "$work" || exit 1
        ;;
    esac
  done
  check "the zip's programs, with their version, under Wine from a folder of their own ($(cd "$work/zip" && ls | tr '\n' ' '))"
fi
echo "package checks: $passed passed"
