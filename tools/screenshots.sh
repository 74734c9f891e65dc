#!/bin/sh
# Makes the pictures of the dialogs under docs/ with the real program on the headless screen.
# Each picture is one run with a scripted keyboard, a settings folder of its own and a runtime
# folder of its own (so no other running copy is seen); the virtual clock makes every run with
# the same binary give the same pictures.
#
# Usage: tools/screenshots.sh [VOK_BINARY]
#   VOK_BINARY  the launcher to run; default: build/default/app/vok, else the newest
#               build/*/app/vok of the tree.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
vok=${1:-}
if [ -z "$vok" ]; then
    if [ -x "$root/build/default/app/vok" ]; then
        vok=$root/build/default/app/vok
    else
        vok=$(ls -t "$root"/build/*/app/vok 2>/dev/null | head -n 1 || true)
    fi
fi
if [ -z "$vok" ] || [ ! -x "$vok" ]; then
    echo "screenshots.sh: no vok binary found; build one or name it: $0 path/to/vok" >&2
    exit 2
fi

docs=$root/docs
work=$(mktemp -d "${TMPDIR:-/tmp}/vok-shots-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
unset VOK_WINDIR

# run WINDIR SECONDS COMMANDLINE [SCREENSHOT]: runs vok with the input lines read from stdin.
# Exit codes 0 and 1 (the program's own) and 124 (the run's time was up) are expected.
run() {
    cat >"$work/input.txt"
    set -- --windir "$1" --seconds "$2" --input "$work/input.txt" ${4:+--screenshot "$4"} -- "$3"
    status=0
    "$vok" --headless "$@" >&2 || status=$?
    case $status in
    0 | 1 | 124) ;;
    *)
        echo "screenshots.sh: vok $* failed (exit $status)" >&2
        exit 1
        ;;
    esac
}

# fresh NAME: an empty settings folder.
fresh() {
    rm -rf "${work:?}/$1"
    mkdir -p "$work/$1"
    echo "$work/$1"
}

# A settings folder with protection on and the password "blade" set through the dialogs.
protected() {
    dir=$(fresh "$1")
    run "$dir" 3 /c <<'EOF'
0.2 key Alt+P
0.3 key Alt+S
0.5 type blade
0.6 key Tab
0.7 type blade
0.8 key Enter
1.0 key Enter
EOF
    echo "$dir"
}

dir=$(fresh config)
printf '[ScreenSaver.Vok]\r\nPWProtected=1\r\nSound=2\r\n' >"$dir/control.ini"
run "$dir" 1 /c "$docs/config-dialog.png" </dev/null

# The About button: after the check box, the three sound choices, OK.
run "$(fresh about)" 1.5 /c "$docs/about-box.png" <<'EOF'
0.3 key Tab
0.4 key Tab
0.5 key Tab
0.6 key Tab
0.7 key Tab
0.9 key Enter
EOF

run "$(fresh set)" 1.5 /c "$docs/change-password-set.png" <<'EOF'
0.3 key Alt+P
0.4 key Alt+S
0.6 type blade
0.8 key Tab
EOF

run "$(protected change)" 1.5 /c "$docs/change-password-change.png" <<'EOF'
0.4 key Alt+S
EOF

run "$(fresh mismatch)" 1.5 /c "$docs/change-password-mismatch.png" <<'EOF'
0.3 key Alt+P
0.4 key Alt+S
0.6 type blade
0.7 key Tab
0.8 type blades
0.9 key Enter
EOF

run "$(protected wrongold)" 1.5 /c "$docs/change-password-wrong-old.png" <<'EOF'
0.4 key Alt+S
0.6 type wrong
0.9 key Enter
EOF

# The saver cuts for a minute before a key brings the prompt.
run "$(protected prompt)" 61 /s "$docs/password-prompt.png" <<'EOF'
60.0 key Space
60.5 type bla
EOF

run "$(protected wrong)" 61 /s "$docs/wrong-password.png" <<'EOF'
60.0 key Space
60.5 type wrong
60.7 key Enter
EOF

echo "screenshots.sh: pictures written to $docs with $vok"
