#!/bin/sh
# Runs one program with windows (a test program, or an emulator and the program it runs) on an X
# display of its own: a fresh Xvfb server, which picks a free display number itself, so that
# programs can run side by side, with the openbox window manager, which frames the windows and
# hands the activation back to a window when a dialog over it closes. Listing GoogleTest tests
# needs no display. Where Xvfb or openbox is missing, or does not start, the program runs without
# a display and KESTROVA_NO_DISPLAY says why (the Windows window tests then skip with that reason;
# a Qt program cannot start). When the program fails, what the two servers printed follows.
# usage: on_private_display.sh [--wine] PROGRAM [ARGUMENTS...]
#   --wine  PROGRAM runs a Windows program under Wine: it is first run without a display to list
#           its tests, which starts a Wine server's own programs (services, device drivers) where
#           no server runs yet, so that none of them hangs on to a display that ends with this run

wine=""
if [ "${1-}" = --wine ]; then
  wine=1
  shift
fi
for argument in "$@"; do
  [ "$argument" = "--gtest_list_tests" ] && exec "$@"
done

reason=""
if ! command -v Xvfb >/dev/null 2>&1; then
  reason="Xvfb is not installed: the windows need a display (scripts/install-deps.sh installs it)"
elif ! command -v openbox >/dev/null 2>&1; then
  reason="openbox is not installed: the windows need a window manager (scripts/install-deps.sh installs it)"
fi
if [ -n "$reason" ]; then
  KESTROVA_NO_DISPLAY="$reason"
  export KESTROVA_NO_DISPLAY
  echo "on_private_display.sh: $reason" >&2
  unset DISPLAY
  exec "$@"
fi

[ -n "$wine" ] && env -u DISPLAY "$@" --gtest_list_tests >/dev/null 2>&1 </dev/null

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

# Each server is waited for up to 30 s: it starts in a fraction of a second on an idle machine,
# in seconds on a busy one.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
i=0
while [ ! -s "$work/display" ] && [ "$i" -lt 300 ]; do
  sleep 0.1
  i=$((i + 1))
done
if [ -s "$work/display" ]; then
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
  # openbox keeps its session files under the home folder; it gets one of its own. The program
  # starts once openbox manages the screen: a window mapped while it is still starting may never
  # be framed.
  HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
    openbox --startup "touch $work/managing" >"$work/openbox.log" 2>&1 &
  manager=$!
  i=0
  while [ ! -e "$work/managing" ] && [ "$i" -lt 600 ]; do
    sleep 0.05
    i=$((i + 1))
  done
  if [ ! -e "$work/managing" ]; then
    KESTROVA_NO_DISPLAY="openbox did not start on the Xvfb display: $(tail -n 3 "$work/openbox.log" | tr '\n' ' ')"
    export KESTROVA_NO_DISPLAY
    echo "on_private_display.sh: $KESTROVA_NO_DISPLAY" >&2
  fi
else
  KESTROVA_NO_DISPLAY="Xvfb did not start: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' ')"
  export KESTROVA_NO_DISPLAY
  echo "on_private_display.sh: $KESTROVA_NO_DISPLAY" >&2
  unset DISPLAY
fi

"$@"
status=$?
if [ "$status" -ne 0 ]; then
  {
    echo "--- openbox:"
    cat "$work/openbox.log" 2>/dev/null
    echo "--- Xvfb:"
    cat "$work/xvfb.log"
  } >&2
fi
exit "$status"
