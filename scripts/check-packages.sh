#!/usr/bin/env bash
# The release checks: the desktop entry and the AppStream metainfo validate, the Debian package
# of the ci build passes lintian without errors and its kestrova-cli runs from a throw-away root
# against a demo data folder, and the Windows zip's programs run under Wine from a folder of
# their own. Expects the ci build (and, for the zip, the windows build) to be there; prints one
# line per check and fails at the first that fails.
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(sed -nE 's/^project\(Kestrova2005 VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
work="$(mktemp -d "${TMPDIR:-/tmp}/kestrova-packages-XXXXXX")"
cleanup() {
  # Wine's server of the private prefix writes into it until it has stopped.
  if [ -d "$work/prefix" ]; then
    WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="$work/prefix" wineserver -w >/dev/null 2>&1 || true
  fi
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

(cd build/ci && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb="build/ci/kestrova_${version}_amd64.deb"
[ -f "$deb" ] || { echo "cpack made no $deb" >&2; exit 1; }
lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 || true
if grep -q '^E: ' "$work/lintian.log"; then
  cat "$work/lintian.log"
  echo "lintian found errors in $deb" >&2
  exit 1
fi
check "lintian $(basename "$deb"): no errors ($(grep -c '^W: ' "$work/lintian.log" || true) warnings)"

dpkg -x "$deb" "$work/unpacked"
build/ci/tools/kestrova-demo "$work/demo" >/dev/null
cli="$work/unpacked/usr/bin/kestrova-cli"
[ "$("$cli" --version)" = "kestrova-cli $version" ] || { echo "kestrova-cli --version: '$("$cli" --version)'" >&2; exit 1; }
[ -n "$("$cli" --data-dir "$work/demo" list)" ] || { echo "kestrova-cli list printed nothing" >&2; exit 1; }
check "the package's kestrova-cli --version and list from a throw-away root"

if [ -d build/windows ] && command -v wine >/dev/null 2>&1; then
  (cd build/windows && cpack -G ZIP >"$work/cpack-win.log" 2>&1) || { cat "$work/cpack-win.log"; exit 1; }
  zip="build/windows/kestrova-${version}-windows-x64.zip"
  mkdir "$work/zip"
  (cd "$work/zip" && cmake -E tar xf "$OLDPWD/$zip")
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
  unset DISPLAY WAYLAND_DISPLAY
  wineboot --init >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; exit 1; }
  for exe in "$work"/zip/*.exe; do
    case "$(basename "$exe")" in
      kestrova-cli.exe)
        out=$(cd "$work/zip" && wine ./kestrova-cli.exe --version 2>/dev/null | tr -d '\r')
        [ "$out" = "kestrova-cli $version" ] || { echo "kestrova-cli.exe --version: '$out'" >&2; exit 1; }
        (cd "$work/zip" && wine ./kestrova-cli.exe --data-dir "$work/demo" list 2>/dev/null | grep -q .) ||
          { echo "kestrova-cli.exe list printed nothing" >&2; exit 1; }
        ;;
    esac
  done
  check "the zip's programs under Wine from a folder of their own ($(cd "$work/zip" && ls | tr '\n' ' '))"
fi
echo "package checks: $passed passed"
