-- The server catalogue as the product reads it from SQL Server's master database.
CREATE SCHEMA IF NOT EXISTS sys;

-- The data folder's change time stands in for the creation date, which PostgreSQL does not keep.
CREATE VIEW sys.databases AS
SELECT d.datname::varchar(128) AS name,
       d.oid::integer AS database_id,
       coalesce((pg_catalog.pg_stat_file('base/' || d.oid, true)).modification::timestamp(3),
                localtimestamp(3)) AS create_date,
       0::smallint AS state,
       'ONLINE'::varchar(60) AS state_desc
  FROM pg_catalog.pg_database d
 WHERE d.datallowconn;

CREATE VIEW dbo.sysdatabases AS
SELECT name, database_id::smallint AS dbid, create_date AS crdate
  FROM sys.databases;
