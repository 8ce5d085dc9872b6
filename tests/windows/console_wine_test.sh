#!/usr/bin/env bash
# The program's text in a console under wine, whatever the console's code page: cmd in a terminal
# (tmux), chcp 857, 1254 and 65001, then ruradiz.exe --help, whose Turkish letters must come whole.
# usage: console_wine_test.sh WINDOWS_FOLDER
set -euo pipefail
win=$1
session=ruradiz-console-$$
trap 'tmux kill-session -t "$session" 2>/dev/null || true' EXIT
exe="Z:${win//\//\\}\\ruradiz.exe"
tmux new-session -d -s "$session" -x 200 -y 60 "env LANG=C.UTF-8 wine cmd"
screen() { tmux capture-pane -t "$session" -p -S -200; }
waitfor() { for _ in $(seq 1 120); do screen | grep -q -- "$1" && return 0; sleep 0.5; done; return 1; }
waitfor '>' || { echo "FAIL  no cmd prompt"; exit 1; }
failures=0
for cp in 857 1254 65001; do
    tmux send-keys -t "$session" "cls" Enter "chcp $cp" Enter
    waitfor "code page: $cp" || true
    tmux send-keys -t "$session" "$exe --help & echo bitti-$cp" Enter
    waitfor "bitti-$cp" || true
    sleep 1
    if screen | grep -q 'Kullanım: ruradiz \[--root KLASÖR\]' && ! screen | grep -q 'Ä'; then
        echo "ok    --help in a console with code page $cp"
    else
        echo "FAIL  --help in a console with code page $cp:"; screen | grep -m3 -i 'kullan' || true
        failures=$((failures + 1))
    fi
done
echo "$failures failed"
[ "$failures" -eq 0 ]
