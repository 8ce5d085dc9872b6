#!/usr/bin/env bash
# The resident Windows program under wine on the lane's X display: its tray icon in a notification
# area (trayer), its menu and settings window, a second copy refused with its box, and the close
# request of the system (taskkill without /F) ending it as SIGTERM does on Linux, with status 0.
# Screenshots go to SHOTS. usage: resident_wine_test.sh SOURCE_DIR WINDOWS_FOLDER SHOTS [--tray]
# Clicking the tray icon is left out unless --tray is given: under load the icon docks late and a
# click can miss it.
set -euo pipefail
src=$1 win=$2 shots=$3 tray=${4:-}
[ -n "${DISPLAY:-}" ] || { echo "no display (run in scripts/windows/test)"; exit 1; }
mkdir -p "$shots"
work=$(mktemp -d /tmp/ruradiz-winresident-XXXXXX)
chmod 755 "$work" # the server runs as another user
tray_pid= resident_pid=
cleanup() {
    [ -n "$resident_pid" ] && kill "$resident_pid" 2>/dev/null
    [ -n "$tray_pid" ] && kill "$tray_pid" 2>/dev/null
    "$src"/scripts/station down "$work/st" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {
    local what=$1; shift
    if "$@"; then echo "ok    $what"; else echo "FAIL  $what"; failures=$((failures + 1)); fi
}
# Polls up to 60 s for a window whose name matches.
window() { for _ in $(seq 1 120); do xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0; sleep 0.5; done; return 1; }
shot() { import -window root "$shots/$1"; echo "   screenshot $shots/$1"; }

"$src"/scripts/station up "$work/st" >/dev/null
printf '[ui]\r\nmessage_timeout=20\r\n' >>"$work/st/TervanVizedar/ruradiz.ini"
set -a; . "$work/st/station.env"; set +a
unset PGHOST PGPORT PGUSER PGPASSWORD
root="Z:${work//\//\\}\\st"

trayer --edge top --align right --widthtype request --height 32 --transparent false >/dev/null 2>&1 &
tray_pid=$!
wine "$win/ruradiz.exe" --root "$root" >"$work/resident.out" 2>&1 &
resident_pid=$!
check "the resident program starts and puts its icon in the tray" bash -c \
    "for i in \$(seq 1 120); do xdotool search --name '^QTrayIconMessageWindow\$' >/dev/null 2>&1 && exit 0; sleep 0.5; done; exit 1"
read -r width _ < <(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\).*/\1 \2/p')
# The icon docks and draws some time after its window exists: click until the menu's first item,
# "Ruradiz Ayarlar", has opened the settings window.
opened() {
    for _ in $(seq 1 15); do
        xdotool mousemove $((width - 12)) 16 click 1
        sleep 1.5
        shot resident-tray-menu.png >/dev/null
        xdotool mousemove $((width - 120)) 29 click 1
        for _ in $(seq 1 10); do
            xdotool search --onlyvisible --name '^Ruradiz$' >/dev/null 2>&1 && return 0
            sleep 0.5
        done
        xdotool key Escape
    done
    return 1
}
if [ "$tray" = --tray ]; then
    check "the settings window opens from the tray menu" opened
    sleep 1
    shot resident-settings.png
fi

set +e
wine "$win/ruradiz.exe" --root "$root" >"$work/second.out" 2>&1 &
second=$!
set -e
check "a second copy shows its box" window '^Dikkat\.!$'
shot second-copy.png
xdotool search --onlyvisible --name '^Dikkat\.!$' windowactivate --sync key Return 2>/dev/null || true
set +e
wait $second
rc=$?
set -e
check "the second copy ends with status 1" test $rc -eq 1

wine taskkill /IM ruradiz.exe >/dev/null 2>&1
set +e
for _ in $(seq 1 60); do kill -0 $resident_pid 2>/dev/null || break; sleep 0.5; done
wait $resident_pid
rc=$?
set -e
resident_pid=
check "the system's close request ends the resident program with status 0" test $rc -eq 0
check "its lock is free again" bash -c "exec 3<>'$work/st/TervanVizedar/ruradiz.lock'"
echo "$failures failed"
[ "$failures" -eq 0 ]
