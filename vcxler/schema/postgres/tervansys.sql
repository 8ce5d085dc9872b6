-- The product's system database tervansys: the assistant's settings row, the companies,
-- the backups made, the users, and the integration-file tables; and the backup procedure.
SET search_path = dbo, public;

-- The settings row; the adapter class vizedar reads it.
CREATE TABLE asistan (
    duzenleme   integer NOT NULL DEFAULT 0,
    d_gunayyil  char(1) NOT NULL DEFAULT 'G',
    d_saat      char(8) NOT NULL DEFAULT '00:00:00',
    d_gun1 integer NOT NULL DEFAULT 0, d_gun2 integer NOT NULL DEFAULT 0, d_gun3 integer NOT NULL DEFAULT 0,
    d_gun4 integer NOT NULL DEFAULT 0, d_gun5 integer NOT NULL DEFAULT 0, d_gun6 integer NOT NULL DEFAULT 0,
    d_gun7 integer NOT NULL DEFAULT 0,
    d_ayingunu  integer NOT NULL DEFAULT 1,
    yedekleme   integer NOT NULL DEFAULT 0,
    y_gunayyil  char(1) NOT NULL DEFAULT 'G',
    y_saat      char(8) NOT NULL DEFAULT '00:00:00',
    y_gun1 integer NOT NULL DEFAULT 0, y_gun2 integer NOT NULL DEFAULT 0, y_gun3 integer NOT NULL DEFAULT 0,
    y_gun4 integer NOT NULL DEFAULT 0, y_gun5 integer NOT NULL DEFAULT 0, y_gun6 integer NOT NULL DEFAULT 0,
    y_gun7 integer NOT NULL DEFAULT 0,
    y_ayingunu  integer NOT NULL DEFAULT 1,
    dosyala     char(5) NOT NULL DEFAULT '00:00',
    dguncelle   integer NOT NULL DEFAULT 0,
    dg_gunayyil char(1) NOT NULL DEFAULT 'G',
    dg_saat     char(8) NOT NULL DEFAULT '00:00:00',
    dg_gun1 integer NOT NULL DEFAULT 0, dg_gun2 integer NOT NULL DEFAULT 0, dg_gun3 integer NOT NULL DEFAULT 0,
    dg_gun4 integer NOT NULL DEFAULT 0, dg_gun5 integer NOT NULL DEFAULT 0, dg_gun6 integer NOT NULL DEFAULT 0,
    dg_gun7 integer NOT NULL DEFAULT 0,
    dg_ayingunu integer NOT NULL DEFAULT 1,
    firma       char(50) NOT NULL DEFAULT '',
    online      boolean NOT NULL DEFAULT false,
    yol         varchar(250) NOT NULL DEFAULT '',
    kredibakiye integer NOT NULL DEFAULT 0
);

CREATE TABLE backups (
    tarih  timestamp(3),
    dosya  varchar(250),
    db     varchar(128),
    device varchar(100)
);

-- kredibakiye is missing in older installations; the station drops it on request.
CREATE TABLE firmalar (
    firmano     integer,
    firma       char(50) NOT NULL,
    versiyon    varchar(20),
    tarih       integer NOT NULL,
    yedek       boolean NOT NULL DEFAULT false,
    kredibakiye boolean NOT NULL DEFAULT false
);

CREATE TABLE kullanici (
    kulno   integer,
    kulismi char(30),
    girtar  timestamp(3),
    girsaat char(8),
    ciktar  timestamp(3),
    ciksaat char(8),
    kuldrm  integer DEFAULT 0,
    kulnet  varchar(50),
    ksira   integer,
    sifre   varchar(50)
);

CREATE TABLE ftpbilgi (
    firma    char(50),
    gidentrh timestamp(3),
    gidendsy varchar(100),
    gelentrh timestamp(3),
    gelendsy varchar(100),
    drm      boolean NOT NULL DEFAULT false
);

CREATE TABLE ftpicerik (
    firma    char(50),
    dosyaadi char(100),
    icerik   varchar(4000),
    sno      integer,
    drm      boolean NOT NULL DEFAULT false,
    tarih    timestamp(3)
);

CREATE TABLE ftpparam (
    otomatikkod integer DEFAULT 0,
    sunucu      varchar(100),
    kullanici   varchar(50),
    sifre       varchar(50),
    import      varchar(250),
    export      varchar(250),
    exbastime   char(8),
    exbittime   char(8),
    experyod    integer DEFAULT 0,
    imbastime   char(8),
    imbittime   char(8),
    imperyod    integer DEFAULT 0,
    hedefyolu   varchar(250),
    dosyayap    boolean NOT NULL DEFAULT false
);

-- yedekle(path, database): a backup of the database, written by the server to the path, in
-- pg_dump's custom format (pg_restore reads it). pg_dump runs on the server as the cluster's
-- user through the server's private socket. Both values reach the shell only single-quoted,
-- and the database must exist, so neither can steer the command.
CREATE FUNCTION yedekle(path text, database text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $fn$
DECLARE
    bindir text;
    sock   text;
    cmd    text;
BEGIN
    IF path IS NULL OR path = '' THEN
        RAISE EXCEPTION 'yedekle: no backup path given' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF path ~ '[\r\n]' OR database ~ '[\r\n]' THEN
        RAISE EXCEPTION 'yedekle: line breaks are not allowed in a path or database name'
            USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF database IS NULL OR NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = database) THEN
        RAISE EXCEPTION 'yedekle: database % does not exist', quote_ident(coalesce(database, ''))
            USING ERRCODE = 'invalid_catalog_name';
    END IF;

    -- Neither can be changed by a session: the server's own binaries and its first socket folder.
    SELECT setting INTO bindir FROM pg_config WHERE name = 'BINDIR';
    sock := btrim(split_part(current_setting('unix_socket_directories'), ',', 1));

    -- env -i: nothing of the server's environment (PGSERVICE, PGOPTIONS, ...) reaches pg_dump;
    -- the name goes in PGDATABASE, which libpq never parses as a connection string.
    -- umask: the server's own 077 would keep the file from the program that archives it.
    cmd := 'umask 022 && exec /usr/bin/env -i'
        || ' ' || dbo.shell_quote('PGHOST=' || sock)
        || ' ' || dbo.shell_quote('PGPORT=' || current_setting('port'))
        || ' ' || dbo.shell_quote('PGUSER=' || current_user)
        || ' ' || dbo.shell_quote('PGDATABASE=' || database)
        || ' ' || dbo.shell_quote(bindir || '/pg_dump')
        || ' --format=custom --no-password'
        || ' ' || dbo.shell_quote('--file=' || path);
    -- A pg_dump that exits non-zero makes the COPY, and so the call, fail.
    EXECUTE format('COPY (SELECT 1 WHERE false) TO PROGRAM %L', cmd);
END
$fn$;

CREATE FUNCTION shell_quote(value text) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT
    SET search_path = pg_catalog, pg_temp
AS $fn$ SELECT '''' || replace(value, '''', '''\''''') || '''' $fn$;

REVOKE ALL ON FUNCTION yedekle(text, text) FROM PUBLIC;
