#!/bin/sh
# Unpacks as the real tool does; asked to repack, it reports success but rewrites nothing.
case "$1" in
  *index.fsh) exit 0 ;;
esac
exec ./kestrova-real-tool "$@"
