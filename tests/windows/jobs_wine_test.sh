#!/usr/bin/env bash
# The Windows program's jobs under wine against a seeded station, each checked on its own and
# against the Linux build run on a twin station: the same rows and the same files.
# usage: jobs_wine_test.sh SOURCE_DIR WINDOWS_FOLDER LINUX_PROGRAM VERSION   (in the Windows lane)
set -euo pipefail
src=$1 win=$2 linux=$3 version=$4
work=$(mktemp -d /tmp/ruradiz-winjobs-XXXXXX)
chmod 755 "$work" # the server runs as another user
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for d in "$work"/win "$work"/nix; do "$src"/scripts/station down "$d" >/dev/null 2>&1 || true; done
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() { # check WHAT COMMAND...
    local what=$1; shift
    if "$@"; then echo "ok    $what"; else echo "FAIL  $what"; failures=$((failures + 1)); fi
}
year=$(date +%Y)

# A station with two companies, integration lines of yesterday, credit customers and an FTP server.
# The export and import folders as the row stores them: a C: path, placed under the root.
seed() {
    local dir=$1 ftp_port
    "$src"/scripts/station up "$dir" >/dev/null
    mkdir -p "$dir/ftp/Tervan" "$dir/export" "$dir/import"
    coproc ftpd { cd "$src" && exec /usr/bin/python3 tests/support/ftpserver.py "$dir/ftp" istasyon demo-sifre 0 2>/dev/null; }
    pids+=("$ftpd_PID")
    read -r ftp_port <&"${ftpd[0]}"
    # The station's own check of a backup runs pg_restore on the program's side, a Unix program
    # that a Windows program cannot start: not checked on either side.
    printf '[ftp]\nport=%s\nconnect_timeout=5\nstall_timeout=10\n[backup]\nverify=0\n' "$ftp_port" >>"$dir/TervanVizedar/ruradiz.ini"
    "$src"/scripts/station company "$dir" "DEMO PETROL_$year" >/dev/null
    "$src"/scripts/station company "$dir" "ÖRNEK AKARYAKIT_$year" >/dev/null
    local y yd
    y=$(date -d yesterday +%Y%m%d) yd=$(date -d yesterday +%d.%m.%Y)
    cat >"$dir/sample.sql" <<SQL
INSERT INTO firmalar (firmano, firma, tarih, yedek, kredibakiye) VALUES
  (1, 'Tervan', $year, false, false), (2, 'DEMO PETROL', $year, true, true), (3, 'ÖRNEK AKARYAKIT', $year, true, false);
UPDATE asistan SET dosyala = '23:30', firma = 'DEMO PETROL_$year', online = true;
INSERT INTO ftpparam (otomatikkod, sunucu, kullanici, sifre, import, export, hedefyolu, dosyayap)
  SELECT 1001, '127.0.0.1', 'istasyon', 'demo-sifre', '$2import/', '$2export/', '/gelen', false
  WHERE NOT EXISTS (SELECT 1 FROM ftpparam);
INSERT INTO ftpicerik (firma, dosyaadi, icerik, sno, drm, tarih) VALUES
  ('DEMO PETROL', 'A$y.csv', '$yd;600.01;Motorin satışı;12500.00', 1, false, now() - interval '1 day'),
  ('DEMO PETROL', 'A$y.csv', '$yd;600.02;Benzin satışı;8420.50', 2, false, now() - interval '1 day');
SQL
    "$src"/scripts/station sql "$dir" tervansys "$dir/sample.sql" >/dev/null
    local port password
    port=$(bash -c '. "$1/station.env"; echo "$PGPORT"' x "$dir")
    password=$(bash -c '. "$1/station.env"; echo "$PGPASSWORD"' x "$dir")
    cat >"$dir/credit.sql" <<SQL
INSERT INTO Gparam (otosis, sqlkstlm, srvr, dbuser, dbpass, bkygonay, crkrdtvnyzd)
  VALUES ('Petech', false, '127.0.0.1,$port', 'sa', '$password', true, 10);
INSERT INTO cari (csira, ckodu, cunvan, ccinsi, kreditb, dbborc) VALUES
  (1, 'M001', 'Yılmaz Nakliyat', 2, 5000.00, 250.00), (2, 'M002', 'Kaya İnşaat', 3, 12000.00, 0);
INSERT INTO carihesap (crbag, tborc, talacak) VALUES (1, 3200.00, 1500.00), (2, 8000.00, 9000.00);
INSERT INTO posveresiye (cari, sturu, tutar) VALUES (1, 'S', 120.00), (2, 'S', 80.00);
SQL
    "$src"/scripts/station sql "$dir" "DEMO PETROL_$year" "$dir/credit.sql" >/dev/null
    printf "INSERT INTO ad_Cari (vmid, ckodu, chSatilan) VALUES (1, 'M001', 75.00), (2, 'M002', 0);\n" >"$dir/pump.sql"
    "$src"/scripts/station sql "$dir" pumpdata "$dir/pump.sql" >/dev/null
}
sql() { "$src"/scripts/station psql "$1" "$2" -A -t -c "$3"; }

# The program of either build on its station, with that station's ODBC settings only.
run() { # run win|nix ARGS...
    local side=$1; shift
    local dir=$work/$side
    (
        set -a; . "$dir/station.env"; set +a
        unset PGHOST PGPORT PGUSER PGPASSWORD
        if [ "$side" = win ]; then
            exec timeout 180 wine "$win/ruradiz.exe" "$@"
        else
            exec timeout 180 "$linux" "$@"
        fi
    )
}
winroot() { local p=$work/win; printf 'Z:%s' "${p//\//\\}"; }

seed "$work/win" 'C:\\'
seed "$work/nix" 'C:\\'

help_win=$(run win --help | tr -d '\r')
# As many jobs as the job table has: ten with the restore test.
check "--help lists the ten jobs as the Linux build does" \
    test "$help_win" = "$(run nix --help)" -a "$(grep -cE '^ {19}[a-z]+ ' <<<"$help_win")" -eq 10
check "--version says $version" test "$(run win --version | tr -d '\r')" = "ruradiz $version"
set +e
run win --run nosuchjob >/dev/null 2>&1
rc=$?
set -e
check "an unknown job ends with status 2" test $rc -eq 2

for job in yedekle filedone kredibakiye; do
    set +e
    out_win=$(run win --root "$(winroot)" --run $job 2>&1)
    rc_win=$?
    out_nix=$(run nix --root "$work/nix" --run $job 2>&1)
    rc_nix=$?
    set -e
    printf '%s\n' "$out_win" | sed "s/^/   [wine $job] /"
    check "--run $job ends with status 0 on both builds" test "$rc_win" -eq 0 -a "$rc_nix" -eq 0
done

backups() { (cd "$1/yedek" && ls | sort); }
day=$(date +%Y_%-m_%-d)
check "yedekle wrote the day's .bak and .zip" bash -c "ls '$work/win/yedek' | grep -q '_$day\\.bak$' && ls '$work/win/yedek' | grep -q '_$day\\.zip$'"
check "yedekle wrote the files the Linux build writes" test "$(backups "$work/win")" = "$(backups "$work/nix")"
check "yedekle added backups rows" test "$(sql "$work/win" tervansys 'select count(*) from backups')" -gt 0
check "yedekle's rows match the Linux build's" test \
    "$(sql "$work/win" tervansys 'select db from backups order by db')" = "$(sql "$work/nix" tervansys 'select db from backups order by db')"
# The names, and the text files byte for byte (an archive holds its own times).
files() { (cd "$1/export" && ls && for f in *.csv; do echo "== $f"; od -c "$f"; done); }
check "filedone wrote its files" test -n "$(ls "$work/win/export")"
check "filedone's files are the Linux build's" test "$(files "$work/win")" = "$(files "$work/nix")"
pump='select vmid, ckodu, chsatilan, chbakiye from ad_cari order by vmid'
check "kredibakiye pushed the balances" test "$(sql "$work/win" pumpdata "$pump")" != "1|M001|75.00|"
check "kredibakiye pushed what the Linux build pushes" test "$(sql "$work/win" pumpdata "$pump")" = "$(sql "$work/nix" pumpdata "$pump")"
echo "   pushed: $(sql "$work/win" pumpdata "$pump" | tr '\n' ' ')"
echo "$failures failed"
[ "$failures" -eq 0 ]
