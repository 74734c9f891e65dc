#!/usr/bin/env bash
# Vok in the browser. Builds the page into web/dist (index.html, page.js, vok.js, vok.wasm:
# nothing is fetched from elsewhere when it runs) with Debian's Emscripten, the resource and font
# generators built natively first; installs what that needs (Debian 12 packages).
# Usage: scripts/web.sh            build web/dist
#        scripts/web.sh serve [P]  build, then serve it on http://127.0.0.1:P/ (default 8013)
#        scripts/web.sh test       build, then run the page's tests in headless Chromium
set -euo pipefail
action="${1:-build}"
root="$(cd "$(dirname "$0")/.." && pwd)"
case "$action" in build | serve | test) ;; *)
  echo "usage: scripts/web.sh [build | serve [PORT] | test]" >&2
  exit 2
  ;;
esac

packages=(cmake ninja-build g++ pkg-config libfreetype-dev emscripten)
[[ $action == test ]] && packages+=(chromium)
# Node.js comes with Emscripten; a Node.js of another origin (with its own npm) is kept.
command -v node >/dev/null || packages+=(nodejs)
[[ $action == test ]] && { command -v npm >/dev/null || packages+=(npm); }
source "$root/scripts/packages.sh"
install_missing --no-install-recommends "${packages[@]}"

# Debian's Emscripten runs its JavaScript tools with the system's Node.js modules (acorn).
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
tools="$root/build/web-tools"
cmake -S "$root" -B "$tools" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOK_TOOLS_ONLY=ON \
      -DVOK_TESTS=OFF -DVOK_BENCH=OFF >/dev/null
cmake --build "$tools" --target vokrc fontgen >/dev/null
emcmake cmake -S "$root" -B "$root/build/web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVOK_TOOLS_DIR="$tools" -DVOK_WEB_DIST="$root/web/dist" -DVOK_TESTS=OFF -DVOK_BENCH=OFF \
      -DVOK_WERROR=ON >/dev/null
cmake --build "$root/build/web" -j "$(nproc)"
echo "web/dist: $(cd "$root/web/dist" && ls | tr '\n' ' ')(vok.wasm $(stat -c %s "$root/web/dist/vok.wasm") bytes)"

case "$action" in
  serve)
    exec node "$root/web/serve.mjs" "$root/web/dist" "${2:-8013}"
    ;;
  test)
    cd "$root/tests/web"
    npm ci --no-audit --no-fund --loglevel=error
    exec node --test --test-concurrency=1 "$root"/tests/web/*.test.mjs
    ;;
esac
