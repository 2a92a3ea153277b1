#!/usr/bin/env bash
# Screenshots of the Qt window program, for a person to look at (not a test): builds
# kestrova-qt-screenshots, which shows the main window, the window of all IDs and the About window
# on a demo data folder on an X display of their own (Xvfb with openbox) as a user works them (as
# started, a ball and ID 12 picked, an import running, its message and what ID 12 then holds, the
# window of all IDs after it, the About window over the main window), and writes PNG files into
# the build folder's screenshots/ folder.
# usage: scripts/qt-screenshots.sh [BUILD_FOLDER]   (build/ci by default)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/ci}"
for tool in Xvfb openbox; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "qt-screenshots.sh: $tool is needed (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done

[ -f "$build/CMakeCache.txt" ] || cmake --preset ci -B "$build" >/dev/null
cmake --build "$build" --target kestrova-qt-screenshots

out="$build/screenshots"
mkdir -p "$out"
echo "== the windows on a display of their own"
QT_QPA_PLATFORM=xcb tests/support/on_private_display.sh \
  "$build/tools/screenshots/kestrova-qt-screenshots" "$out"
echo "Screenshots in $out:"
ls "$out"
