#!/usr/bin/env bash
# The Windows build on Debian 12: installs what it needs, cross-compiles vok.scr with MinGW-w64
# and tests it under Wine.
#
#   scripts/windows.sh [build]   vok.scr (build/windows/app/win32/vok.scr)
#   scripts/windows.sh package   and the release archive (build/windows/vok-*-windows-x64.zip)
#   scripts/windows.sh ci        build, then the unit tests and the end-to-end cases under Wine
#   scripts/windows.sh long      as ci, the end-to-end cases three times over, then the
#                                measurements (scripts/windows-measure.sh)
#
# The tests share one Wine prefix (build/wineprefix, or $VOK_WINEPREFIX), made once: a new one
# takes Wine half a minute.
set -euo pipefail
mode="${1:-build}"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

build_packages=(cmake ninja-build g++ libfreetype-dev g++-mingw-w64-x86-64-posix
                binutils-mingw-w64-x86-64 googletest)
# The end-to-end tests are a native test program (the Linux build's needs) driving Wine.
test_packages=(wine wine64 xvfb xdotool imagemagick x11-utils libgtest-dev libgmock-dev
               libpng-dev libgif-dev libsdl2-dev libx11-dev libx11-xcb-dev libxcb1-dev libxext-dev libxtst-dev pkg-config)

source "$root/scripts/packages.sh"

build() {
  install_missing "${build_packages[@]}"
  cmake --preset windows-tools >/dev/null
  cmake --build --preset windows-tools -j "$(nproc)" --target vokrc fontgen
  cmake --preset windows >/dev/null
  cmake --build --preset windows -j "$(nproc)"
  local scr=build/windows/app/win32/vok.scr
  echo "vok.scr: $scr, $(stat -c %s "$scr") bytes"
}

# Wine's settings for tests: windows not handed to a window manager, no crash dialog to wait
# on, no Mono or Gecko to offer, its chatter off.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
prefix="${VOK_WINEPREFIX:-$root/build/wineprefix}"

make_prefix() {
  install_missing "${test_packages[@]}"
  export WINEPREFIX="$prefix" VOK_WINEPREFIX="$prefix"
  if [[ ! -f "$prefix/.vok-ready" ]]; then
    rm -rf "$prefix"
    mkdir -p "$(dirname "$prefix")"  # Wine makes the prefix's own folder, not its parents
    echo "Making the Wine prefix $prefix" >&2
    # Without a display: the prefix needs none, and no display is left bound to its server.
    env -u DISPLAY wineboot -i >/dev/null 2>&1
    env -u DISPLAY wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
    env -u DISPLAY wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD \
        /d 0 /f >/dev/null
    wineserver -w
    touch "$prefix/.vok-ready"
  fi
}

end_wine() {
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  WINEPREFIX="$prefix" wineserver -w 2>/dev/null || true
}

unit_tests() {
  # Console programs: no display, so none is bound to the prefix's server, which stays up
  # through the run instead of starting anew for each of the hundreds of test processes.
  # Its own programs (services, devices) are started here, where they hold no test's output
  # open: CTest waits for the end of every test's output.
  WINEPREFIX="$prefix" wineserver -p
  env -u DISPLAY wine cmd /c exit </dev/null >/dev/null 2>&1
  # Wine now and then ends a test process within a hundredth of a second, before its test has
  # run and with nothing said: a failure is one that happens twice.
  env -u DISPLAY ctest --preset windows -j "$(nproc)" --repeat until-pass:2
  end_wine
}

end_to_end() {
  cmake --preset wine >/dev/null
  cmake --build --preset wine -j "$(nproc)"
  ctest --preset wine "$@"
  end_wine
}

case "$mode" in
  build)
    build
    ;;
  package)
    build
    (cd build/windows && cpack --config CPackConfig.cmake >/dev/null)
    ls -l build/windows/vok-*-windows-x64.zip
    ;;
  ci)
    # Wine first: the build looks for it to run the Windows tests under it.
    make_prefix
    build
    trap end_wine EXIT
    unit_tests
    end_to_end
    ;;
  long)
    # Wine first: the build looks for it to run the Windows tests under it.
    make_prefix
    build
    trap end_wine EXIT
    unit_tests
    end_to_end --repeat until-fail:3
    bash scripts/windows-measure.sh
    ;;
  *)
    echo "usage: scripts/windows.sh [build|package|ci|long]" >&2
    exit 2
    ;;
esac
