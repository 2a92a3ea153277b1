#!/bin/sh
# Unpacks as the real tool does; asked to repack, it has written only the start of the template
# when it and the program that started it are killed (a Ctrl+C in the terminal, a power cut).
case "$1" in
  *index.fsh) printf 'SHPI' > velmora.fsh; kill -KILL $PPID; kill -KILL $$ ;;
esac
exec ./kestrova-real-tool "$@"
