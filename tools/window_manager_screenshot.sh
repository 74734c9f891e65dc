#!/bin/sh
# Makes docs/real-screen-window-manager.png: a private Xvfb (1024x768) with openbox and an
# xterm, `vok /c` moved by openbox, About opened over it, the screen taken with
# ImageMagick's import.
#
# Usage: tools/window_manager_screenshot.sh [VOK_BINARY [OUTPUT]]
#   VOK_BINARY  default build/default/app/vok; OUTPUT default docs/real-screen-window-manager.png
# Needs Xvfb, openbox, xterm, xdotool, xprop and ImageMagick (scripts/setup.sh installs them).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
vok=${1:-$root/build/default/app/vok}
out=${2:-$root/docs/real-screen-window-manager.png}
[ -x "$vok" ] || { echo "window_manager_screenshot.sh: no vok at $vok" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vok-wm-shot-XXXXXX")
pids=
cleanup() {
    # vok and the xterm first, the X server last.
    for p in $pids; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
mkdir -m 700 "$work/run" "$work/home"

# until SECONDS COMMAND...: runs the command every tenth of a second till it succeeds.
until_true() {
    tries=$(($1 * 10))
    shift
    while ! "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || { echo "window_manager_screenshot.sh: gave up on: $*" >&2; exit 1; }
        sleep 0.1
    done
}

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>/dev/null &
pids="$!"
until_true 20 test -s "$work/display"
DISPLAY=":$(cat "$work/display")"
export DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
export SDL_AUDIODRIVER=dummy
unset VOK_WINDIR

openbox >/dev/null 2>&1 &
pids="$! $pids"
until_true 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
(cd / && exec xterm -geometry 80x24+500+400) &
pids="$! $pids"
until_true 10 xdotool search --onlyvisible --class xterm

"$vok" --windir "$work/windir" --scale 1 /c &
pids="$! $pids"
until_true 10 xdotool search --onlyvisible --class vok
dialog=$(xdotool search --onlyvisible --class vok | head -n 1)
until_true 10 sh -c "xdotool getwindowgeometry $dialog | grep -q 'Position: 365,291'"

# Moved by openbox, as a pager asks it (the window manager puts it there).
xdotool windowmove "$dialog" 275 139
until_true 10 sh -c "xdotool getwindowgeometry $dialog | grep -q 'Position: 275,139'"

# About: the dialog's middle button.
xdotool mousemove 422 304 click 1
# shellcheck disable=SC2016 # the inner shell expands it, at each try
until_true 10 sh -c '[ "$(xdotool search --onlyvisible --class vok | wc -l)" -eq 2 ]'
until_true 10 sh -c 'xdotool getwindowfocus getwindowname | grep -q About'
sleep 0.5  # drawn: About paints right after it is mapped
import -window root "$out"
echo "wrote $out"
