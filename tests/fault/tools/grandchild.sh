#!/bin/sh
# A tool that leaves a process behind which keeps its outputs open, then does its real work.
sleep 300 &
exec ./kestrova-real-tool "$@"
