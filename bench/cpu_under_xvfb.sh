#!/usr/bin/env bash
# CPU seconds per wall second at 1920x1080 under Xvfb: vok's saver beside XScreenSaver's
# desktop hacks (jigsaw, decayscreen, slidescreen), one after another in the same run, each
# over the same desktop picture. The X server's own CPU is given beside each, since drawing
# costs it too.
# Usage: bench/cpu_under_xvfb.sh [path/to/vok] [seconds per saver, default 20]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
vok="${1:-$root/build/default/app/vok}"
seconds="${2:-20}"
warmup=3
libexec=/usr/libexec/xscreensaver
hz=$(getconf CLK_TCK)

for tool in Xvfb convert display; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/setup.sh installs it)" >&2; exit 2; }
done
[[ -x "$vok" ]] || { echo "no vok at $vok (build it first)" >&2; exit 2; }

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1920x1080x24 3>"$work/display" 2>/dev/null &
xvfb=$!
pids+=("$xvfb")
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
mkdir -p "$work/home" "$work/run" "$work/images" "$work/windir"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy
# The hacks find their image helper on PATH, as XScreenSaver runs them; without its daemon
# they cannot grab the desktop, so they load the same picture from a folder instead.
export PATH="$libexec:$PATH"
convert -size 1920x1080 gradient:steelblue-khaki -fill firebrick -draw "rectangle 200,150 900,700" \
        -fill white -draw "circle 1400,500 1400,800" "$work/images/desktop.png"
printf 'grabDesktopImages: False\ngrabVideoFrames: False\nchooseRandomImages: True\nimageDirectory: %s\n' \
       "$work/images" >"$HOME/.xscreensaver"
display -window root "$work/images/desktop.png" || true  # it sets the root and exits non-zero

cpu() { awk -v hz="$hz" '{ printf "%.3f", ($14 + $15) / hz }' "/proc/$1/stat"; }

printf '%-12s %22s %22s\n' saver "CPU s per wall s" "Xvfb CPU s per wall s"
measure() {
  local name="$1"; shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  pids+=("$pid")
  sleep "$warmup"
  if ! kill -0 "$pid" 2>/dev/null; then echo "$name did not keep running" >&2; return; fi
  local c0 x0 t0 c1 x1 t1
  c0=$(cpu "$pid"); x0=$(cpu "$xvfb"); t0=$(date +%s.%N)
  sleep "$seconds"
  c1=$(cpu "$pid"); x1=$(cpu "$xvfb"); t1=$(date +%s.%N)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v c0="$c0" -v c1="$c1" -v x0="$x0" -v x1="$x1" -v t0="$t0" -v t1="$t1" \
      'BEGIN { t = t1 - t0; printf "%-12s %22.3f %22.3f\n", n, (c1 - c0) / t, (x1 - x0) / t }'
  display -window root "$work/images/desktop.png" || true  # the next one finds it as it was
}

measure vok "$vok" --windir "$work/windir" /s
for hack in jigsaw decayscreen slidescreen; do
  if [[ -x "$libexec/$hack" ]]; then
    measure "$hack" "$libexec/$hack" -root
  else
    echo "$hack is not installed (xscreensaver-data, -data-extra, -gl-extra)" >&2
  fi
done
