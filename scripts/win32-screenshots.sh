#!/usr/bin/env bash
# Screenshots of the native Windows window program under Wine, for a person to look at (not a
# test): builds the `windows` preset's windows and stand-ins, shows the main window and the About
# window on a demo data folder on an X display of their own (Xvfb with openbox) as a user works
# them (a ball and ID 12 picked, an import running and done, the window of all IDs, a damaged
# screenshot, an import with no ball, the boxes of --help and of an unknown argument, the About
# window), and writes PNG files into the build folder's screenshots/ folder.
# Wine gets a prefix of its own in a temporary folder.
# usage: scripts/win32-screenshots.sh [BUILD_FOLDER]   (build/windows by default)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/windows}"
for tool in wine wineboot wineserver winepath Xvfb openbox x86_64-w64-mingw32-g++-posix; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "win32-screenshots.sh: $tool is needed (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done

[ -f "$build/CMakeCache.txt" ] || cmake --preset windows -B "$build" >/dev/null
cmake --build "$build" --target kestrova-win32-screenshots kestrova

out="$build/screenshots"
mkdir -p "$out"
work="$(mktemp -d "${TMPDIR:-/tmp}/kestrova-screenshots-XXXXXX")"
export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs, no desktop menu entries, no debugger for a crash.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "== a Wine prefix in $WINEPREFIX"
if ! wineboot --init >"$work/wineboot.log" 2>&1; then
  cat "$work/wineboot.log" >&2
  echo "win32-screenshots.sh: Wine could not set up its prefix." >&2
  exit 1
fi
wineserver -w

echo "== the windows under Wine"
tests/support/on_private_display.sh wine "$build/tools/screenshots/kestrova-win32-screenshots.exe" \
  "$(winepath -w "$out")" 2> >(grep -v '^X connection to .* broken' >&2)
echo "Screenshots in $out:"
ls "$out"
