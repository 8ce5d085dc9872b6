#!/usr/bin/env bash
# Shell-level checks of scripts/station: a station with a hostile password, the ODBC path the
# program takes, company databases, the server-side backup and its refusals, and the stop.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
station=$here/scripts/station
pgbin=/usr/lib/postgresql/15/bin
work=$(mktemp -d)
# the cluster runs as postgres when this runs as root: it must pass through the stations' parent
chmod 0711 "$work"
dir=$work/st
dir2=$work/st2
dir3=$work/st3
canary=$work/canary
password=$' \t;b"c\'d{e}f\\g '
passed=0
failed=0

cleanup() {
    "$station" down "$dir" >/dev/null 2>&1
    "$station" down "$dir2" >/dev/null 2>&1
    "$station" down "$dir3" >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

check() {
    local name=$1; shift
    if "$@" >"$work/out" 2>&1; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAIL %s\n' "$name"
        sed 's/^/    /' "$work/out" | tail -n 20
    fi
}
refused() { ! "$@"; }
q() { "$station" psql "$dir" "$1" -At -c "$2"; }
expect() { local got; got=$(q "$1" "$2") || return 1; [ "$got" = "$3" ] || { printf 'got [%s] want [%s]\n' "$got" "$3"; return 1; }; }

# ODBC text as the program writes it: the password braced, with } doubled.
odbc_text() {
    local pwd=${password//\}/\}\}}
    printf 'Driver=SQL Server;Server=127.0.0.1;Port=%s;UID=sa;PWD={%s};Database=%s' "$PGPORT" "$pwd" "$1"
}
isql_run() { printf '%s\n' "$2" | isql -v -k -b "$(odbc_text "$1")"; }

# ---------------------------------------------------------------- up
check "up with a hostile password" "$station" up "$dir" --password "$password"
# shellcheck source=/dev/null
. "$dir/station.env"
check "up on a running station is refused" refused "$station" up "$dir"
check "second station without firmalar.kredibakiye" "$station" up "$dir2" --no-kredibakiye

giris_expected() {
    local hex
    hex=$(printf '%s' "$password" | od -An -v -tx1 | tr -d ' \n' | tr 'a-f' 'A-F')
    printf '[cs]\r\nserver=127.0.0.1,%s\r\nuser=sa\r\npassword=%s\r\n' "$PGPORT" "$hex"
}
check "giris.ini as the product writes it" cmp <(giris_expected) "$dir/TervanSQL/giris.ini"
check "data file marker" test -f "$dir/TervanSQL/Database/tervansys.mdf"
check "station.env gives the password back exactly" bash -c '. "$1/station.env"; [ "$PGPASSWORD" = "$2" ]' x "$dir" "$password"
check "installation settings" grep -qx 'split_port=1' "$dir/TervanVizedar/ruradiz.ini"
check "pump login in the installation settings" bash -c 'grep -qx "user=sa" "$1" && grep -qx "password=$2" "$1"' x \
    "$dir/TervanVizedar/ruradiz.ini" "$(printf '%s' "$password" | od -An -v -tx1 | tr -d ' \n' | tr 'a-f' 'A-F')"
check "installation settings readable by the owner only" bash -c '[ "$(stat -c %a "$1")" = 600 ]' x "$dir/TervanVizedar/ruradiz.ini"
check "server listens on loopback only" bash -c "! ss -ltnH | awk '{print \$4}' | grep -E ':$PGPORT\$' | grep -vq '^127\.0\.0\.1:'"
check "password login over TCP" psql -X -h 127.0.0.1 -d tervansys -Atc 'select 1'
check "wrong password refused" refused env PGPASSWORD=wrong psql -X -h 127.0.0.1 -d tervansys -Atc 'select 1'

# ---------------------------------------------------------------- ODBC
check "ODBC through driver SQL Server" bash -c 'isql_out=$(printf "select count(*) from asistan\n" | isql -v -k -b "$1") && grep -q "| 1 " <<<"$isql_out"' x "$(odbc_text tervansys)"
check "ODBC wrong password refused" refused bash -c 'printf "select 1\n" | isql -v -k -b "Driver=SQL Server;Server=127.0.0.1;Port=$PGPORT;UID=sa;PWD=wrong;Database=tervansys"'
# Column kinds come from the driver section: bit as SQL_BIT (-7), char(n) as SQL_CHAR (1).
check "bit columns arrive as SQL_BIT" bash -c 'isql_run() { printf "%s\n" "$2" | isql -v -k -b -d"|" "$1"; }; out=$(isql_run "$1" "help ftpicerik"); grep -Eq "\|drm\|-7\|" <<<"$out" && grep -Eq "\|firma\|1\|" <<<"$out"' x "$(odbc_text tervansys)"

# ---------------------------------------------------------------- schemas
check "settings row" expect tervansys "select count(*), min(yedekleme + duzenleme + dguncelle), min(y_saat), min(dosyala), min(yol), min(kredibakiye) from asistan" "1|0|00:00:00|00:00|$dir/yedek/|0"
check "master lists the databases" expect master "select count(*) from sys.databases where name in ('master','tervansys','pumpdata')" "3"
check "kredibakiye column by choice" bash -c '[ "$("$1" psql "$2" tervansys -Atc "select count(*) from information_schema.columns where table_name=\$\$firmalar\$\$ and column_name=\$\$kredibakiye\$\$")" = 1 ] && [ "$("$1" psql "$3" tervansys -Atc "select count(*) from information_schema.columns where table_name=\$\$firmalar\$\$ and column_name=\$\$kredibakiye\$\$")" = 0 ]' x "$station" "$dir" "$dir2"
check "pump tables case-insensitive" expect pumpdata "SELECT count(dbo.ad_Cari.ID) FROM dbo.ad_Transec INNER JOIN dbo.ad_Cari ON dbo.ad_Transec.CariID = dbo.ad_Cari.ID" "0"

hostile_db="Ş x;'\"}{\$(touch $canary)_2026"
check "company" "$station" company "$dir" ABC_2026
check "company with a name needing quotes" "$station" company "$dir" "$hostile_db"
check "company objects" expect ABC_2026 "select (select count(*) from pg_views where schemaname='dbo') || '|' || (select count(*) from pg_proc where proname like '%stkson%')" "7|6"

# T-SQL forms the jobs send, each followed by a probe of its effect.
emulation_cases=(
    "update ftpicerik set drm=1 where firma='ABC  '|select count(*) from ftpicerik where drm=1|1"
    "update ftpicerik set drm=0|select count(*) from ftpicerik where drm='False'|1"
    "update ftpicerik set drm='True'|select count(*) from ftpicerik where drm<>0|1"
    "select 1|select isnull(null::numeric, 0) + 1|1"
    "select 1|select getdate() is not null|t"
)
q tervansys "insert into ftpicerik (firma, dosyaadi, sno) values ('ABC', 'F.txt', 1)" >/dev/null
for c in "${emulation_cases[@]}"; do
    IFS='|' read -r stmt probe want <<<"$c"
    check "tervansys: $stmt" bash -c '"$1" psql "$2" tervansys -qc "$3" && [ "$("$1" psql "$2" tervansys -Atc "$4")" = "$5" ]' x "$station" "$dir" "$stmt" "$probe" "$want"
done
company_cases=(
    "INSERT INTO yagdepo (ybag, dbag, giris) values (1,2,3.00)|select dnbasi + ckis + miktar from yagdepo|0.00"
    "UPDATE yagdepo set giris=giris+-1.50 where ybag=1 and dbag=2|select giris from yagdepo|1.50"
    "INSERT INTO emtiadepo (ebag, dbag, ckis) values (1,2,3.00)|select dnbasi + giris + miktar from emtiadepo|0.00"
    "insert into posveresiye (cari, sturu, entegre, kredig) values (1,'V',0,0),(1,'A',0,0),(1,'V',1,0)|select count(*) from posveresiye where sturu<>'A' and entegre='False' and kredig=0|1"
    "insert into ahareket (aybag, tipi, fiyat, tarih) values (7,'G',1,'2026-01-05'),(7,'G ',3,'2026-03-01'),(7,'C',2,'2026-02-01'),(7,'G',9,null)|select string_agg(fiyat::text, ',') from astksongirenler(7)|3.0000,1.0000"
    "select 1|select fiyat from astksoncikanlar(7)|2.0000"
    "select 1|select concat(ay, tipi, tmiktar) from astkguncel where aybag=7 order by ay limit 1|1G0.00"
    "insert into cari (csira, ckodu) values (5, 'K5')|select tborc + talacak from crliste where csira=5|0.00"
)
for c in "${company_cases[@]}"; do
    IFS='|' read -r stmt probe want <<<"$c"
    check "company: $stmt" bash -c '"$1" psql "$2" ABC_2026 -qc "$3" && [ "$("$1" psql "$2" ABC_2026 -Atc "$4")" = "$5" ]' x "$station" "$dir" "$stmt" "$probe" "$want"
done

# ---------------------------------------------------------------- backup
backup=$dir/yedek/ABC_2026_2026_3_7.bak
check "yedekle writes a backup through ODBC" isql_run tervansys "{call yedekle('$backup', 'ABC_2026')}"
check "pg_restore reads the backup" bash -c '"$1/pg_restore" --list "$2" | grep -q "TABLE dbo ayakit"' x "$pgbin" "$backup"
# Relative: a slash would make folders of it. The server runs in its data folder.
hostile_path="$dir/yedek/a'b \$(touch canary) \`touch canary\`;touch canary.bak"
check "yedekle of a database whose name needs quoting, to a hostile path" \
    q tervansys "select dbo.yedekle(\$p\$$hostile_path\$p\$, \$d\$$hostile_db\$d\$)"
check "the hostile path is just a file name" test -s "$hostile_path"
check "unknown database refused" refused q tervansys "select dbo.yedekle('$dir/yedek/x.bak', 'nodb''; touch $canary; ''')"
check "line break in the path refused" refused q tervansys "select dbo.yedekle(E'$dir/yedek/x\\n.bak', 'ABC_2026')"
check "failed pg_dump fails the call" refused q tervansys "select dbo.yedekle('/nonexistent/dir/x.bak', 'ABC_2026')"
check "nothing ran but pg_dump" test ! -e "$canary" -a ! -e "$dir/pg/data/canary"

# ---------------------------------------------------------------- the product's server's rules
# Each rule holds on the strict station (the default) and not on a plain one.
check "a plain station" "$station" up "$dir3" --plain
"$station" company "$dir3" ABC_2026 >/dev/null
rule() { # rule NAME DATABASE SQL EXPECTED: the answer on each station
    local name=$1 database=$2 sql=$3 want=$4 got
    check "strict: $name" expect "$database" "$sql" "$want"
    got=$("$station" psql "$dir3" "$database" -At -c "$sql" 2>&1)
    check "plain differs: $name" test "$got" != "$want"
}
rule "Turkish case-insensitive text ('g' = 'G', I = ı, İ = i, I <> i)" tervansys \
    "INSERT INTO firmalar (firma, tarih) VALUES ('gıİ_rule', 2026);
     SELECT count(*) FROM firmalar WHERE firma = 'GIi_RULE' AND firma <> 'GiI_RULE';
     DELETE FROM firmalar WHERE firma = 'gıİ_rule'" 1
rule "the same in a company" ABC_2026 \
    "INSERT INTO cari (csira, ckodu, cunvan) VALUES (990, 'ığ', 'Şiş');
     SELECT count(*) FROM cari WHERE ckodu = 'IĞ' AND cunvan = 'şİŞ'; DELETE FROM cari WHERE csira = 990" 1
rule "the same in pumpdata" pumpdata \
    "INSERT INTO ad_Cari (ckodu, cunvan) VALUES ('ığ_rule', 'Şiş');
     SELECT count(*) FROM ad_Cari WHERE ckodu = 'IĞ_RULE' AND cunvan = 'şİŞ'; DELETE FROM ad_Cari WHERE ckodu = 'ığ_rule'" 1
rule "code page 1254: a character outside it is stored as '?'" tervansys \
    "INSERT INTO backups (dosya) VALUES ('C:\\y\\中€ğ.bak') RETURNING dosya" 'C:\y\?€ğ.bak'
identity_insert="INSERT INTO backups (sira, dosya) VALUES (777, 'x')"
check "strict: IDENTITY refuses an explicit value" refused q tervansys "$identity_insert"
check "plain differs: IDENTITY refuses an explicit value" "$station" psql "$dir3" tervansys -c "$identity_insert"
rule "varchar ignores trailing blanks in comparisons" tervansys \
    "INSERT INTO ftpparam (sunucu) VALUES ('ftp.ab');
     SELECT count(*) FROM ftpparam WHERE sunucu = 'ftp.ab  ';
     DELETE FROM ftpparam WHERE sunucu = 'ftp.ab'" 1
rule "len does not count trailing blanks" tervansys "SELECT len('AB  ')" 2
rule "datetime keeps 1/300 s: .999 is the next second, .998 is .997" tervansys \
    "INSERT INTO ftpbilgi (gidentrh, gelentrh) VALUES ('2026-03-07 10:00:00.999', '2026-03-07 10:00:00.998')
     RETURNING gidentrh || ' ' || gelentrh" '2026-03-07 10:00:01 2026-03-07 10:00:00.997'
check "down the plain station" "$station" down "$dir3"

# ---------------------------------------------------------------- down
check "down" "$station" down "$dir"
check "server stopped" refused "$pgbin/pg_isready" -q -h 127.0.0.1 -p "$PGPORT"

printf '%d passed, %d failed\n' "$passed" "$failed"
[ "$failed" -eq 0 ]
