#!/usr/bin/env bash
# Installs the Debian packages that building and testing Kestrova 2005 needs; does nothing for
# those already installed. Runs apt-get as root, through sudo otherwise.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth openbox xdotool
  fonts-liberation
  strace
  g++-mingw-w64-x86-64-posix googletest wine wine64 libstb-dev
  desktop-file-utils appstream lintian dpkg-dev
  libsquish-dev libpng-dev libstb-dev debian-archive-keyring
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
