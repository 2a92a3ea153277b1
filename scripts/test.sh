#!/usr/bin/env bash
# Builds and runs every test: the whole project, then the engine and tools under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the Windows build under Wine. Ends with
# one line that adds up every run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs="$(nproc)"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
passed=0 failed=0 skipped=0

for preset in ci asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs" | tee "$log"
  read -r f total < <(sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+)$/\1 \2/p' "$log")
  s=$(grep -c '(Skipped)$' "$log" || true)
  passed=$((passed + total - f - s)) failed=$((failed + f)) skipped=$((skipped + s))
done

# Wine's helper processes can hold a pipe open long after the tests: its output goes to a file.
if ! scripts/test-windows.sh >"$log" 2>&1; then
  cat "$log"
  exit 1
fi
cat "$log"
w=$(awk '/^\[  PASSED  \] [0-9]+ tests?\.$/ { n += $4 } END { print n + 0 }' "$log")
passed=$((passed + w))

echo "tests: $passed passed, $failed failed, $skipped skipped"
