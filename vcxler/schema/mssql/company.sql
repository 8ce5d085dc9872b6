-- The movement summaries and last-price functions of a company database, for an installation
-- that lacks them. Run in the company database (sqlcmd -d ABC_2026 -i company.sql).
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO

-- ---------------------------------------------------------------- movement summaries
-- One row per item, tank or depot, month and direction.
CREATE OR ALTER VIEW dbo.astkguncel AS
SELECT aybag, tankno, MONTH(tarih) AS ay, tipi,
       CAST(SUM(miktar) AS decimal(18,2)) AS tmiktar, CAST(SUM(tutar) AS decimal(18,2)) AS tgrdeg
  FROM dbo.ahareket
 GROUP BY aybag, tankno, MONTH(tarih), tipi;
GO

CREATE OR ALTER VIEW dbo.ystkguncel AS
SELECT aybag, tankno, MONTH(tarih) AS ay, tipi,
       CAST(SUM(miktar) AS decimal(18,2)) AS tmiktar, CAST(SUM(tutar) AS decimal(18,2)) AS tgrdeg
  FROM dbo.yhareket
 GROUP BY aybag, tankno, MONTH(tarih), tipi;
GO

CREATE OR ALTER VIEW dbo.stkguncel AS
SELECT aybag, tankno, MONTH(tarih) AS ay, tipi,
       CAST(SUM(miktar) AS decimal(18,2)) AS tmiktar, CAST(SUM(tutar) AS decimal(18,2)) AS tgrdeg
  FROM dbo.ehareket
 GROUP BY aybag, tankno, MONTH(tarih), tipi;
GO

CREATE OR ALTER VIEW dbo.stkgcafisi AS
SELECT cbag, tipi, CAST(SUM(tutar) AS decimal(18,2)) AS tptutar, CAST(SUM(ktutar) AS decimal(18,2)) AS tpktutar
  FROM dbo.cafisi
 GROUP BY cbag, tipi;
GO

CREATE OR ALTER VIEW dbo.stkghareket AS
SELECT bag, MONTH(tarih) AS ay, borcmu, icinsi, ackapa, CAST(SUM(tutar) AS decimal(18,2)) AS toptutar
  FROM dbo.chareket
 GROUP BY bag, MONTH(tarih), borcmu, icinsi, ackapa;
GO

-- An account without a carihesap row has no totals yet: 0, as the credit push adds them up.
CREATE OR ALTER VIEW dbo.crliste AS
SELECT c.csira, c.ckodu, c.cunvan, c.ccinsi, c.dbborc, c.dbalacak,
       CAST(ISNULL(h.tborc, 0) AS decimal(18,2)) AS tborc, CAST(ISNULL(h.talacak, 0) AS decimal(18,2)) AS talacak
  FROM dbo.cari c
  LEFT JOIN dbo.carihesap h ON h.crbag = c.csira;
GO

-- The shifts live in the installation's own shift table; vardiya where it has that name.
IF OBJECT_ID(N'dbo.vardiya', N'U') IS NOT NULL
    EXEC sys.sp_executesql N'CREATE OR ALTER VIEW dbo.v_liste AS SELECT v_tarihi, v_no, tp, logd FROM dbo.vardiya;';
GO

-- ---------------------------------------------------------------- last prices
-- The most recent (fiyat, tarih) of the item's movements in one direction. Only the first row is
-- read, and SQL Server keeps no order for a function's rows, so each returns that one row.
CREATE OR ALTER FUNCTION dbo.astksongirenler(@item int) RETURNS TABLE AS RETURN
SELECT TOP (1) fiyat, tarih FROM dbo.ahareket
 WHERE aybag = @item AND tarih IS NOT NULL AND LTRIM(RTRIM(tipi)) = 'G'
 ORDER BY tarih DESC;
GO

CREATE OR ALTER FUNCTION dbo.astksoncikanlar(@item int) RETURNS TABLE AS RETURN
SELECT TOP (1) fiyat, tarih FROM dbo.ahareket
 WHERE aybag = @item AND tarih IS NOT NULL AND ISNULL(LTRIM(RTRIM(tipi)), '') <> 'G'
 ORDER BY tarih DESC;
GO

CREATE OR ALTER FUNCTION dbo.ystksongirenler(@item int) RETURNS TABLE AS RETURN
SELECT TOP (1) fiyat, tarih FROM dbo.yhareket
 WHERE aybag = @item AND tarih IS NOT NULL AND LTRIM(RTRIM(tipi)) = 'G'
 ORDER BY tarih DESC;
GO

CREATE OR ALTER FUNCTION dbo.ystksoncikanlar(@item int) RETURNS TABLE AS RETURN
SELECT TOP (1) fiyat, tarih FROM dbo.yhareket
 WHERE aybag = @item AND tarih IS NOT NULL AND ISNULL(LTRIM(RTRIM(tipi)), '') <> 'G'
 ORDER BY tarih DESC;
GO

CREATE OR ALTER FUNCTION dbo.stksongirenler(@item int) RETURNS TABLE AS RETURN
SELECT TOP (1) fiyat, tarih FROM dbo.ehareket
 WHERE aybag = @item AND tarih IS NOT NULL AND LTRIM(RTRIM(tipi)) = 'G'
 ORDER BY tarih DESC;
GO

CREATE OR ALTER FUNCTION dbo.stksoncikanlar(@item int) RETURNS TABLE AS RETURN
SELECT TOP (1) fiyat, tarih FROM dbo.ehareket
 WHERE aybag = @item AND tarih IS NOT NULL AND ISNULL(LTRIM(RTRIM(tipi)), '') <> 'G'
 ORDER BY tarih DESC;
GO
