#!/bin/sh
# Unpacks as the real tool does; asked to repack, it puts a folder in the template's place and
# reports success.
case "$1" in
  *index.fsh) rm -f velmora.fsh && mkdir velmora.fsh; exit 0 ;;
esac
exec ./kestrova-real-tool "$@"
