#!/usr/bin/env bash
# The setup program under wine, in a fresh wine prefix: a silent install puts the program into
# its program folder, a Start-menu entry and the logon entry of the user; the installed program
# answers --help; a silent uninstall removes program and logon entry and leaves the settings,
# the flag records, the logs and the backups.
# usage: setup_wine_test.sh SETUP_EXE
set -euo pipefail
setup=$1
[ -f "$setup" ] || { echo "no setup program at $setup (scripts/windows/build --package)"; exit 1; }
export WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/ruradiz-winsetup-XXXXXX)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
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

# What the product and the program keep outside the program folder.
mkdir -p "$c/TervanVizedar" "$c/TervanSQL/LOG" "$c/yedek"
printf '[odbc]\r\ndriver=SQL Server\r\n' >"$c/TervanVizedar/ruradiz.ini"
printf 'kayit\r\n' >"$c/TervanVizedar/flag.rec"
printf 'log\r\n' >"$c/TervanSQL/LOG/20260101.log"
printf 'bak' >"$c/yedek/DEMO_20260101.bak"
kept() { for f in TervanVizedar/ruradiz.ini TervanVizedar/flag.rec TervanSQL/LOG/20260101.log yedek/DEMO_20260101.bak; do
    [ -f "$c/$f" ] || return 1; done; }

wine "$setup" /S
wineserver -w
folder="$c/Program Files/Ruradiz"
check "installed into the program folder" test -f "$folder/ruradiz.exe" -a -f "$folder/Qt6Core.dll" \
    -a -f "$folder/platforms/qwindows.dll" -a -f "$folder/sqldrivers/qsqlodbc.dll" -a -f "$folder/translations/qtbase_tr.qm"
check "a Start-menu entry" bash -c "find '$c' -iname 'Ruradiz.lnk' | grep -qi 'start menu'"
check "starts at the user's logon" bash -c "wine reg query '$run_key' /v Ruradiz 2>/dev/null | tr -d '\r' | grep -qi 'Program Files.Ruradiz.ruradiz.exe'"
help=$(wine "C:\\Program Files\\Ruradiz\\ruradiz.exe" --help 2>&1 | tr -d '\r' || true)
check "the installed program answers --help" grep -q -- '--run' <<<"$help"

wine "C:\\Program Files\\Ruradiz\\Uninstall.exe" /S "_?=C:\\Program Files\\Ruradiz"
wineserver -w
rm -f "$folder/Uninstall.exe" && rmdir "$folder" 2>/dev/null || true
check "the program is removed" test ! -e "$folder/ruradiz.exe" -a ! -e "$folder/Qt6Core.dll"
check "the logon entry is removed" bash -c "! wine reg query '$run_key' /v Ruradiz >/dev/null 2>&1"
check "settings, flag records, logs and backups stay" kept
echo "$failures failed"
[ "$failures" -eq 0 ]
