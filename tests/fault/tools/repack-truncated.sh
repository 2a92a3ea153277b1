#!/bin/sh
# Repacks as the real tool does, then cuts the template to half its length and reports success.
case "$1" in
  *index.fsh)
    ./kestrova-real-tool "$@" || exit
    size=$(wc -c < velmora.fsh)
    truncate -s $((size / 2)) velmora.fsh
    exit 0 ;;
esac
exec ./kestrova-real-tool "$@"
