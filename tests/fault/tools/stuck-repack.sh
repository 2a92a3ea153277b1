#!/bin/sh
# Unpacks as the real tool does; asked to repack, it empties the template and never ends.
case "$1" in
  *index.fsh) : > velmora.fsh; exec sleep 300 ;;
esac
exec ./kestrova-real-tool "$@"
