#!/usr/bin/env bash
# Peak resident memory of `vok /s` on the headless screen at 640x480, 1920x1080 and 3840x2160,
# alone and with the recorders (GIF, PNG, WAV), from the kernel's account of each finished
# child (GNU time's maximum resident set size). Several builds side by side:
#   bench/peak_rss.sh [VOK...]        default: build/default/app/vok
#   RUN_SECONDS=S                     virtual seconds each run lasts (default 300)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(($#)) || set -- "$root/build/default/app/vok"
seconds="${RUN_SECONDS:-300}"
[[ -x /usr/bin/time ]] || { echo "peak_rss.sh: needs GNU time (Debian package time)" >&2; exit 2; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Peak RSS in MB of one run; the run ends at its time limit (124).
peak() {
  local code=0
  /usr/bin/time -f %M -o "$scratch/rss" "$@" >/dev/null 2>"$scratch/err" || code=$?
  if [[ $code -ne 124 && $code -ne 0 ]]; then
    echo "peak_rss.sh: exit $code from $*" >&2
    cat "$scratch/err" >&2
    exit 1
  fi
  # The last line: GNU time notes a non-zero exit on a line before it.
  tail -n 1 "$scratch/rss" | awk '{ printf "%.1f", $1 / 1024 }'
}

echo "Peak RSS in MB, $seconds s of virtual time each:"
n=0
for vok in "$@"; do echo "  [$((n += 1))] $vok"; done
printf '%-10s %-10s' size recorders
for ((i = 1; i <= $#; ++i)); do printf ' %8s' "[$i]"; done
printf '\n'
for size in 640x480 1920x1080 3840x2160; do
  for recorders in no yes; do
    printf '%-10s %-10s' "$size" "$recorders"
    for vok in "$@"; do
      args=(--headless --size "$size" --seconds "$seconds" --windir "$scratch")
      [[ $recorders == yes ]] && args+=(--record "$scratch/run.gif" --screenshot "$scratch/run.png"
                                        --audio "$scratch/run.wav")
      printf ' %8s' "$(peak "$vok" "${args[@]}" /s)"
    done
    printf '\n'
  done
done
