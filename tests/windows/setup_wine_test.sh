#!/usr/bin/env bash
# The setup program under wine, in a fresh wine prefix: a silent install puts the program into
# its program folder, a Start-menu entry, the logon entry of the user and the event log source; the installed program
# answers --help; a silent uninstall removes program and logon entry and leaves the settings,
# the flag records, the logs and the backups. A setup or an uninstaller run while the resident
# program runs asks it to end and waits for its process before it writes or removes a file; the
# setup starts it again afterwards. The setup speaks Turkish.
# usage: setup_wine_test.sh SETUP_EXE SOURCE_DIR   (on the lane's X display)
set -euo pipefail
setup=$1 src=$2
[ -f "$setup" ] || { echo "no setup program at $setup (scripts/windows/build --package)"; exit 1; }
export WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/ruradiz-winsetup-XXXXXX)
work=$(mktemp -d /tmp/ruradiz-winsetup-st-XXXXXX)
chmod 755 "$work" # the server runs as another user
cleanup() {
    wineserver -k 2>/dev/null || true
    chattr -R -i "$WINEPREFIX" 2>/dev/null || true
    "$src"/scripts/station down "$work/st" >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX" "$work"
}
trap cleanup EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
unset WINEPATH QT_PLUGIN_PATH # the installed folder must stand on its own
wineboot -i >/dev/null 2>&1
c=$WINEPREFIX/drive_c
failures=0
check() {
    local what=$1; shift
    if "$@"; then echo "ok    $what"; else echo "FAIL  $what"; failures=$((failures + 1)); fi
}
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
source_key='HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application\Ruradiz'

# The uninstaller run in its folder, so that its own status comes back: NSIS takes _?= only
# unquoted and last, and wine quotes an argument with a blank, so the line stands in a batch file.
uninstall_in_place() {
    printf '@"C:\\Program Files\\Ruradiz\\Uninstall.exe" /S _?=C:\\Program Files\\Ruradiz\r\n@exit /b %%errorlevel%%\r\n' \
        >"$c/uninstall-in-place.bat"
    wine cmd /c 'C:\uninstall-in-place.bat'
}

# What the product and the program keep outside the program folder.
mkdir -p "$c/TervanVizedar" "$c/TervanSQL/LOG" "$c/yedek"
printf '[odbc]\r\ndriver=SQL Server\r\n' >"$c/TervanVizedar/ruradiz.ini"
printf 'kayit\r\n' >"$c/TervanVizedar/flag.rec"
printf 'log\r\n' >"$c/TervanSQL/LOG/20260101.log"
printf 'bak' >"$c/yedek/DEMO_20260101.bak"
kept() { for f in TervanVizedar/ruradiz.ini TervanVizedar/flag.rec TervanSQL/LOG/20260101.log yedek/DEMO_20260101.bak; do
    [ -f "$c/$f" ] || return 1; done; }

# The program runs at C:\ as on a station: the station's settings files in the prefix's drive.
"$src"/scripts/station up "$work/st" >/dev/null
set -a; . "$work/st/station.env"; set +a
unset PGHOST PGPORT PGUSER PGPASSWORD
cp -r "$work/st/TervanSQL/." "$c/TervanSQL/"
cat "$work/st/TervanVizedar/ruradiz.ini" >>"$c/TervanVizedar/ruradiz.ini"
printf '[ui]\r\nmessage_timeout=20\r\n' >>"$c/TervanVizedar/ruradiz.ini"

wine "$setup" /S
wineserver -w
folder="$c/Program Files/Ruradiz"
exe='C:\Program Files\Ruradiz\ruradiz.exe'
running() { pgrep -f 'Program Files.Ruradiz.ruradiz\.exe' >/dev/null; }
# Whether the resident program's processes (PIDS, taken before the setup starts, so that the copy
# it starts afterwards is not taken for them) had ended when the watched file came or went.
resident_pids() { pgrep -f 'Program Files.Ruradiz.ruradiz\.exe' | tr '\n' ' '; }
alive() { # PIDS: one of them still runs (a zombie has ended)
    local p
    for p in $1; do
        case "$(ps -o stat= -p "$p" 2>/dev/null)" in "" | Z*) ;; *) return 0 ;; esac
    done
    return 1
}
watch_order() { # FILE present|absent OUT PIDS
    local file=$1 want=$2 out=$3 pids=$4
    for _ in $(seq 1 6000); do
        if { [ "$want" = present ] && [ -e "$file" ]; } || { [ "$want" = absent ] && [ ! -e "$file" ]; }; then
            # Wine closes a process's handles (the lock the setup waits on) a moment before its
            # Unix process is gone: one still there half a second later was running.
            if alive "$pids" && sleep 0.5 && alive "$pids"; then echo "while it still ran" >"$out"; else echo "after it ended" >"$out"; fi
            return
        fi
        sleep 0.05
    done
    echo "never" >"$out"
}
ended_first() { [ "$(cat "$1")" = "after it ended" ]; }
start_resident() {
    wine "$exe" >"$work/resident.out" 2>&1 &
    for _ in $(seq 1 120); do [ -f "$c/TervanVizedar/ruradiz.lock" ] && running && break; sleep 0.5; done
    sleep 3 # past its openings
}

check "installed into the program folder" test -f "$folder/ruradiz.exe" -a -f "$folder/Qt6Core.dll" \
    -a -f "$folder/platforms/qwindows.dll" -a -f "$folder/sqldrivers/qsqlodbc.dll" -a -f "$folder/translations/qtbase_tr.qm"
check "a Start-menu entry" bash -c "find '$c' -iname 'Ruradiz.lnk' | grep -qi 'start menu'"
check "starts at the user's logon" bash -c "wine reg query '$run_key' /v Ruradiz 2>/dev/null | tr -d '\r' | grep -qi 'Program Files.Ruradiz.ruradiz.exe'"
check "the event log source is registered" bash -c "wine reg query '$source_key' /v EventMessageFile 2>/dev/null | tr -d '\r' | grep -qi 'Program Files.Ruradiz.ruradiz.exe'"
help=$(wine "C:\\Program Files\\Ruradiz\\ruradiz.exe" --help 2>&1 | tr -d '\r' || true)
check "the installed program answers --help" grep -q -- '--run' <<<"$help"

# An upgrade while the resident program runs: it is asked to end, its process has ended before
# the setup writes a file, and it runs again afterwards.
start_resident
check "the resident program runs before the upgrade" running
rm -f "$folder/translations/qtbase_tr.qm"
watch_order "$folder/translations/qtbase_tr.qm" present "$work/upgrade.order" "$(resident_pids)" &
watcher=$!
set +e
wine "$setup" /S
rc=$?
set -e
wait $watcher
check "the upgrade ends with status 0" test $rc -eq 0
check "the setup wrote its files $(cat "$work/upgrade.order")" ended_first "$work/upgrade.order"
check "the resident program runs again after the upgrade" bash -c "for i in \$(seq 1 60); do pgrep -f 'Program Files.Ruradiz.ruradiz\\.exe' >/dev/null && exit 0; sleep 0.5; done; exit 1"
log=$(iconv -f UTF-16 -t UTF-8 "$c/TervanVizedar/kurulum.log" 2>/dev/null | tr -d '\r' || true)
check "the setup's log says what it waited for" grep -q 'bitirmesi bekleniyor' <<<"$log"
check "the setup's log says the program was started again" grep -q 'yeniden başlatıldı' <<<"$log"
nsi=$(find "$(dirname "$setup")/_CPack_Packages" -name project.nsi | head -n 1)
check "the setup speaks Turkish alone" bash -c "grep -c 'MUI_LANGUAGE' '$nsi' | grep -qx 1 && grep -q 'MUI_LANGUAGE \"Turkish\"' '$nsi'"
check "its last page offers to start the program" grep -q "defines.nsh" "$nsi"
check "no licence page" bash -c "! grep -q 'MUI_PAGE_LICENSE' '$nsi'"
sleep 3

# The uninstaller, while the program the upgrade started runs: it ends first, then its files go.
check "the resident program runs before the removal" running
watch_order "$folder/ruradiz.exe" absent "$work/remove.order" "$(resident_pids)" &
watcher=$!
set +e
uninstall_in_place
rc=$?
set -e
wait $watcher
check "the removal ends with status 0" test $rc -eq 0
check "the uninstaller removed the files $(cat "$work/remove.order")" ended_first "$work/remove.order"
wineserver -w
rm -f "$folder/Uninstall.exe" && rmdir "$folder" 2>/dev/null || true
check "the program is removed" test ! -e "$folder/ruradiz.exe" -a ! -e "$folder/Qt6Core.dll"
check "the logon entry is removed" bash -c "! wine reg query '$run_key' /v Ruradiz >/dev/null 2>&1"
check "the event log source is removed" bash -c "! wine reg query '$source_key' >/dev/null 2>&1"
check "settings, flag records, logs and backups stay" kept

# A removal that cannot take a file (one the system holds; here made immutable) names it and does
# not end as a clean removal. Wine deletes a file when its handle closes and reports success
# whatever the close finds, so the removal at the next restart that Windows would schedule shows
# only on Windows; the check after the removals still sees the file.
wine "$setup" /S
wineserver -w
stubborn="$folder/Qt6Core.dll"
chattr +i "$stubborn"
set +e
uninstall_in_place
rc=$?
set -e
wineserver -w
chattr -i "$stubborn"
check "a removal that left a file ends with status 2" test $rc -eq 2
log=$(iconv -f UTF-16 -t UTF-8 "$c/TervanVizedar/kurulum.log" 2>/dev/null | tr -d '\r' || true)
check "the uninstaller names the file it could not remove" \
    grep -qF 'Silinemedi, yeniden başlatmada silinecek: C:\Program Files\Ruradiz\Qt6Core.dll' <<<"$log"
check "the program's other files are removed" test ! -e "$folder/ruradiz.exe"
check "settings, flag records, logs and backups stay after it too" kept
rm -rf "$folder"
echo "$failures failed"
[ "$failures" -eq 0 ]
