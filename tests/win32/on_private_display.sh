#!/bin/sh
# Runs one test program of the Windows windows (through the emulator given before it, Wine) on an
# X display of its own: a fresh Xvfb server, which picks a free display number itself, so that
# tests can run side by side, with the openbox window manager. Listing the tests needs no display.
# Where Xvfb or openbox is missing, or the server does not start, the program runs without a
# display and KESTROVA_NO_DISPLAY says why: its tests then skip with that reason.
# usage: on_private_display.sh EMULATOR... PROGRAM [ARGUMENTS...]

for argument in "$@"; do
  [ "$argument" = "--gtest_list_tests" ] && exec "$@"
done

if ! command -v Xvfb >/dev/null 2>&1; then
  KESTROVA_NO_DISPLAY="Xvfb is not installed: the windows need a display (scripts/install-deps.sh installs it)"
  export KESTROVA_NO_DISPLAY
  exec "$@"
fi
if ! command -v openbox >/dev/null 2>&1; then
  KESTROVA_NO_DISPLAY="openbox is not installed: the windows need a window manager (scripts/install-deps.sh installs it)"
  export KESTROVA_NO_DISPLAY
  exec "$@"
fi

# A Wine server starts its own programs (services, device drivers) with its first program, and
# they stay with it: a listing of the tests without a display starts them first where no server
# runs yet, so that none of them hangs on to a display that ends with this test.
env -u DISPLAY "$@" --gtest_list_tests >/dev/null 2>&1 </dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/kestrova-display-XXXXXX")" || exit 125
server=""
manager=""
cleanup() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
i=0
while [ ! -s "$work/display" ] && [ "$i" -lt 100 ]; do
  sleep 0.1
  i=$((i + 1))
done
if [ -s "$work/display" ]; then
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
  # openbox keeps its session files under the home folder; it gets one of its own. The program
  # starts once openbox manages the screen.
  HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
    openbox --startup "touch $work/managing" >"$work/openbox.log" 2>&1 &
  manager=$!
  i=0
  while [ ! -e "$work/managing" ] && [ "$i" -lt 200 ]; do
    sleep 0.05
    i=$((i + 1))
  done
  if [ ! -e "$work/managing" ]; then
    KESTROVA_NO_DISPLAY="openbox did not start on the Xvfb display: $(tail -n 3 "$work/openbox.log" | tr '\n' ' ')"
    export KESTROVA_NO_DISPLAY
  fi
else
  KESTROVA_NO_DISPLAY="Xvfb did not start: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' ')"
  export KESTROVA_NO_DISPLAY
  unset DISPLAY
fi

"$@"
