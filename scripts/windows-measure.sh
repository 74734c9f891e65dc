#!/usr/bin/env bash
# vok.scr under Wine beside the Linux vok, at 1920 by 1080 under Xvfb: the program's size, the
# time from starting the saver to its first frame on the screen (the full-screen window shown,
# Wine's server already running, as a Windows system's is), and CPU seconds per wall second of
# the saver, of Wine's server and of the X server while it cuts.
# Usage: scripts/windows-measure.sh [linux vok] [vok.scr] [seconds, default 20]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
vok="${1:-$root/build/default/app/vok}"
scr="${2:-$root/build/windows/app/win32/vok.scr}"
seconds="${3:-20}"
warmup=3
hz=$(getconf CLK_TCK)
W=1920 H=1080

for tool in Xvfb xwininfo wine wineserver x86_64-w64-mingw32-strip; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/windows.sh installs it)" >&2; exit 2; }
done
[[ -x "$vok" ]] || { echo "no Linux vok at $vok (scripts/setup.sh builds it)" >&2; exit 2; }
[[ -f "$scr" ]] || { echo "no vok.scr at $scr (scripts/windows.sh builds it)" >&2; exit 2; }

work="$(mktemp -d)"
pids=()
export WINEPREFIX="${VOK_WINEPREFIX:-$root/build/wineprefix}" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
[[ -d "$WINEPREFIX" ]] || { echo "no Wine prefix at $WINEPREFIX (scripts/windows.sh ci makes it)" >&2; exit 2; }

Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 ${W}x${H}x24 3>"$work/display" 2>/dev/null &
xvfb=$!
pids+=("$xvfb")
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
mkdir -p "$work/home" "$work/run" "$work/windir"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy VOK_WINDIR="$work/windir"

cpu() { awk -v hz="$hz" '{ printf "%.3f", ($14 + $15) / hz }' "/proc/$1/stat"; }
now() { date +%s.%N; }
# The saver's full-screen window is shown.
covered() { xwininfo -root -children 2>/dev/null | grep -q "\"Vok\".* ${W}x${H}+0+0"; }

cp "$scr" "$work/stripped.scr"
x86_64-w64-mingw32-strip "$work/stripped.scr"
echo "vok.scr: $(stat -c %s "$scr") bytes as built, $(stat -c %s "$work/stripped.scr") stripped" \
     "(the release archive's); Linux vok: $(stat -c %s "$vok") bytes"

wineserver -p  # the server stays up between the runs, as a system's does
wine cmd /c exit >/dev/null 2>&1  # and its own programs (explorer) are running
server=$(pgrep -n -x wineserver || pgrep -n wineserver)

printf '%-10s %14s %16s %18s %14s\n' saver "first frame s" "saver CPU s/s" "wineserver CPU s/s" "Xvfb CPU s/s"
measure() {
  local name="$1"; shift
  local t0 t1 pid c0 s0 x0 w0 c1 s1 x1 w1
  t0=$(now)
  "$@" >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  for _ in $(seq 3000); do covered && break; sleep 0.01; done
  t1=$(now)
  sleep "$warmup"
  if ! kill -0 "$pid" 2>/dev/null; then echo "$name did not keep running" >&2; return; fi
  c0=$(cpu "$pid"); s0=$(cpu "$server"); x0=$(cpu "$xvfb"); w0=$(now)
  sleep "$seconds"
  c1=$(cpu "$pid"); s1=$(cpu "$server"); x1=$(cpu "$xvfb"); w1=$(now)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  for _ in $(seq 500); do covered || break; sleep 0.01; done
  awk -v n="$name" -v f="$(echo "$t1 - $t0" | bc)" -v c="$(echo "$c1 - $c0" | bc)" \
      -v s="$(echo "$s1 - $s0" | bc)" -v x="$(echo "$x1 - $x0" | bc)" -v w="$(echo "$w1 - $w0" | bc)" \
      -v linux="$([[ $name == Linux* ]] && echo 1 || echo 0)" \
      'BEGIN { printf "%-10s %14.2f %16.3f %18s %14.3f\n", n, f, c / w,
               linux ? "-" : sprintf("%.3f", s / w), x / w }'
}
measure "Linux vok" "$vok" --sdl /s
measure "vok.scr" wine "$scr" /s
