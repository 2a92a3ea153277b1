#!/usr/bin/env bash
# Runs one test program on a display of its own: a fresh Xvfb server, which picks a free display
# number itself (so that tests can run side by side), with the openbox window manager, which
# hands the activation back to a window when a dialog over it closes.
# usage: run_on_x_display.sh PROGRAM [ARGUMENTS...]
set -uo pipefail

work="$(mktemp -d)"
server=""
manager=""
cleanup() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "run_on_x_display.sh: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"

# openbox keeps its session files under the home folder; give it one of its own. The test starts
# once openbox manages the screen: a window mapped while it is still starting may never be framed.
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
  openbox --startup "touch $work/managing" >"$work/openbox.log" 2>&1 &
manager=$!
for _ in $(seq 200); do
  [ -e "$work/managing" ] && break
  sleep 0.05
done
if [ ! -e "$work/managing" ]; then
  echo "run_on_x_display.sh: openbox did not start:" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi

"$@"
status=$?
[ "$status" -ne 0 ] && { echo "--- openbox:"; cat "$work/openbox.log"; echo "--- Xvfb:"; cat "$work/xvfb.log"; } >&2
exit "$status"
