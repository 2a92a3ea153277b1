#!/bin/sh
# A tool that takes five seconds before doing its real work: longer than a test's short waits.
sleep 5
exec ./kestrova-real-tool "$@"
