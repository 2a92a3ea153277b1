#!/usr/bin/env bash
# Builds the window program, lays out the demo data folder in ./demo (the first time only: later
# runs keep whatever was changed there) and starts the program in it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake --preset dev >/dev/null
cmake --build --preset dev -j"$(nproc)" --target kestrova kestrova-demo
if [ ! -d demo ]; then
  build/dev/tools/kestrova-demo demo
fi
cd demo
exec ../build/dev/ui/qt/kestrova
