# shellcheck shell=bash
# Reads the counts of passed, failed and skipped tests from what a test run printed; sourced by
# scripts/test.sh and scripts/test-windows.sh. Each function prints "PASSED FAILED SKIPPED" and
# fails when the run printed no summary (it did not get that far).

# ctest_counts LOG: from ctest's summary ("97% tests passed, 3 tests failed out of 100") and its
# list of the tests that did not run ("  12 - Suite.Name (Skipped)"). A skipped test is in
# ctest's total and not among its failures.
ctest_counts() {
  local summary failed total skipped
  summary="$(sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+)$/\1 \2/p' "$1" |
    tail -n 1)"
  [ -n "$summary" ] || return 1
  read -r failed total <<<"$summary"
  skipped="$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$1" || true)"
  echo "$((total - failed - skipped)) $failed $skipped"
}

# gtest_counts LOG: from the closing lines of one GoogleTest program ("[==========] 3 tests from 1
# test suite ran.", "[  PASSED  ] 2 tests.", "[  SKIPPED ] 1 test, listed below:"), in Unix or in
# Windows line ends. With --gtest_brief=1 the program prints no count of its failures ("[  SKIPPED ]
# 1 test." without the list): they are the tests that ran and neither passed nor were skipped.
gtest_counts() {
  tr -d '\r' <"$1" | awk '
    /^\[==========\] [0-9]+ tests? from .* ran/ { ran = 1; total = $2 }
    /^\[  PASSED  \] [0-9]+ tests?\.$/ { passed = $4 }
    /^\[  SKIPPED \] [0-9]+ tests?(, listed below:|\.)$/ { skipped = $4 }
    END { if (!ran) exit 1; print passed + 0, total - passed - skipped, skipped + 0 }'
}
