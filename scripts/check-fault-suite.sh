#!/usr/bin/env bash
# Checks that the fault suite still catches what it is for: builds kestrova-cli again with each
# naive change of tests/fault/naive/ (no folder lock, the lock file taken on trust, no repair of a
# half-done set, new contents written over the old files in place, the FSH tool's exit code
# trusted, the FSH tool left running past its waits, what it started left running after it
# ended), runs the fault suite on each and fails when one of them passes it. Run by hand after a
# change to the suite or the engine's file work; each naive engine takes a minute or two. The
# checkout is not touched: the changes go into a worktree of HEAD in a temporary folder.
# usage: scripts/check-fault-suite.sh
set -euo pipefail
cd "$(dirname "$0")/.."

work="$(mktemp -d "${TMPDIR:-/tmp}/kestrova-naive-XXXXXX")"
cleanup() {
  git worktree remove --force "$work/tree" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

git worktree add --detach "$work/tree" HEAD >/dev/null
tree="$work/tree"
cmake -S "$tree" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVA_BUILD_GUI=OFF \
  -DKESTROVA_BUILD_BENCHMARKS=OFF >/dev/null

status=0
for patch in tests/fault/naive/*.patch; do
  name="$(basename "$patch" .patch)"
  git -C "$tree" checkout -q -- .
  if ! git -C "$tree" apply "$PWD/$patch"; then
    echo "$name: the change no longer applies to the engine; bring $patch up to date." >&2
    status=1
    continue
  fi
  cmake --build "$work/build" -j"$(nproc)" --target fault_tests kestrova-cli kestrova-fshtool \
    kestrova-fifafs kestrova-test-demo >"$work/$name.build.log" 2>&1 || {
    tail -n 20 "$work/$name.build.log"
    echo "$name: the naive engine does not build." >&2
    status=1
    continue
  }
  ctest --test-dir "$work/build" -L fault -E CliWaits -j"$(nproc)" >"$work/$name.log" 2>&1 || true
  failed="$(grep -cE '^[[:space:]]+[0-9]+ - .*\(Failed\)$' "$work/$name.log" || true)"
  if [ "$failed" -gt 0 ]; then
    echo "$name: caught, $failed fault tests failed"
  else
    tail -n 5 "$work/$name.log"
    echo "$name: NOT caught: the fault suite passes the naive engine '$name'." >&2
    status=1
  fi
done
exit "$status"
