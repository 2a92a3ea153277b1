#!/usr/bin/env bash
# The Windows side: cross-builds the `windows` preset (mingw-w64), then runs side by side under
# Wine: its test programs through ctest (the `windows` test preset, each test one Wine process
# through cmake/wine-emulator.sh), an import and a restore with kestrova-cli.exe, the Windows
# stand-ins through the Linux runner, and the fault suite's tables of runs side by side, of the
# program killed alone and of special files, run by the Linux test programs against
# kestrova-cli.exe (tests/support/cli_run.h). Wine gets prefixes of its own, kept in the build folder and
# made ready while the programs build (scripts/wine-prefixes.sh), a server for each of them for
# the whole run (stopped at the end), a temporary folder of its own for each test program, and no
# display, as in CI. Ends with the line
# "windows: P passed, F failed, S skipped"; fails when any of them failed.
# usage: scripts/test-windows.sh [--build-only | --no-build]
#   --build-only  builds the Windows programs and the Linux ones that these tests use
#   --no-build    runs the tests of what an earlier --build-only built (scripts/test.sh does both)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/test-counts.sh

build=1 run=1
case "${1-}" in
  "") ;;
  --build-only) run=0 ;;
  --no-build) build=0 ;;
  *)
    echo "usage: scripts/test-windows.sh [--build-only | --no-build]" >&2
    exit 2
    ;;
esac

skip() {
  echo "$1: skipping the Windows tests"
  [ "$run" -eq 1 ] && echo "windows: 0 passed, 0 failed, 0 skipped"
  exit 0
}
if ! command -v wine >/dev/null 2>&1 || ! command -v wineserver >/dev/null 2>&1; then
  skip "Wine not found"
fi
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
  skip "mingw-w64 (x86_64-w64-mingw32-g++-posix) not found"
fi

started=$SECONDS
jobs="$(nproc)"
win=build/windows

if [ "$run" -eq 1 ]; then
  source scripts/wine-prefixes.sh
  work="$(mktemp -d "${TMPDIR:-/tmp}/kestrova-windows-XXXXXX")"
  # One prefix, and so one Wine server, for every three cores, at most six.
  count=$((jobs / 3))
  [ "$count" -lt 1 ] && count=1
  [ "$count" -gt 6 ] && count=6
  prefixes=()
  for i in $(seq 1 "$count"); do prefixes+=("$(wine_prefix_root "$win")/$i"); done
  # cmake/wine-emulator.sh runs each program in one of them; the programs started here in the
  # first.
  KESTROVA_WINE_PREFIXES="$(IFS=:; echo "${prefixes[*]}")"
  export KESTROVA_WINE_PREFIXES
  export WINEPREFIX="${prefixes[0]}"
  export WINEDEBUG=-all
  # No Mono or Gecko installer dialogs, no desktop menu entries, no debugger for a crash.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
  # cmake/wine-emulator.sh gives each program a temporary folder of its own.
  export KESTROVA_WINE_PRIVATE_TEMP=1
  unset DISPLAY WAYLAND_DISPLAY
  lanes=()
  cleanup() {
    local lane prefix
    for lane in "${lanes[@]}"; do kill "$lane" 2>/dev/null || true; done
    for prefix in "${prefixes[@]}"; do wine_prefix_stop "$prefix"; done
    rm -rf "$work"
  }
  trap cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM

  # The prefixes are made ready while the programs build, side by side.
  start_prefixes() {
    local prefix pid status=0
    local -a starting=()
    for prefix in "${prefixes[@]}"; do
      wine_prefix_start "$prefix" >"$work/prefix-$(basename "$prefix").log" 2>&1 &
      starting+=($!)
    done
    for pid in "${starting[@]}"; do wait "$pid" || status=1; done
    return "$status"
  }
  start_prefixes &
  prefix=$!
  lanes+=("$prefix")
fi

if [ "$build" -eq 1 ]; then
  echo "== windows build"
  cmake --preset windows >/dev/null
  cmake --build --preset windows -j"$jobs"
  # The Linux programs that the Windows tests use: the demo folder, the Wine runner test and the
  # test programs whose tables run against kestrova-cli.exe.
  cmake --preset ci >/dev/null
  cmake --build --preset ci -j"$jobs" --target kestrova-demo engine_tests fault_tests cli_tests
fi
[ "$run" -eq 1 ] || exit 0

echo "== windows tests"
if ! wait "$prefix"; then
  cat "$work"/prefix-*.log
  echo "Wine could not lay out its prefixes in $(wine_prefix_root "$win")." >&2
  exit 1
fi
echo "Wine's ${#prefixes[@]} prefixes were ready after $((SECONDS - started)) s"

# An import and a restore with kestrova-cli.exe in a demo data folder with the Windows stand-ins.
# Prints what failed, in one sentence, and fails.
cli_import_and_restore() {
  local data="$work/data" ball
  local texture="$data/balltexobj.texobj55__texture56__7.fsh"
  local backup="$data/Qubrin/backup/balltexobj.texobj55__texture56__7.fsh"
  local cli=(build/windows/cli/kestrova-cli.exe --data-dir "$data")
  build/ci/tools/kestrova-demo "$data" || { echo "kestrova-demo could not lay out $data"; return 1; }
  cp "$win/tools/kestrova-fshtool.exe" "$data/fshtoolVM.exe"
  cp "$win/tools/kestrova-fifafs.exe" "$data/fifaFS.exe"

  cmake/wine-emulator.sh "${cli[@]}" list >"$work/list.txt" ||
    { cat "$work/list.txt"; echo "kestrova-cli.exe list failed"; return 1; }
  ball="$(head -n 1 "$work/list.txt")"
  echo "kestrova-cli.exe list: ${ball:-nothing} first"

  cmake/wine-emulator.sh "${cli[@]}" import "$ball" 7 >"$work/import.txt" 2>&1 ||
    { cat "$work/import.txt"; echo "kestrova-cli.exe import failed"; return 1; }
  cat "$work/import.txt"
  grep -q "^Successfull imported" "$work/import.txt" || { echo "import: no success message"; return 1; }
  cmp -s "$texture" "$data/velmora.fsh" ||
    { echo "import: the texture of ID 7 is not the new archive"; return 1; }
  ! cmp -s "$texture" "$backup" || { echo "import: the texture of ID 7 is unchanged"; return 1; }

  cmake/wine-emulator.sh "${cli[@]}" restore 7 >"$work/restore.txt" 2>&1 ||
    { cat "$work/restore.txt"; echo "kestrova-cli.exe restore failed"; return 1; }
  cat "$work/restore.txt"
  grep -q "^Restored" "$work/restore.txt" || { echo "restore: no success message"; return 1; }
  cmp -s "$texture" "$backup" || { echo "restore: the texture of ID 7 is not the backup"; return 1; }
}

# The Windows programs that the Linux test programs run (KESTROVA_WINDOWS_TOOLS).
mkdir "$work/exe"
cp "$win/tools/kestrova-fshtool.exe" "$win/tools/kestrova-fifafs.exe" \
  "$win/tests/support/kestrova-test-tool.exe" "$win/cli/kestrova-cli.exe" "$work/exe/"

# The Linux runner starting the Windows stand-ins and the test tool (Wine runs them).
linux_runner() {
  # The ci build's ctest may be running beside this, and removes its demo folder at its end.
  KESTROVA_WINDOWS_TOOLS="$work/exe" KESTROVA_OWN_DEMO_FOLDER=1 \
    setarch -R build/ci/tests/engine/engine_tests \
      --gtest_filter='WineRunnerTest.*' --gtest_brief=1 </dev/null
}

# The fault suite's tables that hold for the Windows build too, with kestrova-cli.exe: runs side
# by side (additions, imports, restores; fewer rounds than on Linux), the program killed alone
# while the FSH tool works, and named pipes in the Linux folder where it reads files. One
# program after the other, each into a log of its own for its counts.
fault_tables() {
  local status=0
  KESTROVA_WINDOWS_TOOLS="$work/exe" KESTROVA_OWN_DEMO_FOLDER=1 \
    build/ci/tests/fault/fault_tests --gtest_brief=1 \
      --gtest_filter='Cli/ConcurrentAdds.*:Cli/ConcurrentRuns.*:Cli/KilledAlone.*' \
      </dev/null >"$work/fault-tables.log" 2>&1 || status=1
  KESTROVA_WINDOWS_TOOLS="$work/exe" KESTROVA_OWN_DEMO_FOLDER=1 \
    build/ci/tests/cli/cli_tests --gtest_brief=1 \
      --gtest_filter='CliSpecialFiles.*-CliSpecialFiles.AJournalThatNamesALinkPutsNothingBack' \
      </dev/null >"$work/special-files.log" 2>&1 || status=1
  return "$status"
}

# Each lane writes into a file of its own: a Wine helper process may hold what it inherited.
ctest --preset windows -j"$jobs" >"$work/ctest.log" 2>&1 </dev/null &
lanes+=($!)
ctest_lane=$!
cli_import_and_restore >"$work/cli.log" 2>&1 </dev/null &
lanes+=($!)
cli_lane=$!
linux_runner >"$work/linux-runner.log" 2>&1 &
lanes+=($!)
runner_lane=$!
fault_tables </dev/null >"$work/fault-lane.log" 2>&1 &
lanes+=($!)
fault_lane=$!

status=0
wait "$ctest_lane" || status=1
echo "== windows: the test programs under Wine"
cat "$work/ctest.log"
read -r passed failed skipped < <(ctest_counts "$work/ctest.log") || {
  echo "ctest printed no summary for the Windows programs." >&2
  passed=0 failed=1 skipped=0
}

cli_status=0
wait "$cli_lane" || cli_status=1
echo "== windows: kestrova-cli.exe import and restore under Wine"
cat "$work/cli.log"
if [ "$cli_status" -eq 0 ]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1)) status=1
fi

wait "$runner_lane" || status=1
echo "== windows: the Windows stand-ins through the Linux runner"
cat "$work/linux-runner.log"
if read -r p f s < <(gtest_counts "$work/linux-runner.log"); then
  passed=$((passed + p)) failed=$((failed + f)) skipped=$((skipped + s))
else
  echo "engine_tests printed no summary for WineRunnerTest." >&2
  failed=$((failed + 1)) status=1
fi

wait "$fault_lane" || status=1
echo "== windows: the fault suite's tables against kestrova-cli.exe"
for log in fault-tables special-files; do
  cat "$work/$log.log"
  if read -r p f s < <(gtest_counts "$work/$log.log"); then
    passed=$((passed + p)) failed=$((failed + f)) skipped=$((skipped + s))
  else
    echo "The tables under Wine ($log) printed no summary." >&2
    failed=$((failed + 1)) status=1
  fi
done

echo "windows: $passed passed, $failed failed, $skipped skipped"
if [ "$status" -ne 0 ] || [ "$failed" -ne 0 ]; then
  echo "Windows tests failed after $((SECONDS - started)) s" >&2
  exit 1
fi
echo "Windows tests passed in $((SECONDS - started)) s"
