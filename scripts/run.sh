#!/usr/bin/env bash
# Builds Vok and runs the saver. On a machine with a display it takes over the screen; without
# one it runs on the headless screen and leaves a recording to look at.
# Extra arguments go to vok before the saver's switch, e.g. scripts/run.sh --size 1024x768
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" default >/dev/null
vok="$root/build/default/app/vok"

if [[ -n "${DISPLAY:-}" ]] && "$vok" --help 2>/dev/null | grep -q -- "--sdl"; then
  exec "$vok" "$@" /s
fi

out="$root/out"
mkdir -p "$out"
echo "No display: running the saver on the headless screen for 15 minutes of virtual time..." >&2
set +e
"$vok" --headless --seconds 900 --record "$out/cut.gif" --timelapse 4 \
       --screenshot "$out/cut.png" --audio "$out/cut.wav" "$@" /s
code=$?
set -e
if [[ $code -ne 124 && $code -ne 0 ]]; then exit "$code"; fi
echo "Wrote $out/cut.gif (the cutting, four times faster), $out/cut.png (the last frame)" \
     "and $out/cut.wav (the sound)." >&2
