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
SELECT regexp_replace(value,
    '[^\u0001-\u007f€‚ƒ„…†‡ˆ‰Š‹Œ‘’“”•–—˜™š›œŸ\u00a0-\u00cfĞ\u00d1-\u00dcİŞ\u00df-\u00efğ\u00f1-\u00fcışÿ]', '?', 'g')
$fn$;

-- A row as the server stores it; the arguments name the columns, 't:' datetime, 's:' text.
CREATE FUNCTION dbo.strict_row() RETURNS trigger
    LANGUAGE plpgsql
AS $fn$
DECLARE
    rec jsonb := to_jsonb(NEW);
    arg text;
    name text;
    v text;
BEGIN
    FOREACH arg IN ARRAY TG_ARGV LOOP
        name := substr(arg, 3);
        v := rec ->> name;
        CONTINUE WHEN v IS NULL;
        IF left(arg, 1) = 't' THEN
            rec := jsonb_set(rec, ARRAY[name], to_jsonb(dbo.datetime_round(v::timestamp)));
        ELSIF v !~ '^[\u0001-\u007f]*$' THEN
            rec := jsonb_set(rec, ARRAY[name], to_jsonb(dbo.cp1254(v)));
        END IF;
    END LOOP;
    NEW := jsonb_populate_record(NEW, rec);
    RETURN NEW;
END
$fn$;

-- Each table made in dbo: its text columns in the collation, its identity columns always
-- numbered by the server, and the row trigger on its datetime and text columns.
CREATE FUNCTION dbo.strict_table() RETURNS event_trigger
    LANGUAGE plpgsql
AS $fn$
DECLARE
    obj record;
    c record;
    args text[];
BEGIN
    FOR obj IN SELECT * FROM pg_event_trigger_ddl_commands()
                WHERE command_tag = 'CREATE TABLE' AND object_type = 'table' AND schema_name = 'dbo' LOOP
        args := '{}';
        FOR c IN SELECT a.attname, a.atttypid, a.attidentity, format_type(a.atttypid, a.atttypmod) AS typ
                   FROM pg_attribute a
                  WHERE a.attrelid = obj.objid AND a.attnum > 0 AND NOT a.attisdropped
                  ORDER BY a.attnum LOOP
            IF c.atttypid IN ('pg_catalog.varchar'::regtype, 'pg_catalog.bpchar'::regtype) THEN
                EXECUTE format('ALTER TABLE %s ALTER COLUMN %I TYPE %s COLLATE dbo.turkish_ci_as',
                               obj.objid::regclass, c.attname, c.typ);
                args := args || ('s:' || c.attname);
            ELSIF c.atttypid = 'pg_catalog.timestamp'::regtype THEN
                args := args || ('t:' || c.attname);
            END IF;
            IF c.attidentity = 'd' THEN
                EXECUTE format('ALTER TABLE %s ALTER COLUMN %I SET GENERATED ALWAYS', obj.objid::regclass, c.attname);
            END IF;
        END LOOP;
        IF cardinality(args) > 0 THEN
            EXECUTE format('CREATE TRIGGER strict_row BEFORE INSERT OR UPDATE ON %s '
                           'FOR EACH ROW EXECUTE FUNCTION dbo.strict_row(%s)',
                           obj.objid::regclass, (SELECT string_agg(quote_literal(x), ', ') FROM unnest(args) x));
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
