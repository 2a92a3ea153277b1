# Wine prefixes for the Windows tests, sourced by the scripts that run Windows programs. A prefix
# takes 10-20 s to lay out and its first window several more, so prefixes are kept in the build
# folder between runs and laid out again only when they are missing, were left half made, or
# belong to another Wine version. Each prefix has a Wine server of its own: one server serves its
# programs one request at a time, and a dozen test programs side by side on one server wait for
# it most of their time.
#
# In a prefix laid out here TEMP and TMP name "%KESTROVA_WINE_TEMP%", the folder that
# cmake/wine-emulator.sh makes for each program. Every Wine process runs without address space
# randomisation, as cmake/wine-emulator.sh says why; the prefix's services inherit it.

# Where the prefixes of the Windows build `build` are kept.
wine_prefix_root() {
  echo "$PWD/$1/wine"
}

# Makes `prefix` a laid-out prefix unless it is one; no server of it runs afterwards. Prints what
# Wine printed and fails when it cannot. The mark of a whole prefix is written once its server
# has ended by itself, which saves the registry.
wine_prefix_ready() {
  local prefix=$1 version ready
  version="$(wine --version 2>&1)"
  ready="$prefix/.kestrova-prefix"
  if [ -f "$ready" ] && [ "$(cat "$ready")" = "$version" ]; then
    rm -rf "$prefix/drive_c/kestrova-temp"
    return
  fi
  rm -rf "$prefix"
  mkdir -p "$prefix" &&
    WINEPREFIX="$prefix" setarch -R wineboot --init &&
    WINEPREFIX="$prefix" setarch -R wine reg add 'HKCU\Environment' /v TEMP /t REG_EXPAND_SZ \
      /d '%KESTROVA_WINE_TEMP%' /f &&
    WINEPREFIX="$prefix" setarch -R wine reg add 'HKCU\Environment' /v TMP /t REG_EXPAND_SZ \
      /d '%KESTROVA_WINE_TEMP%' /f &&
    WINEPREFIX="$prefix" wineserver -w &&
    echo "$version" >"$ready"
}

# wine_prefix_ready, then starts the prefix's server, which stays until wine_prefix_stop.
wine_prefix_start() {
  wine_prefix_ready "$1" && WINEPREFIX="$1" wineserver -p
}

# Stops the server of `prefix` and waits for it; the prefix stays.
wine_prefix_stop() {
  WINEPREFIX="$1" wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX="$1" wineserver -w >/dev/null 2>&1 || true
}
