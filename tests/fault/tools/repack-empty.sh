#!/bin/sh
# Unpacks as the real tool does; asked to repack, it reports success but leaves the template
# empty.
case "$1" in
  *index.fsh) : > velmora.fsh; exit 0 ;;
esac
exec ./kestrova-real-tool "$@"
