#!/bin/sh
# The cross build's CMAKE_CROSSCOMPILING_EMULATOR: runs one Windows program under Wine for ctest
# and for the test discovery, in the prefix named by WINEPREFIX (Wine's default without it).
#
# The program's output goes to a file, shown once Wine has ended: a Wine helper process (the
# console host, a service started on demand) inherits the standard streams and can hold a pipe
# open long after the program, and ctest would wait for it. The file is shown without the
# carriage returns of Windows' text mode, so that ctest and the discovery read plain lines.
#
# With KESTROVA_WINE_PRIVATE_TEMP set, in a prefix whose TEMP and TMP are "%KESTROVA_WINE_TEMP%"
# (scripts/test-windows.sh sets one up), each program gets a temporary folder of its own, removed
# after it, so that programs run side by side never share one.
#
# Wine runs without address space randomisation (setarch -R, which its child processes inherit).
# Debian's Wine 8 has no preloader to reserve its fixed addresses before the kernel places the
# heap, and a kernel that starts the heap anywhere in the 1 GiB above the loader puts it on
# Wine's shared user data page (0x7ffe0000) about once in 7,000 starts: that process ends at
# once ("failed to map the shared user data"), and the program that started it is told
# "Internal error". Without randomisation the heap starts right after the loader, far below.
#
# With KESTROVA_WINE_PREFIXES set to a list of prefixes separated by colons (as
# scripts/test-windows.sh sets it), the program runs in one of them, chosen by this script's
# process ID, so that programs started one after another spread over their servers.
# usage: wine-emulator.sh PROGRAM.exe [ARGUMENTS...]

if [ -n "${KESTROVA_WINE_PREFIXES-}" ]; then
  count=0
  rest="$KESTROVA_WINE_PREFIXES:"
  while [ -n "$rest" ]; do
    count=$((count + 1))
    rest="${rest#*:}"
  done
  pick=$(($$ % count))
  rest="$KESTROVA_WINE_PREFIXES:"
  while [ "$pick" -gt 0 ]; do
    pick=$((pick - 1))
    rest="${rest#*:}"
  done
  WINEPREFIX="${rest%%:*}"
  export WINEPREFIX
fi

output="$(mktemp "${TMPDIR:-/tmp}/kestrova-wine-XXXXXX")" || exit 125
temp=""
if [ -n "${KESTROVA_WINE_PRIVATE_TEMP-}" ]; then
  root="${WINEPREFIX:-$HOME/.wine}/drive_c/kestrova-temp"
  mkdir -p "$root" && temp="$(mktemp -d "$root/XXXXXX")" || exit 125
  KESTROVA_WINE_TEMP="C:\\kestrova-temp\\$(basename "$temp")"
  export KESTROVA_WINE_TEMP
fi

setarch -R wine "$@" </dev/null >"$output" 2>&1
status=$?
tr -d '\r' <"$output"
rm -f "$output"
[ -n "$temp" ] && rm -rf "$temp"
exit "$status"
