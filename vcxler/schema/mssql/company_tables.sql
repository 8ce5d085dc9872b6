-- The tables of one company's database for one year (named firma_yil), for a copy of a station
-- on SQL Server. Run in an empty database made with the product's collation, then company.sql:
--   CREATE DATABASE ABC_2026 COLLATE Turkish_CI_AS;
--   sqlcmd -d ABC_2026 -i company_tables.sql -i company.sql
-- Quantities and amounts decimal(18,2), unit prices and rates decimal(18,4), all defaulting to 0
-- like the product's tables, so the recalculation's "x=x+..." never meets a null.
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO

-- ---------------------------------------------------------------- fuels
CREATE TABLE dbo.ayakit (
    atarih datetime,
    akod char(20) COLLATE Turkish_CI_AS,
    aokod1 char(20) COLLATE Turkish_CI_AS,
    aokod2 char(20) COLLATE Turkish_CI_AS,
    aadi varchar(50) COLLATE Turkish_CI_AS,
    afiyat1 decimal(18,4) DEFAULT 0,
    sfiyat1 decimal(18,4) DEFAULT 0,
    sfiyat2 decimal(18,4) DEFAULT 0,
    sfiyat3 decimal(18,4) DEFAULT 0,
    sfiyat4 decimal(18,4) DEFAULT 0,
    sfiyat5 decimal(18,4) DEFAULT 0,
    averno decimal(5,2) DEFAULT 0,
    sverno decimal(5,2) DEFAULT 0,
    asira int PRIMARY KEY,
    mgiris decimal(18,2) DEFAULT 0,
    mcikis decimal(18,2) DEFAULT 0,
    dbstokdeg decimal(18,2) DEFAULT 0,
    kur int DEFAULT 0,
    hedef decimal(18,2) DEFAULT 0,
    anot varchar(250) COLLATE Turkish_CI_AS,
    logd varchar(100) COLLATE Turkish_CI_AS,
    songirisfyt decimal(18,4) DEFAULT 0,
    songrstrh datetime
);

GO

CREATE TABLE dbo.tank (
    atarih datetime,
    tkod char(20) COLLATE Turkish_CI_AS,
    tadi varchar(50) COLLATE Turkish_CI_AS,
    tnot varchar(250) COLLATE Turkish_CI_AS,
    tsbag int,
    tsira int PRIMARY KEY,
    tankdb decimal(18,2) DEFAULT 0,
    tankg decimal(18,2) DEFAULT 0,
    tankc decimal(18,2) DEFAULT 0,
    logd varchar(100) COLLATE Turkish_CI_AS,
    tsdurum int DEFAULT 0
);

GO

CREATE TABLE dbo.ayakitdonem (
    abag int,
    g1 decimal(18,2) DEFAULT 0,
    g2 decimal(18,2) DEFAULT 0,
    g3 decimal(18,2) DEFAULT 0,
    g4 decimal(18,2) DEFAULT 0,
    g5 decimal(18,2) DEFAULT 0,
    g6 decimal(18,2) DEFAULT 0,
    g7 decimal(18,2) DEFAULT 0,
    g8 decimal(18,2) DEFAULT 0,
    g9 decimal(18,2) DEFAULT 0,
    g10 decimal(18,2) DEFAULT 0,
    g11 decimal(18,2) DEFAULT 0,
    g12 decimal(18,2) DEFAULT 0,
    c1 decimal(18,2) DEFAULT 0,
    c2 decimal(18,2) DEFAULT 0,
    c3 decimal(18,2) DEFAULT 0,
    c4 decimal(18,2) DEFAULT 0,
    c5 decimal(18,2) DEFAULT 0,
    c6 decimal(18,2) DEFAULT 0,
    c7 decimal(18,2) DEFAULT 0,
    c8 decimal(18,2) DEFAULT 0,
    c9 decimal(18,2) DEFAULT 0,
    c10 decimal(18,2) DEFAULT 0,
    c11 decimal(18,2) DEFAULT 0,
    c12 decimal(18,2) DEFAULT 0,
    songrfyt decimal(18,4) DEFAULT 0,
    sonckfyt decimal(18,4) DEFAULT 0,
    songrtrh datetime,
    soncktrh datetime,
    topgiren decimal(18,2) DEFAULT 0,
    topgirendeg decimal(18,2) DEFAULT 0,
    topcikan decimal(18,2) DEFAULT 0,
    topcikandeg decimal(18,2) DEFAULT 0
);
CREATE INDEX ayakitdonem_abag ON dbo.ayakitdonem (abag);

GO

CREATE TABLE dbo.ahareket (
    signature varchar(50) COLLATE Turkish_CI_AS,
    tarih datetime,
    aybag int,
    aykodu char(20) COLLATE Turkish_CI_AS,
    ayadi varchar(50) COLLATE Turkish_CI_AS,
    crbag int,
    tipi char(1) COLLATE Turkish_CI_AS,
    miktar decimal(18,2) DEFAULT 0,
    fiyat decimal(18,4) DEFAULT 0,
    tutar decimal(18,2) DEFAULT 0,
    evrakno varchar(20) COLLATE Turkish_CI_AS,
    aciklama varchar(250) COLLATE Turkish_CI_AS,
    tankno int,
    irscins int DEFAULT 0,
    ianor int DEFAULT 0,
    toplam decimal(18,2) DEFAULT 0,
    iskonto1 decimal(18,2) DEFAULT 0,
    iskonto2 decimal(18,2) DEFAULT 0,
    vergi decimal(18,2) DEFAULT 0,
    iskontot1 decimal(18,2) DEFAULT 0,
    iskontot2 decimal(18,2) DEFAULT 0,
    vergitut decimal(18,2) DEFAULT 0,
    odplan int DEFAULT 0,
    fisgel int DEFAULT 0,
    evrakfat varchar(20) COLLATE Turkish_CI_AS,
    irs varchar(20) COLLATE Turkish_CI_AS,
    kesafet decimal(18,4) DEFAULT 0,
    kilo decimal(18,2) DEFAULT 0,
    kfiyat decimal(18,4) DEFAULT 0,
    vardiyano int DEFAULT 0,
    masraf1 decimal(18,2) DEFAULT 0,
    masraf2 decimal(18,2) DEFAULT 0,
    masraf3 decimal(18,2) DEFAULT 0,
    masraftut1 decimal(18,2) DEFAULT 0,
    masraftut2 decimal(18,2) DEFAULT 0,
    masraftut3 decimal(18,2) DEFAULT 0,
    masver1 decimal(18,2) DEFAULT 0,
    masver2 decimal(18,2) DEFAULT 0,
    masver3 decimal(18,2) DEFAULT 0,
    masvertut1 decimal(18,2) DEFAULT 0,
    masvertut2 decimal(18,2) DEFAULT 0,
    masvertut3 decimal(18,2) DEFAULT 0,
    masraftut decimal(18,2) DEFAULT 0,
    puis int DEFAULT 0,
    yuvarla decimal(18,2) DEFAULT 0,
    sipar varchar(20) COLLATE Turkish_CI_AS,
    girsira int DEFAULT 0,
    odtarih datetime,
    otv decimal(18,2) DEFAULT 0,
    otvtut decimal(18,2) DEFAULT 0,
    perbag int DEFAULT 0,
    logd varchar(100) COLLATE Turkish_CI_AS
);
CREATE INDEX ahareket_aybag ON dbo.ahareket (aybag, tarih);

GO

-- ---------------------------------------------------------------- oils
CREATE TABLE dbo.yag (
    atarih datetime,
    ykodu char(20) COLLATE Turkish_CI_AS,
    yokod1 char(20) COLLATE Turkish_CI_AS,
    yokod2 char(20) COLLATE Turkish_CI_AS,
    yadi varchar(50) COLLATE Turkish_CI_AS,
    afiyat1 decimal(18,4) DEFAULT 0,
    afiyat2 decimal(18,4) DEFAULT 0,
    afiyat3 decimal(18,4) DEFAULT 0,
    sfiyat1 decimal(18,4) DEFAULT 0,
    sfiyat2 decimal(18,4) DEFAULT 0,
    sfiyat3 decimal(18,4) DEFAULT 0,
    averno decimal(5,2) DEFAULT 0,
    sverno decimal(5,2) DEFAULT 0,
    ysira int PRIMARY KEY,
    mgiris decimal(18,2) DEFAULT 0,
    mcikis decimal(18,2) DEFAULT 0,
    dbstok decimal(18,2) DEFAULT 0,
    dbalis decimal(18,4) DEFAULT 0,
    dbsatis decimal(18,4) DEFAULT 0,
    kur int DEFAULT 0,
    hedef decimal(18,2) DEFAULT 0,
    ynot varchar(250) COLLATE Turkish_CI_AS,
    logd varchar(100) COLLATE Turkish_CI_AS
);

GO

CREATE TABLE dbo.yagdonem (
    ybag int,
    g1 decimal(18,2) DEFAULT 0,
    g2 decimal(18,2) DEFAULT 0,
    g3 decimal(18,2) DEFAULT 0,
    g4 decimal(18,2) DEFAULT 0,
    g5 decimal(18,2) DEFAULT 0,
    g6 decimal(18,2) DEFAULT 0,
    g7 decimal(18,2) DEFAULT 0,
    g8 decimal(18,2) DEFAULT 0,
    g9 decimal(18,2) DEFAULT 0,
    g10 decimal(18,2) DEFAULT 0,
    g11 decimal(18,2) DEFAULT 0,
    g12 decimal(18,2) DEFAULT 0,
    c1 decimal(18,2) DEFAULT 0,
    c2 decimal(18,2) DEFAULT 0,
    c3 decimal(18,2) DEFAULT 0,
    c4 decimal(18,2) DEFAULT 0,
    c5 decimal(18,2) DEFAULT 0,
    c6 decimal(18,2) DEFAULT 0,
    c7 decimal(18,2) DEFAULT 0,
    c8 decimal(18,2) DEFAULT 0,
    c9 decimal(18,2) DEFAULT 0,
    c10 decimal(18,2) DEFAULT 0,
    c11 decimal(18,2) DEFAULT 0,
    c12 decimal(18,2) DEFAULT 0,
    songrfyt decimal(18,4) DEFAULT 0,
    sonckfyt decimal(18,4) DEFAULT 0,
    songrtrh datetime,
    soncktrh datetime,
    topgiren decimal(18,2) DEFAULT 0,
    topgirendeg decimal(18,2) DEFAULT 0,
    topcikan decimal(18,2) DEFAULT 0,
    topcikandeg decimal(18,2) DEFAULT 0
);
CREATE INDEX yagdonem_ybag ON dbo.yagdonem (ybag);

GO

-- The recalculation inserts a row naming one quantity and adds to the others later.
CREATE TABLE dbo.yagdepo (
    ybag int,
    dbag int,
    giris  decimal(18,2) NOT NULL DEFAULT 0,
    ckis   decimal(18,2) NOT NULL DEFAULT 0,
    miktar decimal(18,2) NOT NULL DEFAULT 0,
    dnbasi decimal(18,2) NOT NULL DEFAULT 0
);
CREATE INDEX yagdepo_item ON dbo.yagdepo (ybag, dbag);

GO

CREATE TABLE dbo.yhareket (
    signature varchar(50) COLLATE Turkish_CI_AS,
    tarih datetime,
    aybag int,
    aykodu char(20) COLLATE Turkish_CI_AS,
    ayadi varchar(50) COLLATE Turkish_CI_AS,
    barkd varchar(50) COLLATE Turkish_CI_AS,
    crbag int,
    tipi char(1) COLLATE Turkish_CI_AS,
    brm varchar(10) COLLATE Turkish_CI_AS,
    crpn decimal(18,4) DEFAULT 0,
    miktar decimal(18,2) DEFAULT 0,
    fiyat decimal(18,4) DEFAULT 0,
    tutar decimal(18,2) DEFAULT 0,
    evrakno varchar(20) COLLATE Turkish_CI_AS,
    aciklama varchar(250) COLLATE Turkish_CI_AS,
    tankno int,
    irscins int DEFAULT 0,
    ianor int DEFAULT 0,
    toplam decimal(18,2) DEFAULT 0,
    iskonto1 decimal(18,2) DEFAULT 0,
    iskonto2 decimal(18,2) DEFAULT 0,
    vergi decimal(18,2) DEFAULT 0,
    iskontot1 decimal(18,2) DEFAULT 0,
    iskontot2 decimal(18,2) DEFAULT 0,
    vergitut decimal(18,2) DEFAULT 0,
    odplan int DEFAULT 0,
    fisgel int DEFAULT 0,
    evrakfat varchar(20) COLLATE Turkish_CI_AS,
    irs varchar(20) COLLATE Turkish_CI_AS,
    vardiyano int DEFAULT 0,
    masraf1 decimal(18,2) DEFAULT 0,
    masraf2 decimal(18,2) DEFAULT 0,
    masraf3 decimal(18,2) DEFAULT 0,
    masraftut1 decimal(18,2) DEFAULT 0,
    masraftut2 decimal(18,2) DEFAULT 0,
    masraftut3 decimal(18,2) DEFAULT 0,
    masver1 decimal(18,2) DEFAULT 0,
    masver2 decimal(18,2) DEFAULT 0,
    masver3 decimal(18,2) DEFAULT 0,
    masvertut1 decimal(18,2) DEFAULT 0,
    masvertut2 decimal(18,2) DEFAULT 0,
    masvertut3 decimal(18,2) DEFAULT 0,
    masraftut decimal(18,2) DEFAULT 0,
    yuvarla decimal(18,2) DEFAULT 0,
    sipar varchar(20) COLLATE Turkish_CI_AS,
    girsira int DEFAULT 0,
    odtarih datetime,
    otv decimal(18,2) DEFAULT 0,
    otvtut decimal(18,2) DEFAULT 0,
    perbag int DEFAULT 0,
    ktpi int DEFAULT 0,
    logd varchar(100) COLLATE Turkish_CI_AS
);
CREATE INDEX yhareket_aybag ON dbo.yhareket (aybag, tarih);

GO

-- ---------------------------------------------------------------- goods
CREATE TABLE dbo.emtia (
    atarih datetime,
    ekodu char(20) COLLATE Turkish_CI_AS,
    eokod1 char(20) COLLATE Turkish_CI_AS,
    eokod2 char(20) COLLATE Turkish_CI_AS,
    eadi varchar(50) COLLATE Turkish_CI_AS,
    efadi varchar(50) COLLATE Turkish_CI_AS,
    birim1 varchar(10) COLLATE Turkish_CI_AS,
    birim2 varchar(10) COLLATE Turkish_CI_AS,
    birim3 varchar(10) COLLATE Turkish_CI_AS,
    carpan1 decimal(18,4) DEFAULT 0,
    carpan2 decimal(18,4) DEFAULT 0,
    carpan3 decimal(18,4) DEFAULT 0,
    grupbag int DEFAULT 0,
    reyonbag int DEFAULT 0,
    afiyat1 decimal(18,4) DEFAULT 0,
    afiyat2 decimal(18,4) DEFAULT 0,
    afiyat3 decimal(18,4) DEFAULT 0,
    sfiyat1 decimal(18,4) DEFAULT 0,
    sfiyat2 decimal(18,4) DEFAULT 0,
    sfiyat3 decimal(18,4) DEFAULT 0,
    averno decimal(5,2) DEFAULT 0,
    sverno decimal(5,2) DEFAULT 0,
    mcikis decimal(18,2) DEFAULT 0,
    mgiris decimal(18,2) DEFAULT 0,
    dbstok decimal(18,2) DEFAULT 0,
    dbdegeri decimal(18,2) DEFAULT 0,
    dbalis decimal(18,4) DEFAULT 0,
    dbsatis decimal(18,4) DEFAULT 0,
    kur int DEFAULT 0,
    hedef decimal(18,2) DEFAULT 0,
    aeno varchar(20) COLLATE Turkish_CI_AS,
    enot varchar(250) COLLATE Turkish_CI_AS,
    ktipi int DEFAULT 1,
    stakip_bag int DEFAULT 0,
    mml decimal(18,2) DEFAULT 0,
    k int DEFAULT 0,
    logd varchar(100) COLLATE Turkish_CI_AS,
    esira int IDENTITY(1,1) PRIMARY KEY
);

GO

CREATE TABLE dbo.emtiadonem (
    ebag int,
    g1 decimal(18,2) DEFAULT 0,
    g2 decimal(18,2) DEFAULT 0,
    g3 decimal(18,2) DEFAULT 0,
    g4 decimal(18,2) DEFAULT 0,
    g5 decimal(18,2) DEFAULT 0,
    g6 decimal(18,2) DEFAULT 0,
    g7 decimal(18,2) DEFAULT 0,
    g8 decimal(18,2) DEFAULT 0,
    g9 decimal(18,2) DEFAULT 0,
    g10 decimal(18,2) DEFAULT 0,
    g11 decimal(18,2) DEFAULT 0,
    g12 decimal(18,2) DEFAULT 0,
    c1 decimal(18,2) DEFAULT 0,
    c2 decimal(18,2) DEFAULT 0,
    c3 decimal(18,2) DEFAULT 0,
    c4 decimal(18,2) DEFAULT 0,
    c5 decimal(18,2) DEFAULT 0,
    c6 decimal(18,2) DEFAULT 0,
    c7 decimal(18,2) DEFAULT 0,
    c8 decimal(18,2) DEFAULT 0,
    c9 decimal(18,2) DEFAULT 0,
    c10 decimal(18,2) DEFAULT 0,
    c11 decimal(18,2) DEFAULT 0,
    c12 decimal(18,2) DEFAULT 0,
    songrfyt decimal(18,4) DEFAULT 0,
    sonckfyt decimal(18,4) DEFAULT 0,
    songrtrh datetime,
    soncktrh datetime,
    topgiren decimal(18,2) DEFAULT 0,
    topgrdeg decimal(18,2) DEFAULT 0,
    topcikan decimal(18,2) DEFAULT 0,
    topckdeg decimal(18,2) DEFAULT 0
);
CREATE INDEX emtiadonem_ebag ON dbo.emtiadonem (ebag);

GO

CREATE TABLE dbo.emtiadepo (
    ebag int,
    dbag int,
    giris  decimal(18,2) NOT NULL DEFAULT 0,
    ckis   decimal(18,2) NOT NULL DEFAULT 0,
    miktar decimal(18,2) NOT NULL DEFAULT 0,
    dnbasi decimal(18,2) NOT NULL DEFAULT 0
);
CREATE INDEX emtiadepo_item ON dbo.emtiadepo (ebag, dbag);

GO

CREATE TABLE dbo.ehareket (
    signature varchar(50) COLLATE Turkish_CI_AS,
    tarih datetime,
    aybag int,
    aykodu char(20) COLLATE Turkish_CI_AS,
    ayadi varchar(50) COLLATE Turkish_CI_AS,
    barkd varchar(50) COLLATE Turkish_CI_AS,
    crbag int,
    tipi char(1) COLLATE Turkish_CI_AS,
    brm varchar(10) COLLATE Turkish_CI_AS,
    crpn decimal(18,4) DEFAULT 0,
    miktar decimal(18,2) DEFAULT 0,
    fiyat decimal(18,4) DEFAULT 0,
    tutar decimal(18,2) DEFAULT 0,
    evrakno varchar(20) COLLATE Turkish_CI_AS,
    aciklama varchar(250) COLLATE Turkish_CI_AS,
    tankno int,
    irscins int DEFAULT 0,
    ianor int DEFAULT 0,
    toplam decimal(18,2) DEFAULT 0,
    iskonto1 decimal(18,2) DEFAULT 0,
    iskonto2 decimal(18,2) DEFAULT 0,
    vergi decimal(18,2) DEFAULT 0,
    iskontot1 decimal(18,2) DEFAULT 0,
    iskontot2 decimal(18,2) DEFAULT 0,
    vergitut decimal(18,2) DEFAULT 0,
    odplan int DEFAULT 0,
    fisgel int DEFAULT 0,
    evrakfat varchar(20) COLLATE Turkish_CI_AS,
    irs varchar(20) COLLATE Turkish_CI_AS,
    vardiyano int DEFAULT 0,
    masraf1 decimal(18,2) DEFAULT 0,
    masraf2 decimal(18,2) DEFAULT 0,
    masraf3 decimal(18,2) DEFAULT 0,
    masraftut1 decimal(18,2) DEFAULT 0,
    masraftut2 decimal(18,2) DEFAULT 0,
    masraftut3 decimal(18,2) DEFAULT 0,
    masver1 decimal(18,2) DEFAULT 0,
    masver2 decimal(18,2) DEFAULT 0,
    masver3 decimal(18,2) DEFAULT 0,
    masvertut1 decimal(18,2) DEFAULT 0,
    masvertut2 decimal(18,2) DEFAULT 0,
    masvertut3 decimal(18,2) DEFAULT 0,
    masraftut decimal(18,2) DEFAULT 0,
    yuvarla decimal(18,2) DEFAULT 0,
    sipar varchar(20) COLLATE Turkish_CI_AS,
    girsira int DEFAULT 0,
    odtarih datetime,
    otv decimal(18,2) DEFAULT 0,
    otvtut decimal(18,2) DEFAULT 0,
    perbag int DEFAULT 0,
    ktpi int DEFAULT 0,
    logd varchar(100) COLLATE Turkish_CI_AS
);
CREATE INDEX ehareket_aybag ON dbo.ehareket (aybag, tarih);

GO

-- ---------------------------------------------------------------- sheets and transfers of all kinds
-- stoktipi and tur: 'A' fuel, 'Y' oil, 'E' goods
CREATE TABLE dbo.safisi (
    tarih datetime,
    bag int,
    miktar decimal(18,2) DEFAULT 0,
    fiyat decimal(18,4) DEFAULT 0,
    aciklama varchar(250) COLLATE Turkish_CI_AS,
    tutar decimal(18,2) DEFAULT 0,
    evrakno varchar(20) COLLATE Turkish_CI_AS,
    depono int,
    stoktipi char(1) COLLATE Turkish_CI_AS,
    logd varchar(100) COLLATE Turkish_CI_AS
);

GO

-- tip 'G' in, anything else out
CREATE TABLE dbo.sevk (
    evrakno varchar(20) COLLATE Turkish_CI_AS,
    ianorm int DEFAULT 0,
    bag int,
    miktar decimal(18,2) DEFAULT 0,
    fiyat decimal(18,4) DEFAULT 0,
    tutar decimal(18,2) DEFAULT 0,
    aciklama varchar(250) COLLATE Turkish_CI_AS,
    tip char(1) COLLATE Turkish_CI_AS,
    tur char(1) COLLATE Turkish_CI_AS,
    depono int,
    tarih datetime,
    fisgel int DEFAULT 0,
    logd varchar(100) COLLATE Turkish_CI_AS
);

GO

-- ---------------------------------------------------------------- current accounts
CREATE TABLE dbo.cari (
    atarih datetime,
    krbag int DEFAULT 0,
    mkodu varchar(30) COLLATE Turkish_CI_AS,
    ckodu char(20) COLLATE Turkish_CI_AS,
    cokod1 char(20) COLLATE Turkish_CI_AS,
    cokod2 char(20) COLLATE Turkish_CI_AS,
    cgno int DEFAULT 0,
    cunvan varchar(100) COLLATE Turkish_CI_AS,
    cadi varchar(50) COLLATE Turkish_CI_AS,
    ccinsi int DEFAULT 0,
    cadres1 varchar(100) COLLATE Turkish_CI_AS,
    cadres2 varchar(100) COLLATE Turkish_CI_AS,
    cadres3 varchar(100) COLLATE Turkish_CI_AS,
    vergino varchar(20) COLLATE Turkish_CI_AS,
    vergidaire varchar(50) COLLATE Turkish_CI_AS,
    tel1 varchar(20) COLLATE Turkish_CI_AS,
    tel2 varchar(20) COLLATE Turkish_CI_AS,
    faks varchar(20) COLLATE Turkish_CI_AS,
    cdrm int DEFAULT 0,
    sbtgun int DEFAULT 0,
    oplan int DEFAULT 0,
    iskgrup1 int DEFAULT 0,
    iskgrup2 int DEFAULT 0,
    iskgrup3 int DEFAULT 0,
    vdfark int DEFAULT 0,
    kreditb decimal(18,2) DEFAULT 0,
    risktb decimal(18,2) DEFAULT 0,
    fiyatkod int DEFAULT 0,
    cnot varchar(250) COLLATE Turkish_CI_AS,
    rsm varchar(100) COLLATE Turkish_CI_AS,
    kartno varchar(30) COLLATE Turkish_CI_AS,
    mtsno varchar(30) COLLATE Turkish_CI_AS,
    gecsur int DEFAULT 0,
    dbborc decimal(18,2) DEFAULT 0,
    dbalacak decimal(18,2) DEFAULT 0,
    dbakur decimal(18,2) DEFAULT 0,
    dbbkur decimal(18,2) DEFAULT 0,
    dbkurf decimal(18,4) DEFAULT 0,
    csira int PRIMARY KEY,
    logd varchar(100) COLLATE Turkish_CI_AS
);

GO

CREATE TABLE dbo.caridonem (
    crbag int,
    btut1 decimal(18,2) DEFAULT 0,
    btut2 decimal(18,2) DEFAULT 0,
    btut3 decimal(18,2) DEFAULT 0,
    btut4 decimal(18,2) DEFAULT 0,
    btut5 decimal(18,2) DEFAULT 0,
    btut6 decimal(18,2) DEFAULT 0,
    btut7 decimal(18,2) DEFAULT 0,
    btut8 decimal(18,2) DEFAULT 0,
    btut9 decimal(18,2) DEFAULT 0,
    btut10 decimal(18,2) DEFAULT 0,
    btut11 decimal(18,2) DEFAULT 0,
    btut12 decimal(18,2) DEFAULT 0,
    atut1 decimal(18,2) DEFAULT 0,
    atut2 decimal(18,2) DEFAULT 0,
    atut3 decimal(18,2) DEFAULT 0,
    atut4 decimal(18,2) DEFAULT 0,
    atut5 decimal(18,2) DEFAULT 0,
    atut6 decimal(18,2) DEFAULT 0,
    atut7 decimal(18,2) DEFAULT 0,
    atut8 decimal(18,2) DEFAULT 0,
    atut9 decimal(18,2) DEFAULT 0,
    atut10 decimal(18,2) DEFAULT 0,
    atut11 decimal(18,2) DEFAULT 0,
    atut12 decimal(18,2) DEFAULT 0
);
CREATE INDEX caridonem_crbag ON dbo.caridonem (crbag);

GO

CREATE TABLE dbo.carihesap (
    crbag int,
    fatborc decimal(18,2) DEFAULT 0,
    fatalacak decimal(18,2) DEFAULT 0,
    nakborc decimal(18,2) DEFAULT 0,
    nakalacak decimal(18,2) DEFAULT 0,
    cekborc decimal(18,2) DEFAULT 0,
    cekalacak decimal(18,2) DEFAULT 0,
    senborc decimal(18,2) DEFAULT 0,
    senalacak decimal(18,2) DEFAULT 0,
    dekborc decimal(18,2) DEFAULT 0,
    dekalacak decimal(18,2) DEFAULT 0,
    dovizborc decimal(18,2) DEFAULT 0,
    dovizalacak decimal(18,2) DEFAULT 0,
    tborc decimal(18,2) DEFAULT 0,
    talacak decimal(18,2) DEFAULT 0,
    songrtarih datetime,
    soncktarih datetime
);
CREATE INDEX carihesap_crbag ON dbo.carihesap (crbag);

GO

-- icinsi: document kind (D, S, N, T, C, V); borcmu 'B' debit; ackapa '1' closed
CREATE TABLE dbo.chareket (
    signature varchar(50) COLLATE Turkish_CI_AS,
    bag int,
    tarih datetime,
    carikod char(20) COLLATE Turkish_CI_AS,
    cariunvan varchar(100) COLLATE Turkish_CI_AS,
    plaka varchar(20) COLLATE Turkish_CI_AS,
    evrakno varchar(20) COLLATE Turkish_CI_AS,
    icinsi char(1) COLLATE Turkish_CI_AS,
    borcmu char(1) COLLATE Turkish_CI_AS,
    vade datetime,
    tutar decimal(18,2) DEFAULT 0,
    evrakcinsi varchar(20) COLLATE Turkish_CI_AS,
    aciklama varchar(250) COLLATE Turkish_CI_AS,
    referans varchar(30) COLLATE Turkish_CI_AS,
    ktip int DEFAULT 0,
    kflag int DEFAULT 0,
    fodplan int DEFAULT 0,
    fni int DEFAULT 0,
    kmiktar decimal(18,2) DEFAULT 0,
    ackapa char(1) COLLATE Turkish_CI_AS,
    isktut1 decimal(18,2) DEFAULT 0,
    isktut2 decimal(18,2) DEFAULT 0,
    masrtut1 decimal(18,2) DEFAULT 0,
    verg1 decimal(18,2) DEFAULT 0,
    verg2 decimal(18,2) DEFAULT 0,
    verg3 decimal(18,2) DEFAULT 0,
    verg4 decimal(18,2) DEFAULT 0,
    verg5 decimal(18,2) DEFAULT 0,
    verg6 decimal(18,2) DEFAULT 0,
    verg7 decimal(18,2) DEFAULT 0,
    verg8 decimal(18,2) DEFAULT 0,
    verg9 decimal(18,2) DEFAULT 0,
    verg10 decimal(18,2) DEFAULT 0,
    verg11 decimal(18,2) DEFAULT 0,
    verg12 decimal(18,2) DEFAULT 0,
    verg13 decimal(18,2) DEFAULT 0,
    verg14 decimal(18,2) DEFAULT 0,
    verg15 decimal(18,2) DEFAULT 0,
    vardiyano int DEFAULT 0,
    logd varchar(100) COLLATE Turkish_CI_AS,
    kasabag int DEFAULT 0,
    kurfiyat decimal(18,4) DEFAULT 0,
    ktutar decimal(18,2) DEFAULT 0,
    tahbag int DEFAULT 0,
    fatbag int DEFAULT 0,
    tedbag int DEFAULT 0,
    otvtut decimal(18,2) DEFAULT 0,
    perbag int DEFAULT 0,
    tvktut decimal(18,2) DEFAULT 0,
    acklbg int DEFAULT 0,
    anaevrak varchar(20) COLLATE Turkish_CI_AS
);
CREATE INDEX chareket_bag ON dbo.chareket (bag, tarih);

GO

-- tipi 'B' debit side
CREATE TABLE dbo.cafisi (
    atarih datetime,
    evrakno varchar(20) COLLATE Turkish_CI_AS,
    cbag int,
    tipi char(1) COLLATE Turkish_CI_AS,
    aciklama varchar(250) COLLATE Turkish_CI_AS,
    vade datetime,
    kasabag int DEFAULT 0,
    tutar decimal(18,2) DEFAULT 0,
    kurfiyat decimal(18,4) DEFAULT 0,
    kurbag int DEFAULT 0,
    ktutar decimal(18,2) DEFAULT 0,
    logd varchar(100) COLLATE Turkish_CI_AS
);

GO

CREATE TABLE dbo.ceksen (
    sira int,
    tip char(1) COLLATE Turkish_CI_AS,
    referans varchar(30) COLLATE Turkish_CI_AS,
    borclu varchar(100) COLLATE Turkish_CI_AS,
    aciklama varchar(250) COLLATE Turkish_CI_AS,
    vade datetime,
    pozkod int DEFAULT 0,
    tarih datetime,
    evrakno varchar(20) COLLATE Turkish_CI_AS,
    cbag int,
    tutar decimal(18,2) DEFAULT 0,
    cekno varchar(30) COLLATE Turkish_CI_AS,
    senno varchar(30) COLLATE Turkish_CI_AS,
    banka varchar(50) COLLATE Turkish_CI_AS,
    sube varchar(50) COLLATE Turkish_CI_AS,
    hesapno varchar(30) COLLATE Turkish_CI_AS,
    senadres varchar(250) COLLATE Turkish_CI_AS,
    duztar datetime,
    uspul decimal(18,2) DEFAULT 0,
    eksikpul decimal(18,2) DEFAULT 0,
    kefil varchar(100) COLLATE Turkish_CI_AS,
    vd varchar(50) COLLATE Turkish_CI_AS,
    vno varchar(20) COLLATE Turkish_CI_AS,
    ktutar decimal(18,2) DEFAULT 0,
    kurfiyat decimal(18,4) DEFAULT 0,
    kasabag int DEFAULT 0,
    bankabag int DEFAULT 0,
    logd varchar(100) COLLATE Turkish_CI_AS,
    taksitmi bit DEFAULT 0
);

GO

CREATE TABLE dbo.ceksenhar (
    sira int,
    referans varchar(30) COLLATE Turkish_CI_AS,
    vade datetime,
    pozkod int DEFAULT 0,
    tarih datetime,
    evrakno varchar(20) COLLATE Turkish_CI_AS,
    cbag int,
    tutar decimal(18,2) DEFAULT 0,
    ktutar decimal(18,2) DEFAULT 0,
    kurfiyat decimal(18,4) DEFAULT 0,
    kasabag int DEFAULT 0,
    bankabag int DEFAULT 0,
    logd varchar(100) COLLATE Turkish_CI_AS,
    aktif bit DEFAULT 1,
    tur char(1) COLLATE Turkish_CI_AS
);
CREATE INDEX ceksenhar_cbag ON dbo.ceksenhar (cbag);

GO

-- Open-account sales at the pumps; kredig 1 once the credit push has passed the balance on.
-- Two sales can agree in every column the product shows; the row number tells them apart.
CREATE TABLE dbo.posveresiye (
    sira int IDENTITY(1,1) PRIMARY KEY,
    tarih datetime,
    vardiyano int DEFAULT 0,
    evrakno varchar(20) COLLATE Turkish_CI_AS,
    plaka varchar(20) COLLATE Turkish_CI_AS,
    cari int,
    sturu char(1) COLLATE Turkish_CI_AS,
    miktar decimal(18,2) DEFAULT 0,
    tutar decimal(18,2) DEFAULT 0,
    entegre bit NOT NULL DEFAULT 0,
    kredig int NOT NULL DEFAULT 0
);

GO

CREATE TABLE dbo.Gparam (
    firmaadi varchar(100) COLLATE Turkish_CI_AS,
    calistip int DEFAULT 0,
    otosis char(20) COLLATE Turkish_CI_AS,
    otoyol1 varchar(250) COLLATE Turkish_CI_AS,
    otoyol2 varchar(250) COLLATE Turkish_CI_AS,
    tankyol varchar(250) COLLATE Turkish_CI_AS,
    saysis varchar(20) COLLATE Turkish_CI_AS,
    evraktar datetime,
    kktar datetime,
    ksgtar datetime,
    guncel int DEFAULT 0,
    sifre varchar(50) COLLATE Turkish_CI_AS,
    hbag int DEFAULT 0,
    gkt int DEFAULT 0,
    srvr varchar(100) COLLATE Turkish_CI_AS,
    dbuser varchar(50) COLLATE Turkish_CI_AS,
    dbpass varchar(50) COLLATE Turkish_CI_AS,
    vey int DEFAULT 0,
    czfp int DEFAULT 0,
    chgp int DEFAULT 0,
    eserig int DEFAULT 0,
    logd varchar(100) COLLATE Turkish_CI_AS,
    bbas int DEFAULT 0,
    buzun int DEFAULT 0,
    mbas int DEFAULT 0,
    muzun int DEFAULT 0,
    elterdosyasi varchar(250) COLLATE Turkish_CI_AS,
    dosyaadi varchar(250) COLLATE Turkish_CI_AS,
    sqlkstlm bit NOT NULL DEFAULT 0,
    ip varchar(50) COLLATE Turkish_CI_AS,
    port varchar(10) COLLATE Turkish_CI_AS,
    bkygonay bit NOT NULL DEFAULT 0,
    crkrdtvnyzd decimal(5,2) DEFAULT 0
);

GO

-- The shifts; read through v_liste.
CREATE TABLE dbo.vardiya (
    v_tarihi datetime,
    v_no int,
    tp int DEFAULT 0,
    logd varchar(100) COLLATE Turkish_CI_AS
);
GO
