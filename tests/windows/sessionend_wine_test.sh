#!/usr/bin/env bash
# The end of the Windows session (wineboot --end-session) while the resident program runs a backup
# that the station holds: the program is gone within the few seconds Windows gives, the company
# is online again, no temporary file or empty .bak stays in the backup folder, the server runs the
# backup's statement no more, and the history has the run as interrupted. The same for a close request that outlasts the quit's bound, and an idle
# program ends at the end of the session too.
# usage: sessionend_wine_test.sh SOURCE_DIR WINDOWS_FOLDER   (in the Windows lane; it ends the
# session of the whole wine prefix, so it runs alone)
set -euo pipefail
src=$1 win=$2
[ -n "${DISPLAY:-}" ] || { echo "no display (run in scripts/windows/test)"; exit 1; }
work=$(mktemp -d /tmp/ruradiz-winsessionend-XXXXXX)
chmod 755 "$work" # the server runs as another user
resident_pid= run_pid=
cleanup() {
    [ -n "$resident_pid" ] && kill "$resident_pid" 2>/dev/null || true
    [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null || true
    "$src"/scripts/station down "$work/st" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {
    local what=$1; shift
    if "$@"; then echo "ok    $what"; else echo "FAIL  $what"; failures=$((failures + 1)); fi
}
# Polls up to SECONDS for a command to succeed.
within() {
    local seconds=$1; shift
    for _ in $(seq 1 $((seconds * 4))); do "$@" && return 0; sleep 0.25; done
    return 1
}
year=$(date +%Y)
st=$work/st
folder=$st/yedek

"$src"/scripts/station up "$st" >/dev/null
"$src"/scripts/station company "$st" "ABC_$year" >/dev/null
# The station's check of a backup runs pg_restore, a Unix program a Windows program cannot start.
printf '[ui]\r\nmessage_timeout=20\r\nquit_wait=2\r\n[backup]\r\nverify=0\r\n' >>"$st/TervanVizedar/ruradiz.ini"
sql() { "$src"/scripts/station psql "$st" tervansys -A -t -c "$1"; }
# A dump that has begun and takes long: its file is there, still empty, while the server works.
cat >"$work/slow.sql" <<SQL
INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (1, 'ABC', $year, true);
UPDATE asistan SET yedekleme = 0, dguncelle = 0, duzenleme = 0, firma = 'ABC_$year', online = true;
ALTER FUNCTION yedekle(text, text) RENAME TO yedekle_real;
CREATE FUNCTION yedekle(path text, database text) RETURNS void LANGUAGE plpgsql AS \$\$
BEGIN
    EXECUTE format('COPY (SELECT 1) TO PROGRAM %L', 'cat >/dev/null; : > ' || dbo.shell_quote(path));
    PERFORM pg_sleep(120);
    PERFORM yedekle_real(path, database);
END \$\$;
SQL
"$src"/scripts/station sql "$st" tervansys "$work/slow.sql" >/dev/null
set -a; . "$st/station.env"; set +a
unset PGHOST PGPORT PGUSER PGPASSWORD
root="Z:${st//\//\\}"

started() { xdotool search --name '^QTrayIconMessageWindow$' >/dev/null 2>&1; }
temporaries() { find "$folder" -maxdepth 1 -name '.ruradiz-*' | sed 's|.*/||'; }
empty_baks() { find "$folder" -maxdepth 1 -name '*.bak' -size 0 | sed 's|.*/||'; }
begun() { [ "$(sql 'SELECT online FROM asistan')" = f ] && [ -n "$(temporaries)" ]; }
gone() { ! kill -0 "$resident_pid" 2>/dev/null; }
log=$st/TervanVizedar/log/$(date +%F).log
# Cut off, the run is recorded as interrupted; stopped on the server in time, the job tells it itself.
interrupted() { grep -cE "yedekle yarıda kesildi|yedekleme yarıda bırakıldı" "$log" 2>/dev/null || true; }
# The backup's statement, which the cut-off stops on the server so that no dump writes on behind the
# ended program.
dumping() { sql "SELECT count(*) FROM pg_stat_activity WHERE datname = 'tervansys' AND state = 'active'
                 AND pid <> pg_backend_pid() AND query ILIKE '%yedekle%'"; }
# The resident program, with a backup handed to it under way.
backing_up() { # backing_up OUTPUT
    wine "$win/ruradiz.exe" --root "$root" >"$1" 2>&1 &
    resident_pid=$!
    check "the resident program starts" within 60 started
    sleep 2
    wine "$win/ruradiz.exe" --root "$root" --run yedekle >"$work/run.out" 2>&1 &
    run_pid=$!
    check "the backup has begun: the company is offline, its dump under way" within 60 begun
    sleep 1
}
tell() {
    echo "   backup folder: $(ls -A "$folder" | tr '\n' ' ')"
    echo "   resident: $(tr -d '\r' <"$1" | grep -v fixme | tail -5)"
    echo "   --run: $(tr -d '\r' <"$work/run.out" | tail -5)"
    [ -f "$log" ] && sed 's/^/   history: /' "$log" | tail -5
}

# wine's ShutdownBlockReasonCreate only notes its call (a fixme): the note shows the reason asked.
WINEDEBUG=fixme+all backing_up "$work/resident.out"
start=$(date +%s)
wineboot --end-session >"$work/wineboot.out" 2>&1 &
wineboot_pid=$!
check "the resident program is gone within the session's few seconds" within 15 gone
check "wineboot ends" within 30 bash -c "! kill -0 $wineboot_pid 2>/dev/null"
echo "   the session ended after $(($(date +%s) - start)) s"
gone && resident_pid=
check "the company is online again" test "$(sql 'SELECT online FROM asistan')" = t
check "no temporary file stays in the backup folder" test -z "$(temporaries)"
check "no empty .bak stays in the backup folder" test -z "$(empty_baks)"
check "the server runs no backup statement any more" test "$(dumping)" = 0
check "it asked for time, saying why" grep -q 'ShutdownBlockReasonCreate.*Yedekleme s' "$work/resident.out"
check "the history has the run as interrupted" test "$(interrupted)" = 1
[ "$failures" -eq 0 ] || tell "$work/resident.out"

# The system's close request (taskkill without /F) past [ui] quit_wait: the backup is cut off and
# the program ends under the thread still inside the server's call.
before=$failures
backing_up "$work/closed.out"
start=$(date +%s)
wine taskkill /IM ruradiz.exe >/dev/null 2>&1 || true
check "the closed program is gone soon after its quit's bound" within 15 gone
echo "   it ended after $(($(date +%s) - start)) s"
gone && resident_pid=
check "the company is online again" test "$(sql 'SELECT online FROM asistan')" = t
check "no temporary file stays in the backup folder" test -z "$(temporaries)"
check "the server runs no backup statement any more" test "$(dumping)" = 0
check "the history has the run as interrupted" test "$(interrupted)" = 2
[ "$failures" -eq "$before" ] || tell "$work/closed.out"

# Idle, it ends as well.
wine "$win/ruradiz.exe" --root "$root" >"$work/idle.out" 2>&1 &
resident_pid=$!
check "the idle resident program starts" within 60 started
wineboot --end-session >/dev/null 2>&1 || true
check "the idle resident program is gone after the end of the session" within 15 gone
gone && resident_pid=
check "its lock is free again" bash -c "exec 3<>'$st/TervanVizedar/ruradiz.lock'"
echo "$failures failed"
[ "$failures" -eq 0 ]
