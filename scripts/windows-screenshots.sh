#!/usr/bin/env bash
# The pictures of vok.scr under Wine in docs/: the saver cutting a desktop, the configuration
# dialog, and the preview inside a small window (as the Screen Saver Settings page shows it).
# Each is taken from the X root of a private Xvfb once what it shows is on the screen.
# Usage: scripts/windows-screenshots.sh [vok.scr]   (after scripts/windows.sh ci)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
scr="${1:-$root/build/windows/app/win32/vok.scr}"
desk="$root/build/windows/tests/win32/wine_desk.exe"
docs="$root/docs"
for f in "$scr" "$desk"; do
  [[ -f "$f" ]] || { echo "no $f (scripts/windows.sh builds it)" >&2; exit 2; }
done
export WINEPREFIX="${VOK_WINEPREFIX:-$root/build/wineprefix}" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
[[ -d "$WINEPREFIX" ]] || { echo "no Wine prefix at $WINEPREFIX (scripts/windows.sh ci makes it)" >&2; exit 2; }

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
wineserver -k 2>/dev/null || true
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 800x600x24 3>"$work/display" 2>/dev/null &
pids+=("$!")
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
mkdir -p "$work/windir"
export VOK_WINDIR="Z:$work/windir"

# wait_for FILE TEXT: until the program's output holds the line.
wait_for() {
  for _ in $(seq 600); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  echo "no \"$2\" from the program" >&2
  exit 1
}
start() {
  local out="$1"; shift
  wine "$@" >"$out" 2>/dev/null &
  pids+=("$!")
}
shot() { import -window root "$1"; }

# The saver over the painted desktop, a few seconds into its cutting.
start "$work/desk.txt" "$desk" paint
wait_for "$work/desk.txt" painted
xdotool mousemove 799 599
start "$work/saver.txt" "$scr" /s
sleep 25  # a few squares cut and fallen
shot "$docs/windows-saver.png"
xdotool key a
wineserver -k; wineserver -w  # the desktop program too

# The configuration dialog.
start "$work/config.txt" "$scr" /c
for _ in $(seq 600); do xdotool search --onlyvisible --name '^Vok$' >/dev/null && break; sleep 0.1; done
sleep 1
shot "$work/config.png"
convert "$work/config.png" -crop 400x300+200+150 +repage -trim +repage -bordercolor black \
        -border 8 "$docs/windows-config-dialog.png"
xdotool key Escape
wineserver -k; wineserver -w

# The preview inside a small window of ours.
start "$work/owner.txt" "$desk" window 200 150 "Z:$work/stop"
wait_for "$work/owner.txt" shown
hwnd=$(grep -o 'hwnd [0-9]*' "$work/owner.txt" | cut -d' ' -f2)
start "$work/preview.txt" "$scr" /p "$hwnd"
sleep 5
shot "$work/preview.png"
convert "$work/preview.png" -crop 260x220+0+0 +repage "$docs/windows-preview.png"
touch "$work/stop"
echo "written: docs/windows-saver.png docs/windows-config-dialog.png docs/windows-preview.png"
