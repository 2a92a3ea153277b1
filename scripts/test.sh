#!/usr/bin/env bash
# Builds and runs every test: the whole project (preset ci), every test but the fault suite under
# AddressSanitizer and UndefinedBehaviorSanitizer (asan), and the Windows build under Wine
# (scripts/test-windows.sh). The three builds run one after the other, each on every core; their
# three test runs and the release checks (scripts/check-packages.sh) then run side by side, each
# run's output in a file of its own, shown whole as the run ends. Ends with one line that adds up
# every run (each run's own count is printed after its output), and fails when any test failed or
# any run did not finish.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
source scripts/test-counts.sh

jobs="$(nproc)"
work="$(mktemp -d "${TMPDIR:-/tmp}/kestrova-test-XXXXXX")"
lanes=()
cleanup() {
  local lane
  for lane in "${lanes[@]}"; do kill "$lane" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
started=$SECONDS

echo "== builds"
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$jobs"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
scripts/test-windows.sh --build-only
echo "The builds took $((SECONDS - started)) s"

# Each run starts at once; its output is shown when it ends, in the order the runs end. The
# Windows run is the longest and needs the processor least (its programs mostly wait for Wine):
# it has it first. The fault suite runs in the ci run only: it checks what lands on disk, which
# the sanitizers do not change, and under them it would take as long again as all the rest.
declare -A name_of
nice -n 0 scripts/test-windows.sh --no-build >"$work/windows.log" 2>&1 </dev/null &
lanes+=($!)
name_of[$!]=windows
for run in "ci 5" "asan 5"; do
  read -r preset niceness <<<"$run"
  nice -n "$niceness" ctest --preset "$preset" -j"$jobs" >"$work/$preset.log" 2>&1 </dev/null &
  lanes+=($!)
  name_of[$!]=$preset
done
# The release checks: the desktop entry, the metainfo, the Debian package and the Windows zip.
scripts/check-packages.sh >"$work/packages.log" 2>&1 </dev/null &
lanes+=($!)
name_of[$!]=packages

passed=0 failed=0 skipped=0 status=0 summary=""
running=("${lanes[@]}")
while [ ${#running[@]} -gt 0 ]; do
  lane_status=0
  wait -n -p lane "${running[@]}" || lane_status=$?
  remaining=()
  for pid in "${running[@]}"; do [ "$pid" = "$lane" ] || remaining+=("$pid"); done
  running=("${remaining[@]}")
  name="${name_of[$lane]}"
  log="$work/$name.log"
  echo "== $name"
  cat "$log"
  if [ "$name" = windows ]; then
    counts="$(sed -nE 's/^windows: ([0-9]+) passed, ([0-9]+) failed, ([0-9]+) skipped$/\1 \2 \3/p' \
      "$log" | tail -n 1)"
  elif [ "$name" = packages ]; then
    counts="$(sed -nE 's/^package checks: ([0-9]+) passed$/\1 0 0/p' "$log" | tail -n 1)"
  else
    counts="$(ctest_counts "$log" || true)"
  fi
  if [ -z "$counts" ]; then
    echo "The $name run printed no count of its tests." >&2
    counts="0 1 0"
  fi
  read -r p f s <<<"$counts"
  if [ "$lane_status" -ne 0 ] || [ "$f" -ne 0 ]; then status=1; fi
  passed=$((passed + p)) failed=$((failed + f)) skipped=$((skipped + s))
  summary+="${summary:+, }$name $p/$f/$s"
  echo "$name: $p passed, $f failed, $s skipped, $((SECONDS - started)) s after the start"
done
lanes=()

echo "tests: $passed passed, $failed failed, $skipped skipped ($summary passed/failed/skipped)"
exit "$status"
