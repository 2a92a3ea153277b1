#!/bin/sh
# Asked to unpack, it has the program that started it killed, alone, and then runs on as a slow
# tool would: a tool that outlived its caller would write after the caller's lock had gone.
case "$1" in
  *index.fsh) ;;
  *) kill -KILL $PPID; exec sleep 300 ;;
esac
exec ./kestrova-real-tool "$@"
