#!/bin/sh
# Unpacks as the real tool does; asked to repack, it cuts the template short and crashes.
case "$1" in
  *index.fsh) printf 'SHPI' > velmora.fsh; kill -SEGV $$ ;;
esac
exec ./kestrova-real-tool "$@"
