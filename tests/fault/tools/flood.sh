#!/bin/sh
# A tool that writes 8 MiB to each of its outputs, then does its real work.
head -c 8388608 /dev/zero | tr '\0' x
head -c 8388608 /dev/zero | tr '\0' y >&2
exec ./kestrova-real-tool "$@"
