/*
 * Puts a PL/pgSQL function in front of the backup procedure by renaming the real one and taking
 * over its name and arguments, so callers reach the wrapper unchanged. Tests insert rows into
 * `fault`, run a backup, then read `seen` and the call count.
 */
#include "tests/support/backupwrap.h"

void wrapBackupProcedure(Station& s) {
    // yedekle_real exists once the wrap is done; a second run would fail on renaming to a taken
    // name.
    if (s.psql("tervansys", "SELECT count(*) FROM pg_proc WHERE proname = 'yedekle_real'") != "0") return;
    // A rollback undoes the insert into `seen` but not nextval. For 'squeeze' and 'leave', the
    // argument '/d|5000' with 1000000 bytes free gives a filler of 995000. The closing `true` in
    // 'fill' hides head's failure on the full disk, so that step does not fail the backup call.
    s.psql("tervansys", R"sql(
ALTER FUNCTION yedekle(text, text) RENAME TO yedekle_real;
CREATE TABLE seen (db text, online boolean, path text, at timestamp DEFAULT clock_timestamp());
CREATE TABLE fault (db text, kind text, arg text);
CREATE SEQUENCE calls;
CREATE FUNCTION yedekle(path text, database text) RETURNS void LANGUAGE plpgsql AS $$
DECLARE f record;
BEGIN
    PERFORM nextval('calls');
    INSERT INTO seen (db, online, path) SELECT database, online, path FROM asistan;
    FOR f IN SELECT * FROM fault WHERE kind = 'sleep' AND (db = database OR db = '*') LOOP
        PERFORM pg_sleep(f.arg::float);
    END LOOP;
    FOR f IN SELECT * FROM fault WHERE kind = 'squeeze' AND (db = database OR db = '*') LOOP
        EXECUTE format('COPY (SELECT 1) TO PROGRAM %L',
                       'd=' || dbo.shell_quote(split_part(f.arg, '|', 1)) || '; mkdir -p "$d/ballast"; '
                       || 'head -c $(( $(df --output=avail -B1 "$d" | tail -1) - '
                       || split_part(f.arg, '|', 2)::bigint || ' )) /dev/zero > "$d/ballast/filler"');
    END LOOP;
    PERFORM yedekle_real(path, database);
    FOR f IN SELECT * FROM fault WHERE kind = 'grow' AND (db = database OR db = '*') LOOP
        EXECUTE format('COPY (SELECT 1) TO PROGRAM %L',
                       'head -c ' || (f.arg::bigint * 1000000) || ' /dev/urandom >> ' || dbo.shell_quote(path));
    END LOOP;
    FOR f IN SELECT * FROM fault WHERE kind = 'leave' AND (db = database OR db = '*') LOOP
        EXECUTE format('COPY (SELECT 1) TO PROGRAM %L',
                       'd=' || dbo.shell_quote(split_part(f.arg, '|', 1)) || '; mkdir -p "$d/ballast"; '
                       || 'head -c $(( $(df --output=avail -B1 "$d" | tail -1) - '
                       || split_part(f.arg, '|', 2)::bigint || ' )) /dev/zero > "$d/ballast/filler"');
    END LOOP;
    FOR f IN SELECT * FROM fault WHERE kind = 'fill' AND (db = database OR db = '*') LOOP
        EXECUTE format('COPY (SELECT 1) TO PROGRAM %L',
                       'head -c 100000000 /dev/zero > ' || dbo.shell_quote(f.arg || '/filler') || ' 2>/dev/null; true');
    END LOOP;
END $$;
)sql");
}

void resetBackupWrap(Station& s) {
    s.psql("tervansys", "DELETE FROM seen; DELETE FROM fault; ALTER SEQUENCE calls RESTART");
}

// last_value is 1 both after a restart and after the first call; is_called tells them apart,
// giving 0 and 1.
int backupCalls(Station& s) {
    return s.psql("tervansys", "SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM calls").toInt();
}
