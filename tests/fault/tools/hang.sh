#!/bin/sh
# A tool that never ends on its own; the test ends it by its pid.
exec sleep 300
