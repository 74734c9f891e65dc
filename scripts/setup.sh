#!/usr/bin/env bash
# Installs what the build needs (Debian 12 packages), then configures and builds one preset.
# Usage: scripts/setup.sh [default|asan]
set -euo pipefail
preset="${1:-default}"
root="$(cd "$(dirname "$0")/.." && pwd)"

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libpng-dev libgif-dev libfreetype-dev
          libsdl2-dev libx11-dev libx11-xcb-dev libxcb1-dev libxext-dev libxtst-dev
          xvfb xdotool imagemagick x11-xserver-utils x11-utils openbox xterm
          xscreensaver xscreensaver-data xscreensaver-data-extra xscreensaver-gl-extra
          desktop-file-utils libxml2-utils man-db dpkg-dev lintian time)
source "$root/scripts/packages.sh"
install_missing "${packages[@]}"

cd "$root"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
