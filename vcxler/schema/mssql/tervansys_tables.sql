-- The tables of the product's system database tervansys, for a copy of a station on SQL Server.
-- Run in an empty database made with the product's collation, then tervansys.sql:
--   CREATE DATABASE tervansys COLLATE Turkish_CI_AS;
--   sqlcmd -d tervansys -i tervansys_tables.sql -i tervansys.sql
-- Text columns are Turkish_CI_AS (varchar in code page 1254, case-insensitive), bit for truth
-- values, datetime for times, IDENTITY for the numbers the server gives.
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO

-- The settings row; the adapter class vizedar reads it.
CREATE TABLE dbo.asistan (
    duzenleme   int NOT NULL DEFAULT 0,
    d_gunayyil  char(1) COLLATE Turkish_CI_AS NOT NULL DEFAULT 'G',
    d_saat      char(8) COLLATE Turkish_CI_AS NOT NULL DEFAULT '00:00:00',
    d_gun1 int NOT NULL DEFAULT 0,
    d_gun2 int NOT NULL DEFAULT 0,
    d_gun3 int NOT NULL DEFAULT 0,
    d_gun4 int NOT NULL DEFAULT 0,
    d_gun5 int NOT NULL DEFAULT 0,
    d_gun6 int NOT NULL DEFAULT 0,
    d_gun7 int NOT NULL DEFAULT 0,
    d_ayingunu  int NOT NULL DEFAULT 1,
    yedekleme   int NOT NULL DEFAULT 0,
    y_gunayyil  char(1) COLLATE Turkish_CI_AS NOT NULL DEFAULT 'G',
    y_saat      char(8) COLLATE Turkish_CI_AS NOT NULL DEFAULT '00:00:00',
    y_gun1 int NOT NULL DEFAULT 0,
    y_gun2 int NOT NULL DEFAULT 0,
    y_gun3 int NOT NULL DEFAULT 0,
    y_gun4 int NOT NULL DEFAULT 0,
    y_gun5 int NOT NULL DEFAULT 0,
    y_gun6 int NOT NULL DEFAULT 0,
    y_gun7 int NOT NULL DEFAULT 0,
    y_ayingunu  int NOT NULL DEFAULT 1,
    dosyala     char(5) COLLATE Turkish_CI_AS NOT NULL DEFAULT '00:00',
    dguncelle   int NOT NULL DEFAULT 0,
    dg_gunayyil char(1) COLLATE Turkish_CI_AS NOT NULL DEFAULT 'G',
    dg_saat     char(8) COLLATE Turkish_CI_AS NOT NULL DEFAULT '00:00:00',
    dg_gun1 int NOT NULL DEFAULT 0,
    dg_gun2 int NOT NULL DEFAULT 0,
    dg_gun3 int NOT NULL DEFAULT 0,
    dg_gun4 int NOT NULL DEFAULT 0,
    dg_gun5 int NOT NULL DEFAULT 0,
    dg_gun6 int NOT NULL DEFAULT 0,
    dg_gun7 int NOT NULL DEFAULT 0,
    dg_ayingunu int NOT NULL DEFAULT 1,
    firma       char(50) COLLATE Turkish_CI_AS NOT NULL DEFAULT '',
    online      bit NOT NULL DEFAULT 0,
    yol         varchar(250) COLLATE Turkish_CI_AS NOT NULL DEFAULT '',
    kredibakiye int NOT NULL DEFAULT 0
);

GO

CREATE TABLE dbo.backups (
    sira   int IDENTITY(1,1) PRIMARY KEY,
    tarih  datetime,
    dosya  varchar(250) COLLATE Turkish_CI_AS,
    db     varchar(128) COLLATE Turkish_CI_AS,
    device varchar(100) COLLATE Turkish_CI_AS,
    dogrulandi smallint,
    sayimlar varchar(2000) COLLATE Turkish_CI_AS
);

GO

-- kredibakiye is missing in older installations; the station drops it on request.
CREATE TABLE dbo.firmalar (
    firmano     int,
    firma       char(50) COLLATE Turkish_CI_AS NOT NULL,
    versiyon    varchar(20) COLLATE Turkish_CI_AS,
    tarih       int NOT NULL,
    yedek       bit NOT NULL DEFAULT 0,
    kredibakiye bit NOT NULL DEFAULT 0
);

GO

CREATE TABLE dbo.kullanici (
    kulno   int,
    kulismi char(30) COLLATE Turkish_CI_AS,
    girtar  datetime,
    girsaat char(8) COLLATE Turkish_CI_AS,
    ciktar  datetime,
    ciksaat char(8) COLLATE Turkish_CI_AS,
    kuldrm  int DEFAULT 0,
    kulnet  varchar(50) COLLATE Turkish_CI_AS,
    ksira   int,
    sifre   varchar(50) COLLATE Turkish_CI_AS
);

GO

CREATE TABLE dbo.ftpbilgi (
    sira     int IDENTITY(1,1) PRIMARY KEY,
    firma    char(50) COLLATE Turkish_CI_AS,
    gidentrh datetime,
    gidendsy varchar(100) COLLATE Turkish_CI_AS,
    gelentrh datetime,
    gelendsy varchar(100) COLLATE Turkish_CI_AS,
    drm      bit NOT NULL DEFAULT 0
);

GO

CREATE TABLE dbo.ftpicerik (
    firma    char(50) COLLATE Turkish_CI_AS,
    dosyaadi char(100) COLLATE Turkish_CI_AS,
    icerik   varchar(4000) COLLATE Turkish_CI_AS,
    sno      int,
    drm      bit NOT NULL DEFAULT 0,
    tarih    datetime
);

GO

CREATE TABLE dbo.ftpparam (
    otomatikkod int DEFAULT 0,
    sunucu      varchar(100) COLLATE Turkish_CI_AS,
    kullanici   varchar(50) COLLATE Turkish_CI_AS,
    sifre       varchar(50) COLLATE Turkish_CI_AS,
    import      varchar(250) COLLATE Turkish_CI_AS,
    export      varchar(250) COLLATE Turkish_CI_AS,
    exbastime   char(8) COLLATE Turkish_CI_AS,
    exbittime   char(8) COLLATE Turkish_CI_AS,
    experyod    int DEFAULT 0,
    imbastime   char(8) COLLATE Turkish_CI_AS,
    imbittime   char(8) COLLATE Turkish_CI_AS,
    imperyod    int DEFAULT 0,
    hedefyolu   varchar(250) COLLATE Turkish_CI_AS,
    dosyayap    bit NOT NULL DEFAULT 0
);
GO
