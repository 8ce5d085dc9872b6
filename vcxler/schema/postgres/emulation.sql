-- What the product's T-SQL statements take for granted on SQL Server, made true in PostgreSQL.
-- Loaded into template1 before any database is created, so every database carries it.
--
--   * bit columns are boolean; SQL Server lets 1, 0 and 'False' stand for them:
--       'False' / 'True' / '1' / '0' literals  -> boolean input accepts them as they are
--       set drm=1, values (..., 0)             -> int4 -> boolean made an assignment cast
--       where drm=1, where drm<>0              -> = and <> between boolean and integer
--   * char(n) columns ignore trailing blanks in comparison: bpchar already does
--   * isnull(a, b), getdate(): SQL functions
--   * the dbo schema: every database has it, and the login looks there first

-- Superuser only; the station's login is one.
UPDATE pg_catalog.pg_cast
   SET castcontext = 'a'
 WHERE castsource = 'pg_catalog.int4'::regtype
   AND casttarget = 'pg_catalog.bool'::regtype;

CREATE SCHEMA IF NOT EXISTS dbo;

CREATE FUNCTION public.bool_eq_int(boolean, integer) RETURNS boolean
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT $1 = ($2 <> 0)';
CREATE FUNCTION public.bool_ne_int(boolean, integer) RETURNS boolean
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT $1 <> ($2 <> 0)';
CREATE FUNCTION public.int_eq_bool(integer, boolean) RETURNS boolean
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT ($1 <> 0) = $2';
CREATE FUNCTION public.int_ne_bool(integer, boolean) RETURNS boolean
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT ($1 <> 0) <> $2';

CREATE OPERATOR public.= (
    LEFTARG = boolean, RIGHTARG = integer, FUNCTION = public.bool_eq_int,
    COMMUTATOR = OPERATOR(public.=), NEGATOR = OPERATOR(public.<>),
    RESTRICT = eqsel, JOIN = eqjoinsel);
CREATE OPERATOR public.<> (
    LEFTARG = boolean, RIGHTARG = integer, FUNCTION = public.bool_ne_int,
    COMMUTATOR = OPERATOR(public.<>), NEGATOR = OPERATOR(public.=),
    RESTRICT = neqsel, JOIN = neqjoinsel);
CREATE OPERATOR public.= (
    LEFTARG = integer, RIGHTARG = boolean, FUNCTION = public.int_eq_bool,
    COMMUTATOR = OPERATOR(public.=), NEGATOR = OPERATOR(public.<>),
    RESTRICT = eqsel, JOIN = eqjoinsel);
CREATE OPERATOR public.<> (
    LEFTARG = integer, RIGHTARG = boolean, FUNCTION = public.int_ne_bool,
    COMMUTATOR = OPERATOR(public.<>), NEGATOR = OPERATOR(public.=),
    RESTRICT = neqsel, JOIN = neqjoinsel);

-- anycompatible, so isnull(amount, 0) works on a numeric column
CREATE FUNCTION public.isnull(anycompatible, anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT coalesce($1, $2)';

-- datetime keeps milliseconds
CREATE FUNCTION public.getdate() RETURNS timestamp(3)
    LANGUAGE sql STABLE PARALLEL SAFE AS 'SELECT localtimestamp(3)';
