-- The backup procedure of the system database tervansys, for an installation that lacks it.
-- Run in tervansys (sqlcmd -d tervansys -i tervansys.sql).
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO

-- yedekle(path, database): a full backup of the database, written by the server to the path,
-- replacing a file of the same name, with page checksums so that RESTORE VERIFYONLY ... WITH
-- CHECKSUM can check it afterwards. BACKUP takes both as variables, so no statement text is
-- built from them and neither can reach anything but that one backup.
CREATE OR ALTER PROCEDURE dbo.yedekle
    @path     nvarchar(260),
    @database sysname
AS
BEGIN
    SET NOCOUNT ON;
    IF @path IS NULL OR LEN(@path) = 0
    BEGIN
        RAISERROR(N'yedekle: no backup path given', 16, 1);
        RETURN 1;
    END;
    IF DB_ID(@database) IS NULL
    BEGIN
        RAISERROR(N'yedekle: database %s does not exist', 16, 1, @database);
        RETURN 1;
    END;

    DECLARE @label nvarchar(128) = LEFT(@database + N' full backup', 128);
    BACKUP DATABASE @database TO DISK = @path WITH INIT, SKIP, NOFORMAT, CHECKSUM, NAME = @label;
END;
GO

-- Whether the assistant verified a backup file after archiving it: 1 verified, 0 failed, NULL not
-- checked (rows from before the column, or verification switched off).
IF COL_LENGTH(N'dbo.backups', N'dogrulandi') IS NULL
    ALTER TABLE dbo.backups ADD dogrulandi smallint NULL;
GO

-- Rows of the company's main tables when the backup was made ("ayakit=12;cari=40;..."), for the
-- restore test to compare with; NULL when not noted.
IF COL_LENGTH(N'dbo.backups', N'sayimlar') IS NULL
    ALTER TABLE dbo.backups ADD sayimlar nvarchar(2000) NULL;
GO
