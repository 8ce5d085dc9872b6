-- The pump automation's database pumpdata: only the tables and columns the assistant relies on,
-- for a copy of a station on SQL Server. Run in an empty database:
--   CREATE DATABASE pumpdata COLLATE Turkish_CI_AS;
--   sqlcmd -d pumpdata -i pumpdata.sql
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO

CREATE TABLE dbo.ad_Cari (
    ID                 int IDENTITY(1,1) PRIMARY KEY,
    vmid               int,
    ctip               char(1) COLLATE Turkish_CI_AS,
    cdurum             int DEFAULT 0,
    cacilistarihi      datetime,
    ckodu              char(20) COLLATE Turkish_CI_AS,
    cunvan             varchar(100) COLLATE Turkish_CI_AS,
    cismi              varchar(50) COLLATE Turkish_CI_AS,
    ccinsi             int DEFAULT 0,
    cadres1            varchar(100) COLLATE Turkish_CI_AS,
    cadres2            varchar(100) COLLATE Turkish_CI_AS,
    cadres3            varchar(100) COLLATE Turkish_CI_AS,
    cvergino           varchar(20) COLLATE Turkish_CI_AS,
    cvergidaire        varchar(50) COLLATE Turkish_CI_AS,
    ctel1              varchar(20) COLLATE Turkish_CI_AS,
    ctel2              varchar(20) COLLATE Turkish_CI_AS,
    cfax               varchar(20) COLLATE Turkish_CI_AS,
    cnot               varchar(250) COLLATE Turkish_CI_AS,
    cdbborc            decimal(18,2) DEFAULT 0,
    cdbalacak          decimal(18,2) DEFAULT 0,
    csontarih          datetime,
    ckreditavan        decimal(18,2) DEFAULT 0,
    cardid             varchar(50) COLLATE Turkish_CI_AS,
    cpcinsiyet         char(1) COLLATE Turkish_CI_AS,
    cpsicilno          varchar(20) COLLATE Turkish_CI_AS,
    cpgiristarihi      datetime,
    cpcikistarihi      datetime,
    cpnetmaas          decimal(18,2) DEFAULT 0,
    cpserino           varchar(20) COLLATE Turkish_CI_AS,
    cpsirano           varchar(20) COLLATE Turkish_CI_AS,
    cpil               varchar(30) COLLATE Turkish_CI_AS,
    cpilce             varchar(30) COLLATE Turkish_CI_AS,
    cpmahalle          varchar(50) COLLATE Turkish_CI_AS,
    cpkoy              varchar(50) COLLATE Turkish_CI_AS,
    cpciltno           varchar(20) COLLATE Turkish_CI_AS,
    cpailesirano       varchar(20) COLLATE Turkish_CI_AS,
    crisktavan         decimal(18,2) DEFAULT 0,
    cvalor             int DEFAULT 0,
    csontahsilattarihi datetime,
    cpksirano          varchar(20) COLLATE Turkish_CI_AS,
    cpdogumtarihi      datetime,
    cpmedenihal        varchar(20) COLLATE Turkish_CI_AS,
    cpverildigiyer     varchar(50) COLLATE Turkish_CI_AS,
    cpverilisnedeni    varchar(50) COLLATE Turkish_CI_AS,
    cpverilistarihi    datetime,
    cpkayitno          varchar(20) COLLATE Turkish_CI_AS,
    chSatilan          decimal(18,2) DEFAULT 0,
    chbakiye           decimal(18,2) DEFAULT 0
);
-- The credit push finds its accounts by vmid.
CREATE INDEX ad_cari_vmid ON dbo.ad_Cari (vmid);

GO

CREATE TABLE dbo.ad_Transec (
    ID               int IDENTITY(1,1) PRIMARY KEY,
    CpuRecID         int,
    CariTip          char(1) COLLATE Turkish_CI_AS,
    CariID           int,
    AracID           int,
    AracCalismaSekli int,
    Tarih            datetime,
    Saat             char(8) COLLATE Turkish_CI_AS,
    VardiyaNo        int,
    TankNo           int,
    Pompa            int,
    VmPompaNo        int,
    Tabanca          int,
    Urun             varchar(50) COLLATE Turkish_CI_AS,
    BirimFiyat       decimal(18,4) DEFAULT 0,
    Litre            decimal(18,2) DEFAULT 0,
    Tutar            decimal(18,2) DEFAULT 0,
    Km               int,
    Sayac            decimal(18,2),
    TotalKm          int,
    DagiticiNo       int,
    MusteriNo        int,
    Plaka            varchar(20) COLLATE Turkish_CI_AS,
    RfTagType        int,
    Rfid             varchar(50) COLLATE Turkish_CI_AS,
    Aciklama         varchar(250) COLLATE Turkish_CI_AS,
    KayitZamani      datetime,
    Transfer         bit DEFAULT 0,
    KalanLimit       decimal(18,2),
    OdemeSekli       int,
    YazarKasaFisNo   varchar(20) COLLATE Turkish_CI_AS
);
CREATE INDEX ad_transec_tarih ON dbo.ad_Transec (Tarih, VardiyaNo);
GO
