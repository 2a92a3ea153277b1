#!/usr/bin/env bash
# The Windows side: cross-builds the `windows` preset (mingw-w64), runs its tests and an import
# and a restore with kestrova-cli.exe under Wine, then runs the Windows stand-ins through the
# Linux runner. Wine gets a private prefix in a temporary folder, a single server for the whole
# run (stopped at the end) and no display, as in CI. Its output goes to files: a Wine helper
# process can hold an inherited pipe open for seconds after the program has ended.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v wine >/dev/null 2>&1 || ! command -v wineserver >/dev/null 2>&1; then
  echo "Wine not found: skipping the Windows tests"
  exit 0
fi
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
  echo "mingw-w64 (x86_64-w64-mingw32-g++-posix) not found: skipping the Windows tests"
  exit 0
fi

started=$SECONDS
jobs="$(nproc)"
echo "== windows"
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
# The Linux programs that the Windows tests use: the demo folder and the Wine runner test.
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$jobs" --target kestrova-demo engine_tests

work="$(mktemp -d "${TMPDIR:-/tmp}/kestrova-windows-XXXXXX")"
export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs, no desktop menu entries, no debugger for a crash.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
unset DISPLAY WAYLAND_DISPLAY

cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# Runs a command with its output in a file, shows the file, and fails as the command did.
logged() {
  local log="$1"
  shift
  local status=0
  "$@" >"$log" 2>&1 || status=$?
  cat "$log"
  return "$status"
}

echo "Starting a fresh Wine prefix"
mkdir "$WINEPREFIX"
wineserver -p >"$work/wineserver.log" 2>&1
wineboot --init >"$work/wineboot.log" 2>&1 || {
  cat "$work/wineboot.log"
  echo "Wine could not set up its prefix" >&2
  exit 1
}

# Each test program runs whole under Wine, its output into a file (ctest would hand Wine pipes).
# Tests whose premise holds on POSIX only skip themselves on Windows.
win=build/windows
for tests in "$win"/tests/engine/engine_tests.exe "$win"/tests/cli/cli_tests.exe \
  "$win"/tests/tools/tools_tests.exe; do
  echo "== $(basename "$tests") under Wine"
  log="$work/$(basename "$tests").log"
  if wine "$tests" >"$log" 2>&1; then
    grep -E '^\[  (PASSED|SKIPPED) ' "$log" || true
  else
    cat "$log"
    exit 1
  fi
done

echo "== kestrova-cli.exe import and restore under Wine"
data="$work/data"
logged "$work/demo.log" build/ci/tools/kestrova-demo "$data"
cp "$win/tools/kestrova-fshtool.exe" "$data/fshtoolVM.exe"
cp "$win/tools/kestrova-fifafs.exe" "$data/fifaFS.exe"
cli=(wine "$win/cli/kestrova-cli.exe" --data-dir "$data")
logged "$work/list.log" "${cli[@]}" list
ball="$(head -n 1 "$work/list.log" | tr -d '\r')"
texture="$data/balltexobj.texobj55__texture56__7.fsh"
backup="$data/Qubrin/backup/balltexobj.texobj55__texture56__7.fsh"

logged "$work/import.log" "${cli[@]}" import "$ball" 7
grep -q "^Successfull imported" "$work/import.log" || { echo "import: no success message" >&2; exit 1; }
cmp -s "$texture" "$data/velmora.fsh" || { echo "import: the texture of ID 7 is not the new archive" >&2; exit 1; }
! cmp -s "$texture" "$backup" || { echo "import: the texture of ID 7 is unchanged" >&2; exit 1; }

logged "$work/restore.log" "${cli[@]}" restore 7
grep -q "^Restored" "$work/restore.log" || { echo "restore: no success message" >&2; exit 1; }
cmp -s "$texture" "$backup" || { echo "restore: the texture of ID 7 is not the backup" >&2; exit 1; }

echo "== Windows stand-ins through the Linux runner"
mkdir "$work/exe"
cp "$win/tools/kestrova-fshtool.exe" "$win/tools/kestrova-fifafs.exe" \
  "$win/tests/support/kestrova-test-tool.exe" "$work/exe/"
logged "$work/wine-runner.log" env KESTROVA_WINDOWS_TOOLS="$work/exe" \
  build/ci/tests/engine/engine_tests --gtest_filter='WineRunnerTest.*' --gtest_brief=1

echo "Windows tests passed in $((SECONDS - started)) s"
