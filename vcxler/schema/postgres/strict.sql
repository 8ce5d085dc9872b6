-- The product's server where PostgreSQL can be made to answer like it (the strict station, the
-- default). Loaded into template1 after emulation.sql, so every database made later carries it;
-- the product's tables take it when they are created in dbo.
--
--   * text columns compare as Turkish_CI_AS: case-insensitive with the Turkish I ('g' = 'G',
--     'I' = 'ı', 'İ' = 'i', 'I' <> 'i'), accents significant: an ICU collation at level 2
--   * varchar holds code page 1254: a character outside it is stored as '?'
--   * datetime keeps 1/300 of a second: .999 becomes the next second, .998 becomes .997
--   * IDENTITY columns refuse explicit values, as with IDENTITY_INSERT OFF
--   * varchar = varchar ignores trailing blanks, as char already does; len() does not count them
SET search_path = dbo, public;

CREATE COLLATION dbo.turkish_ci_as (provider = icu, locale = 'tr-TR-u-ks-level2', deterministic = false);

-- The nearest 1/300 of a second.
CREATE FUNCTION dbo.datetime_round(value timestamp) RETURNS timestamp(3)
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS $fn$ SELECT timestamp 'epoch' + (round(extract(epoch FROM value) * 300) / 300)::float8 * interval '1 second' $fn$;

-- The text as a code page 1254 column keeps it.
CREATE FUNCTION dbo.cp1254(value text) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS $fn$
SELECT regexp_replace(value COLLATE "C",
    '[^\u0001-\u007f€‚ƒ„…†‡ˆ‰Š‹Œ‘’“”•–—˜™š›œŸ\u00a0-\u00cfĞ\u00d1-\u00dcİŞ\u00df-\u00efğ\u00f1-\u00fcışÿ]', '?', 'g')
$fn$;

-- Each table made in dbo: its text columns in the collation, its identity columns always
-- numbered by the server, and a row trigger that stores its datetime and text columns as the
-- product's server would.
CREATE FUNCTION dbo.strict_table() RETURNS event_trigger
    LANGUAGE plpgsql
AS $fn$
DECLARE
    obj record;
    c record;
    cols text[];
    body text;
    fn text;
BEGIN
    FOR obj IN SELECT * FROM pg_event_trigger_ddl_commands()
                WHERE command_tag = 'CREATE TABLE' AND object_type = 'table' AND schema_name = 'dbo' LOOP
        cols := '{}';
        body := '';
        FOR c IN SELECT a.attname, a.atttypid, a.attidentity, format_type(a.atttypid, a.atttypmod) AS typ
                   FROM pg_attribute a
                  WHERE a.attrelid = obj.objid AND a.attnum > 0 AND NOT a.attisdropped
                  ORDER BY a.attnum LOOP
            IF c.atttypid IN ('pg_catalog.varchar'::regtype, 'pg_catalog.bpchar'::regtype) THEN
                EXECUTE format('ALTER TABLE %s ALTER COLUMN %I TYPE %s COLLATE dbo.turkish_ci_as',
                               obj.objid::regclass, c.attname, c.typ);
                cols := cols || c.attname::text;
                body := body || format(E'    IF NEW.%1$I COLLATE "C" !~ \'^[\\u0001-\\u007f]*$\' THEN NEW.%1$I := dbo.cp1254(NEW.%1$I); END IF;\n',
                                       c.attname);
            ELSIF c.atttypid = 'pg_catalog.timestamp'::regtype THEN
                cols := cols || c.attname::text;
                body := body || format(E'    NEW.%1$I := dbo.datetime_round(NEW.%1$I);\n', c.attname);
            END IF;
            IF c.attidentity = 'd' THEN
                EXECUTE format('ALTER TABLE %s ALTER COLUMN %I SET GENERATED ALWAYS', obj.objid::regclass, c.attname);
            END IF;
        END LOOP;
        -- One function per table, its columns written out: a row costs a few expressions. (Not
        -- "UPDATE OF" its columns, which would keep their types from being altered.)
        IF cardinality(cols) > 0 THEN
            fn := format('dbo.%I', left('strict_' || (SELECT relname FROM pg_class WHERE oid = obj.objid), 63));
            EXECUTE format(E'CREATE FUNCTION %s() RETURNS trigger LANGUAGE plpgsql AS $row$\nBEGIN\n%s    RETURN NEW;\nEND\n$row$',
                           fn, body);
            EXECUTE format('CREATE TRIGGER strict_row BEFORE INSERT OR UPDATE ON %s FOR EACH ROW EXECUTE FUNCTION %s()',
                           obj.objid::regclass, fn);
        END IF;
    END LOOP;
END
$fn$;

CREATE EVENT TRIGGER strict_table ON ddl_command_end WHEN TAG IN ('CREATE TABLE')
    EXECUTE FUNCTION dbo.strict_table();

-- varchar compared without its trailing blanks, with char on either side as well (so that a
-- comparison of char and varchar has one best operator).
CREATE FUNCTION dbo.varchar_eq(varchar, varchar) RETURNS boolean
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $fn$ SELECT rtrim($1, ' ') = rtrim($2, ' ') $fn$;
CREATE FUNCTION dbo.varchar_ne(varchar, varchar) RETURNS boolean
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $fn$ SELECT rtrim($1, ' ') <> rtrim($2, ' ') $fn$;
CREATE FUNCTION dbo.varchar_bpchar_eq(varchar, bpchar) RETURNS boolean
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $fn$ SELECT rtrim($1, ' ') = rtrim($2, ' ') $fn$;
CREATE FUNCTION dbo.varchar_bpchar_ne(varchar, bpchar) RETURNS boolean
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $fn$ SELECT rtrim($1, ' ') <> rtrim($2, ' ') $fn$;
CREATE FUNCTION dbo.bpchar_varchar_eq(bpchar, varchar) RETURNS boolean
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $fn$ SELECT rtrim($1, ' ') = rtrim($2, ' ') $fn$;
CREATE FUNCTION dbo.bpchar_varchar_ne(bpchar, varchar) RETURNS boolean
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $fn$ SELECT rtrim($1, ' ') <> rtrim($2, ' ') $fn$;

CREATE OPERATOR dbo.= (LEFTARG = varchar, RIGHTARG = varchar, FUNCTION = dbo.varchar_eq,
    COMMUTATOR = OPERATOR(dbo.=), NEGATOR = OPERATOR(dbo.<>), RESTRICT = eqsel, JOIN = eqjoinsel);
CREATE OPERATOR dbo.<> (LEFTARG = varchar, RIGHTARG = varchar, FUNCTION = dbo.varchar_ne,
    COMMUTATOR = OPERATOR(dbo.<>), NEGATOR = OPERATOR(dbo.=), RESTRICT = neqsel, JOIN = neqjoinsel);
CREATE OPERATOR dbo.= (LEFTARG = varchar, RIGHTARG = bpchar, FUNCTION = dbo.varchar_bpchar_eq,
    COMMUTATOR = OPERATOR(dbo.=), NEGATOR = OPERATOR(dbo.<>), RESTRICT = eqsel, JOIN = eqjoinsel);
CREATE OPERATOR dbo.<> (LEFTARG = varchar, RIGHTARG = bpchar, FUNCTION = dbo.varchar_bpchar_ne,
    COMMUTATOR = OPERATOR(dbo.<>), NEGATOR = OPERATOR(dbo.=), RESTRICT = neqsel, JOIN = neqjoinsel);
CREATE OPERATOR dbo.= (LEFTARG = bpchar, RIGHTARG = varchar, FUNCTION = dbo.bpchar_varchar_eq,
    COMMUTATOR = OPERATOR(dbo.=), NEGATOR = OPERATOR(dbo.<>), RESTRICT = eqsel, JOIN = eqjoinsel);
CREATE OPERATOR dbo.<> (LEFTARG = bpchar, RIGHTARG = varchar, FUNCTION = dbo.bpchar_varchar_ne,
    COMMUTATOR = OPERATOR(dbo.<>), NEGATOR = OPERATOR(dbo.=), RESTRICT = neqsel, JOIN = neqjoinsel);

CREATE FUNCTION dbo.len(text) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $fn$ SELECT length(rtrim($1, ' ')) $fn$;
