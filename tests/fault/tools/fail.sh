#!/bin/sh
# A tool that refuses its work with a message and a non-zero code.
echo "misbehaving tool: refusing $*" >&2
exit 3
