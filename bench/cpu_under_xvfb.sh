#!/usr/bin/env bash
# vok's saver under Xvfb beside XScreenSaver's desktop hacks decayscreen and slidescreen, one
# after another in the same run, each over the same desktop picture. For each: CPU seconds per
# wall second of the saver and of the X server (drawing costs it too), from /proc/PID/stat (the
# saver's from perf's task clock where perf is installed: to the nanosecond, where /proc counts
# hundredths of a second, a tenth of what an idle saver uses in a minute); frames
# a second (DAMAGE on the window it draws in); the saver's CPU per frame; wake-ups a second
# (context switches of all its threads, also those that ended within the run: perf's software
# counter where perf is installed, else /proc/PID/task/*/status, which forgets an ended
# thread's); peak RSS (VmHWM).
# Usage: bench/cpu_under_xvfb.sh [--size WxH] [--no-hacks] [SAVER...] [SECONDS]
#   SAVER: path/to/vok, or LABEL=path/to/vok[,option,...] to compare builds or options in one
#   run (e.g. main=../main/build/default/app/vok new=build/default/app/vok,--pixel-size,2);
#   default build/default/app/vok. SECONDS per saver, default 60; size default 1920x1080.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
size=1920x1080
hacks=1
savers=()
seconds=60
while [[ $# -gt 0 ]]; do
  case "$1" in
    --size) size="$2"; shift 2 ;;
    --no-hacks) hacks=0; shift ;;
    [0-9]*) seconds="$1"; shift ;;
    *) savers+=("$1"); shift ;;
  esac
done
[[ ${#savers[@]} -gt 0 ]] || savers=("vok=$root/build/default/app/vok")
warmup=3
libexec=/usr/libexec/xscreensaver
hz=$(getconf CLK_TCK)

for tool in Xvfb convert display xwininfo cc; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/setup.sh installs it)" >&2; exit 2; }
done
for saver in "${savers[@]}"; do
  path="${saver#*=}"; path="${path%%,*}"
  [[ -x "$path" ]] || { echo "no vok at $path (build it first)" >&2; exit 2; }
done

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${size}x24" 3>"$work/display" 2>/dev/null &
xvfb=$!
pids+=("$xvfb")
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
mkdir -p "$work/home" "$work/run" "$work/images" "$work/windir"
chmod 700 "$work/run"
cc -O2 -o "$work/frames" "$root/bench/damage_frames.c" -lX11 -l:libXdamage.so.1
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy
# The hacks find their image helper on PATH, as XScreenSaver runs them; without its daemon
# they cannot grab the desktop, so they load the same picture from a folder instead.
export PATH="$libexec:$PATH"
convert -size "$size" gradient:steelblue-khaki -fill firebrick -draw "rectangle 200,150 900,700" \
        -fill white -draw "circle 1400,500 1400,800" "$work/images/desktop.png"
printf 'grabDesktopImages: False\ngrabVideoFrames: False\nchooseRandomImages: True\nimageDirectory: %s\n' \
       "$work/images" >"$HOME/.xscreensaver"
display -window root "$work/images/desktop.png" || true  # it sets the root and exits non-zero

cpu() { awk -v hz="$hz" '{ printf "%.3f", ($14 + $15) / hz }' "/proc/$1/stat"; }

# Context switches of every thread the process has now (an ended thread's are lost).
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
hwm() { awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

printf '%-16s %10s %10s %8s %14s %12s %14s\n' saver "CPU s/s" "Xvfb s/s" "fps" "CPU ms/frame" \
       "wake-ups/s" "peak RSS MB"
measure() {
  local name="$1" window="$2"; shift 2
  "$@" >/dev/null 2>&1 &
  local pid=$!
  pids+=("$pid")
  sleep "$warmup"
  if ! kill -0 "$pid" 2>/dev/null; then echo "$name did not keep running" >&2; return; fi
  if [[ "$window" == own ]]; then
    window=$(xwininfo -root -children | awk '/"Vok"/ { print $1; exit }')
    [[ -n "$window" ]] || { echo "$name shows no window" >&2; return; }
  fi
  local c0 x0 s0 t0 c1 x1 s1 t1 fps peak perf=""
  # perf's counter follows the threads the saver starts and ends while it counts (a sound
  # device's): the count from /proc would lose those.
  if command -v perf >/dev/null; then
    perf stat -x, -e context-switches,task-clock -p "$pid" -o "$work/switches" 2>/dev/null &
    perf=$!
  fi
  "$work/frames" "$window" "$seconds" >"$work/fps" &
  local counter=$!
  c0=$(cpu "$pid"); x0=$(cpu "$xvfb"); s0=$(switches "$pid"); t0=$(date +%s.%N)
  wait "$counter"
  c1=$(cpu "$pid"); x1=$(cpu "$xvfb"); s1=$(switches "$pid"); t1=$(date +%s.%N)
  if [[ -n "$perf" ]]; then
    kill -INT "$perf" 2>/dev/null || true
    wait "$perf" 2>/dev/null || true
    local counted ran
    counted=$(awk -F, '$3 == "context-switches" && $1 ~ /^[0-9]+$/ { print $1 }' "$work/switches")
    if [[ -n "$counted" ]]; then s0=0; s1=$counted; fi
    ran=$(awk -F, '$3 == "task-clock" && $2 == "msec" && $1 ~ /^[0-9.]+$/ { print $1 / 1000 }' \
          "$work/switches")
    if [[ -n "$ran" ]]; then c0=0; c1=$ran; fi
  fi
  fps=$(cat "$work/fps"); peak=$(hwm "$pid")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v c0="$c0" -v c1="$c1" -v x0="$x0" -v x1="$x1" -v s0="$s0" -v s1="$s1" \
      -v t0="$t0" -v t1="$t1" -v fps="$fps" -v peak="$peak" \
      'BEGIN { t = t1 - t0
               perframe = fps > 0 ? (c1 - c0) / t / fps * 1000 : 0
               printf "%-16s %10.4f %10.3f %8.1f %14.3f %12.1f %14.1f\n", n, (c1 - c0) / t,
                      (x1 - x0) / t, fps, perframe, (s1 - s0) / t, peak }'
  display -window root "$work/images/desktop.png" || true  # the next one finds it as it was
}

for saver in "${savers[@]}"; do
  label=vok; command="$saver"
  if [[ "$saver" == *=* ]]; then label="${saver%%=*}"; command="${saver#*=}"; fi
  IFS=, read -r -a words <<<"$command"
  measure "$label" own "${words[0]}" --windir "$work/windir" "${words[@]:1}" /s
done
if [[ $hacks -eq 1 ]]; then
  for hack in decayscreen slidescreen; do
    if [[ -x "$libexec/$hack" ]]; then
      measure "$hack" root "$libexec/$hack" -root
    else
      echo "$hack is not installed (xscreensaver-data)" >&2
    fi
  done
fi
