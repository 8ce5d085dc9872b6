-- One company's database for one year (named firma_yil): the stock and account tables the
-- assistant reads and rebuilds, their movement summaries and the last-price functions.
-- Quantities and amounts numeric(18,2), unit prices and rates numeric(18,4), all defaulting to 0
-- like the product's tables, so the recalculation's "x=x+..." never meets a null.
SET search_path = dbo, public;

-- ---------------------------------------------------------------- fuels
CREATE TABLE ayakit (
    atarih timestamp(3), akod char(20), aokod1 char(20), aokod2 char(20), aadi varchar(50),
    afiyat1 numeric(18,4) DEFAULT 0,
    sfiyat1 numeric(18,4) DEFAULT 0, sfiyat2 numeric(18,4) DEFAULT 0, sfiyat3 numeric(18,4) DEFAULT 0,
    sfiyat4 numeric(18,4) DEFAULT 0, sfiyat5 numeric(18,4) DEFAULT 0,
    averno numeric(5,2) DEFAULT 0, sverno numeric(5,2) DEFAULT 0,
    asira integer PRIMARY KEY,
    mgiris numeric(18,2) DEFAULT 0, mcikis numeric(18,2) DEFAULT 0,
    dbstokdeg numeric(18,2) DEFAULT 0,
    kur integer DEFAULT 0, hedef numeric(18,2) DEFAULT 0,
    anot varchar(250), logd varchar(100),
    songirisfyt numeric(18,4) DEFAULT 0, songrstrh timestamp(3)
);

CREATE TABLE tank (
    atarih timestamp(3), tkod char(20), tadi varchar(50), tnot varchar(250),
    tsbag integer,
    tsira integer PRIMARY KEY,
    tankdb numeric(18,2) DEFAULT 0, tankg numeric(18,2) DEFAULT 0, tankc numeric(18,2) DEFAULT 0,
    logd varchar(100),
    tsdurum integer DEFAULT 0
);

CREATE TABLE ayakitdonem (
    abag integer,
    g1 numeric(18,2) DEFAULT 0, g2 numeric(18,2) DEFAULT 0, g3 numeric(18,2) DEFAULT 0,
    g4 numeric(18,2) DEFAULT 0, g5 numeric(18,2) DEFAULT 0, g6 numeric(18,2) DEFAULT 0,
    g7 numeric(18,2) DEFAULT 0, g8 numeric(18,2) DEFAULT 0, g9 numeric(18,2) DEFAULT 0,
    g10 numeric(18,2) DEFAULT 0, g11 numeric(18,2) DEFAULT 0, g12 numeric(18,2) DEFAULT 0,
    c1 numeric(18,2) DEFAULT 0, c2 numeric(18,2) DEFAULT 0, c3 numeric(18,2) DEFAULT 0,
    c4 numeric(18,2) DEFAULT 0, c5 numeric(18,2) DEFAULT 0, c6 numeric(18,2) DEFAULT 0,
    c7 numeric(18,2) DEFAULT 0, c8 numeric(18,2) DEFAULT 0, c9 numeric(18,2) DEFAULT 0,
    c10 numeric(18,2) DEFAULT 0, c11 numeric(18,2) DEFAULT 0, c12 numeric(18,2) DEFAULT 0,
    songrfyt numeric(18,4) DEFAULT 0, sonckfyt numeric(18,4) DEFAULT 0,
    songrtrh timestamp(3), soncktrh timestamp(3),
    topgiren numeric(18,2) DEFAULT 0, topgirendeg numeric(18,2) DEFAULT 0,
    topcikan numeric(18,2) DEFAULT 0, topcikandeg numeric(18,2) DEFAULT 0
);

CREATE INDEX ayakitdonem_abag ON ayakitdonem (abag);

CREATE TABLE ahareket (
    signature varchar(50), tarih timestamp(3), aybag integer, aykodu char(20), ayadi varchar(50),
    crbag integer, tipi char(1),
    miktar numeric(18,2) DEFAULT 0, fiyat numeric(18,4) DEFAULT 0, tutar numeric(18,2) DEFAULT 0,
    evrakno varchar(20), aciklama varchar(250), tankno integer,
    irscins integer DEFAULT 0, ianor integer DEFAULT 0, toplam numeric(18,2) DEFAULT 0,
    iskonto1 numeric(18,2) DEFAULT 0, iskonto2 numeric(18,2) DEFAULT 0, vergi numeric(18,2) DEFAULT 0,
    iskontot1 numeric(18,2) DEFAULT 0, iskontot2 numeric(18,2) DEFAULT 0, vergitut numeric(18,2) DEFAULT 0,
    odplan integer DEFAULT 0, fisgel integer DEFAULT 0, evrakfat varchar(20), irs varchar(20),
    kesafet numeric(18,4) DEFAULT 0, kilo numeric(18,2) DEFAULT 0, kfiyat numeric(18,4) DEFAULT 0,
    vardiyano integer DEFAULT 0,
    masraf1 numeric(18,2) DEFAULT 0, masraf2 numeric(18,2) DEFAULT 0, masraf3 numeric(18,2) DEFAULT 0,
    masraftut1 numeric(18,2) DEFAULT 0, masraftut2 numeric(18,2) DEFAULT 0, masraftut3 numeric(18,2) DEFAULT 0,
    masver1 numeric(18,2) DEFAULT 0, masver2 numeric(18,2) DEFAULT 0, masver3 numeric(18,2) DEFAULT 0,
    masvertut1 numeric(18,2) DEFAULT 0, masvertut2 numeric(18,2) DEFAULT 0, masvertut3 numeric(18,2) DEFAULT 0,
    masraftut numeric(18,2) DEFAULT 0, puis integer DEFAULT 0, yuvarla numeric(18,2) DEFAULT 0,
    sipar varchar(20), girsira integer DEFAULT 0, odtarih timestamp(3),
    otv numeric(18,2) DEFAULT 0, otvtut numeric(18,2) DEFAULT 0, perbag integer DEFAULT 0,
    logd varchar(100)
);
CREATE INDEX ahareket_aybag ON ahareket (aybag, tarih);

-- ---------------------------------------------------------------- oils
CREATE TABLE yag (
    atarih timestamp(3), ykodu char(20), yokod1 char(20), yokod2 char(20), yadi varchar(50),
    afiyat1 numeric(18,4) DEFAULT 0, afiyat2 numeric(18,4) DEFAULT 0, afiyat3 numeric(18,4) DEFAULT 0,
    sfiyat1 numeric(18,4) DEFAULT 0, sfiyat2 numeric(18,4) DEFAULT 0, sfiyat3 numeric(18,4) DEFAULT 0,
    averno numeric(5,2) DEFAULT 0, sverno numeric(5,2) DEFAULT 0,
    ysira integer PRIMARY KEY,
    mgiris numeric(18,2) DEFAULT 0, mcikis numeric(18,2) DEFAULT 0,
    dbstok numeric(18,2) DEFAULT 0, dbalis numeric(18,4) DEFAULT 0, dbsatis numeric(18,4) DEFAULT 0,
    kur integer DEFAULT 0, hedef numeric(18,2) DEFAULT 0,
    ynot varchar(250), logd varchar(100)
);

CREATE TABLE yagdonem (
    ybag integer,
    g1 numeric(18,2) DEFAULT 0, g2 numeric(18,2) DEFAULT 0, g3 numeric(18,2) DEFAULT 0,
    g4 numeric(18,2) DEFAULT 0, g5 numeric(18,2) DEFAULT 0, g6 numeric(18,2) DEFAULT 0,
    g7 numeric(18,2) DEFAULT 0, g8 numeric(18,2) DEFAULT 0, g9 numeric(18,2) DEFAULT 0,
    g10 numeric(18,2) DEFAULT 0, g11 numeric(18,2) DEFAULT 0, g12 numeric(18,2) DEFAULT 0,
    c1 numeric(18,2) DEFAULT 0, c2 numeric(18,2) DEFAULT 0, c3 numeric(18,2) DEFAULT 0,
    c4 numeric(18,2) DEFAULT 0, c5 numeric(18,2) DEFAULT 0, c6 numeric(18,2) DEFAULT 0,
    c7 numeric(18,2) DEFAULT 0, c8 numeric(18,2) DEFAULT 0, c9 numeric(18,2) DEFAULT 0,
    c10 numeric(18,2) DEFAULT 0, c11 numeric(18,2) DEFAULT 0, c12 numeric(18,2) DEFAULT 0,
    songrfyt numeric(18,4) DEFAULT 0, sonckfyt numeric(18,4) DEFAULT 0,
    songrtrh timestamp(3), soncktrh timestamp(3),
    topgiren numeric(18,2) DEFAULT 0, topgirendeg numeric(18,2) DEFAULT 0,
    topcikan numeric(18,2) DEFAULT 0, topcikandeg numeric(18,2) DEFAULT 0
);

CREATE INDEX yagdonem_ybag ON yagdonem (ybag);

-- The recalculation inserts a row naming one quantity and adds to the others later.
CREATE TABLE yagdepo (
    ybag integer, dbag integer,
    giris  numeric(18,2) NOT NULL DEFAULT 0,
    ckis   numeric(18,2) NOT NULL DEFAULT 0,
    miktar numeric(18,2) NOT NULL DEFAULT 0,
    dnbasi numeric(18,2) NOT NULL DEFAULT 0
);
CREATE INDEX yagdepo_item ON yagdepo (ybag, dbag);

CREATE TABLE yhareket (
    signature varchar(50), tarih timestamp(3), aybag integer, aykodu char(20), ayadi varchar(50),
    barkd varchar(50), crbag integer, tipi char(1), brm varchar(10), crpn numeric(18,4) DEFAULT 0,
    miktar numeric(18,2) DEFAULT 0, fiyat numeric(18,4) DEFAULT 0, tutar numeric(18,2) DEFAULT 0,
    evrakno varchar(20), aciklama varchar(250), tankno integer,
    irscins integer DEFAULT 0, ianor integer DEFAULT 0, toplam numeric(18,2) DEFAULT 0,
    iskonto1 numeric(18,2) DEFAULT 0, iskonto2 numeric(18,2) DEFAULT 0, vergi numeric(18,2) DEFAULT 0,
    iskontot1 numeric(18,2) DEFAULT 0, iskontot2 numeric(18,2) DEFAULT 0, vergitut numeric(18,2) DEFAULT 0,
    odplan integer DEFAULT 0, fisgel integer DEFAULT 0, evrakfat varchar(20), irs varchar(20),
    vardiyano integer DEFAULT 0,
    masraf1 numeric(18,2) DEFAULT 0, masraf2 numeric(18,2) DEFAULT 0, masraf3 numeric(18,2) DEFAULT 0,
    masraftut1 numeric(18,2) DEFAULT 0, masraftut2 numeric(18,2) DEFAULT 0, masraftut3 numeric(18,2) DEFAULT 0,
    masver1 numeric(18,2) DEFAULT 0, masver2 numeric(18,2) DEFAULT 0, masver3 numeric(18,2) DEFAULT 0,
    masvertut1 numeric(18,2) DEFAULT 0, masvertut2 numeric(18,2) DEFAULT 0, masvertut3 numeric(18,2) DEFAULT 0,
    masraftut numeric(18,2) DEFAULT 0, yuvarla numeric(18,2) DEFAULT 0,
    sipar varchar(20), girsira integer DEFAULT 0, odtarih timestamp(3),
    otv numeric(18,2) DEFAULT 0, otvtut numeric(18,2) DEFAULT 0, perbag integer DEFAULT 0,
    ktpi integer DEFAULT 0, logd varchar(100)
);
CREATE INDEX yhareket_aybag ON yhareket (aybag, tarih);

-- ---------------------------------------------------------------- goods
CREATE TABLE emtia (
    atarih timestamp(3), ekodu char(20), eokod1 char(20), eokod2 char(20), eadi varchar(50), efadi varchar(50),
    birim1 varchar(10), birim2 varchar(10), birim3 varchar(10),
    carpan1 numeric(18,4) DEFAULT 0, carpan2 numeric(18,4) DEFAULT 0, carpan3 numeric(18,4) DEFAULT 0,
    grupbag integer DEFAULT 0, reyonbag integer DEFAULT 0,
    afiyat1 numeric(18,4) DEFAULT 0, afiyat2 numeric(18,4) DEFAULT 0, afiyat3 numeric(18,4) DEFAULT 0,
    sfiyat1 numeric(18,4) DEFAULT 0, sfiyat2 numeric(18,4) DEFAULT 0, sfiyat3 numeric(18,4) DEFAULT 0,
    averno numeric(5,2) DEFAULT 0, sverno numeric(5,2) DEFAULT 0,
    mcikis numeric(18,2) DEFAULT 0, mgiris numeric(18,2) DEFAULT 0,
    dbstok numeric(18,2) DEFAULT 0, dbdegeri numeric(18,2) DEFAULT 0,
    dbalis numeric(18,4) DEFAULT 0, dbsatis numeric(18,4) DEFAULT 0,
    kur integer DEFAULT 0, hedef numeric(18,2) DEFAULT 0,
    aeno varchar(20), enot varchar(250), ktipi integer DEFAULT 1, stakip_bag integer DEFAULT 0,
    mml numeric(18,2) DEFAULT 0, k integer DEFAULT 0, logd varchar(100),
    -- numbered by the server: the class does not write it
    esira integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY
);

CREATE TABLE emtiadonem (
    ebag integer,
    g1 numeric(18,2) DEFAULT 0, g2 numeric(18,2) DEFAULT 0, g3 numeric(18,2) DEFAULT 0,
    g4 numeric(18,2) DEFAULT 0, g5 numeric(18,2) DEFAULT 0, g6 numeric(18,2) DEFAULT 0,
    g7 numeric(18,2) DEFAULT 0, g8 numeric(18,2) DEFAULT 0, g9 numeric(18,2) DEFAULT 0,
    g10 numeric(18,2) DEFAULT 0, g11 numeric(18,2) DEFAULT 0, g12 numeric(18,2) DEFAULT 0,
    c1 numeric(18,2) DEFAULT 0, c2 numeric(18,2) DEFAULT 0, c3 numeric(18,2) DEFAULT 0,
    c4 numeric(18,2) DEFAULT 0, c5 numeric(18,2) DEFAULT 0, c6 numeric(18,2) DEFAULT 0,
    c7 numeric(18,2) DEFAULT 0, c8 numeric(18,2) DEFAULT 0, c9 numeric(18,2) DEFAULT 0,
    c10 numeric(18,2) DEFAULT 0, c11 numeric(18,2) DEFAULT 0, c12 numeric(18,2) DEFAULT 0,
    songrfyt numeric(18,4) DEFAULT 0, sonckfyt numeric(18,4) DEFAULT 0,
    songrtrh timestamp(3), soncktrh timestamp(3),
    topgiren numeric(18,2) DEFAULT 0, topgrdeg numeric(18,2) DEFAULT 0,
    topcikan numeric(18,2) DEFAULT 0, topckdeg numeric(18,2) DEFAULT 0
);

CREATE INDEX emtiadonem_ebag ON emtiadonem (ebag);

CREATE TABLE emtiadepo (
    ebag integer, dbag integer,
    giris  numeric(18,2) NOT NULL DEFAULT 0,
    ckis   numeric(18,2) NOT NULL DEFAULT 0,
    miktar numeric(18,2) NOT NULL DEFAULT 0,
    dnbasi numeric(18,2) NOT NULL DEFAULT 0
);
CREATE INDEX emtiadepo_item ON emtiadepo (ebag, dbag);

CREATE TABLE ehareket (LIKE yhareket INCLUDING DEFAULTS);
CREATE INDEX ehareket_aybag ON ehareket (aybag, tarih);

-- ---------------------------------------------------------------- sheets and transfers of all kinds
-- stoktipi and tur: 'A' fuel, 'Y' oil, 'E' goods
CREATE TABLE safisi (
    tarih timestamp(3), bag integer,
    miktar numeric(18,2) DEFAULT 0, fiyat numeric(18,4) DEFAULT 0,
    aciklama varchar(250), tutar numeric(18,2) DEFAULT 0,
    evrakno varchar(20), depono integer, stoktipi char(1), logd varchar(100)
);

-- tip 'G' in, anything else out
CREATE TABLE sevk (
    evrakno varchar(20), ianorm integer DEFAULT 0, bag integer,
    miktar numeric(18,2) DEFAULT 0, fiyat numeric(18,4) DEFAULT 0, tutar numeric(18,2) DEFAULT 0,
    aciklama varchar(250), tip char(1), tur char(1), depono integer, tarih timestamp(3),
    fisgel integer DEFAULT 0, logd varchar(100)
);

-- ---------------------------------------------------------------- current accounts
CREATE TABLE cari (
    atarih timestamp(3), krbag integer DEFAULT 0, mkodu varchar(30), ckodu char(20),
    cokod1 char(20), cokod2 char(20), cgno integer DEFAULT 0,
    cunvan varchar(100), cadi varchar(50), ccinsi integer DEFAULT 0,
    cadres1 varchar(100), cadres2 varchar(100), cadres3 varchar(100),
    vergino varchar(20), vergidaire varchar(50), tel1 varchar(20), tel2 varchar(20), faks varchar(20),
    cdrm integer DEFAULT 0, sbtgun integer DEFAULT 0, oplan integer DEFAULT 0,
    iskgrup1 integer DEFAULT 0, iskgrup2 integer DEFAULT 0, iskgrup3 integer DEFAULT 0,
    vdfark integer DEFAULT 0,
    kreditb numeric(18,2) DEFAULT 0, risktb numeric(18,2) DEFAULT 0,
    fiyatkod integer DEFAULT 0, cnot varchar(250), rsm varchar(100),
    kartno varchar(30), mtsno varchar(30), gecsur integer DEFAULT 0,
    dbborc numeric(18,2) DEFAULT 0, dbalacak numeric(18,2) DEFAULT 0,
    dbakur numeric(18,2) DEFAULT 0, dbbkur numeric(18,2) DEFAULT 0, dbkurf numeric(18,4) DEFAULT 0,
    csira integer PRIMARY KEY,
    logd varchar(100)
);

CREATE TABLE caridonem (
    crbag integer,
    btut1 numeric(18,2) DEFAULT 0, btut2 numeric(18,2) DEFAULT 0, btut3 numeric(18,2) DEFAULT 0,
    btut4 numeric(18,2) DEFAULT 0, btut5 numeric(18,2) DEFAULT 0, btut6 numeric(18,2) DEFAULT 0,
    btut7 numeric(18,2) DEFAULT 0, btut8 numeric(18,2) DEFAULT 0, btut9 numeric(18,2) DEFAULT 0,
    btut10 numeric(18,2) DEFAULT 0, btut11 numeric(18,2) DEFAULT 0, btut12 numeric(18,2) DEFAULT 0,
    atut1 numeric(18,2) DEFAULT 0, atut2 numeric(18,2) DEFAULT 0, atut3 numeric(18,2) DEFAULT 0,
    atut4 numeric(18,2) DEFAULT 0, atut5 numeric(18,2) DEFAULT 0, atut6 numeric(18,2) DEFAULT 0,
    atut7 numeric(18,2) DEFAULT 0, atut8 numeric(18,2) DEFAULT 0, atut9 numeric(18,2) DEFAULT 0,
    atut10 numeric(18,2) DEFAULT 0, atut11 numeric(18,2) DEFAULT 0, atut12 numeric(18,2) DEFAULT 0
);

CREATE INDEX caridonem_crbag ON caridonem (crbag);

CREATE TABLE carihesap (
    crbag integer,
    fatborc numeric(18,2) DEFAULT 0, fatalacak numeric(18,2) DEFAULT 0,
    nakborc numeric(18,2) DEFAULT 0, nakalacak numeric(18,2) DEFAULT 0,
    cekborc numeric(18,2) DEFAULT 0, cekalacak numeric(18,2) DEFAULT 0,
    senborc numeric(18,2) DEFAULT 0, senalacak numeric(18,2) DEFAULT 0,
    dekborc numeric(18,2) DEFAULT 0, dekalacak numeric(18,2) DEFAULT 0,
    dovizborc numeric(18,2) DEFAULT 0, dovizalacak numeric(18,2) DEFAULT 0,
    tborc numeric(18,2) DEFAULT 0, talacak numeric(18,2) DEFAULT 0,
    songrtarih timestamp(3), soncktarih timestamp(3)
);

CREATE INDEX carihesap_crbag ON carihesap (crbag);

-- icinsi: document kind (D, S, N, T, C, V); borcmu 'B' debit; ackapa '1' closed
CREATE TABLE chareket (
    signature varchar(50), bag integer, tarih timestamp(3), carikod char(20), cariunvan varchar(100),
    plaka varchar(20), evrakno varchar(20), icinsi char(1), borcmu char(1), vade timestamp(3),
    tutar numeric(18,2) DEFAULT 0, evrakcinsi varchar(20), aciklama varchar(250), referans varchar(30),
    ktip integer DEFAULT 0, kflag integer DEFAULT 0, fodplan integer DEFAULT 0, fni integer DEFAULT 0,
    kmiktar numeric(18,2) DEFAULT 0, ackapa char(1),
    isktut1 numeric(18,2) DEFAULT 0, isktut2 numeric(18,2) DEFAULT 0, masrtut1 numeric(18,2) DEFAULT 0,
    verg1 numeric(18,2) DEFAULT 0, verg2 numeric(18,2) DEFAULT 0, verg3 numeric(18,2) DEFAULT 0,
    verg4 numeric(18,2) DEFAULT 0, verg5 numeric(18,2) DEFAULT 0, verg6 numeric(18,2) DEFAULT 0,
    verg7 numeric(18,2) DEFAULT 0, verg8 numeric(18,2) DEFAULT 0, verg9 numeric(18,2) DEFAULT 0,
    verg10 numeric(18,2) DEFAULT 0, verg11 numeric(18,2) DEFAULT 0, verg12 numeric(18,2) DEFAULT 0,
    verg13 numeric(18,2) DEFAULT 0, verg14 numeric(18,2) DEFAULT 0, verg15 numeric(18,2) DEFAULT 0,
    vardiyano integer DEFAULT 0, logd varchar(100), kasabag integer DEFAULT 0,
    kurfiyat numeric(18,4) DEFAULT 0, ktutar numeric(18,2) DEFAULT 0,
    tahbag integer DEFAULT 0, fatbag integer DEFAULT 0, tedbag integer DEFAULT 0,
    otvtut numeric(18,2) DEFAULT 0, perbag integer DEFAULT 0, tvktut numeric(18,2) DEFAULT 0,
    acklbg integer DEFAULT 0, anaevrak varchar(20)
);
CREATE INDEX chareket_bag ON chareket (bag, tarih);

-- tipi 'B' debit side
CREATE TABLE cafisi (
    atarih timestamp(3), evrakno varchar(20), cbag integer, tipi char(1), aciklama varchar(250),
    vade timestamp(3), kasabag integer DEFAULT 0, tutar numeric(18,2) DEFAULT 0,
    kurfiyat numeric(18,4) DEFAULT 0, kurbag integer DEFAULT 0, ktutar numeric(18,2) DEFAULT 0,
    logd varchar(100)
);

CREATE TABLE ceksen (
    sira integer, tip char(1), referans varchar(30), borclu varchar(100), aciklama varchar(250),
    vade timestamp(3), pozkod integer DEFAULT 0, tarih timestamp(3), evrakno varchar(20),
    cbag integer, tutar numeric(18,2) DEFAULT 0,
    cekno varchar(30), senno varchar(30), banka varchar(50), sube varchar(50), hesapno varchar(30),
    senadres varchar(250), duztar timestamp(3),
    uspul numeric(18,2) DEFAULT 0, eksikpul numeric(18,2) DEFAULT 0,
    kefil varchar(100), vd varchar(50), vno varchar(20),
    ktutar numeric(18,2) DEFAULT 0, kurfiyat numeric(18,4) DEFAULT 0,
    kasabag integer DEFAULT 0, bankabag integer DEFAULT 0, logd varchar(100),
    taksitmi boolean DEFAULT false
);

CREATE TABLE ceksenhar (
    sira integer, referans varchar(30), vade timestamp(3), pozkod integer DEFAULT 0,
    tarih timestamp(3), evrakno varchar(20), cbag integer,
    tutar numeric(18,2) DEFAULT 0, ktutar numeric(18,2) DEFAULT 0, kurfiyat numeric(18,4) DEFAULT 0,
    kasabag integer DEFAULT 0, bankabag integer DEFAULT 0, logd varchar(100),
    aktif boolean DEFAULT true, tur char(1)
);
CREATE INDEX ceksenhar_cbag ON ceksenhar (cbag);

-- Open-account sales at the pumps; kredig 1 once the credit push has passed the balance on.
-- Two sales can agree in every column the product shows; the row number tells them apart.
CREATE TABLE posveresiye (
    sira integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    tarih timestamp(3), vardiyano integer DEFAULT 0, evrakno varchar(20), plaka varchar(20),
    cari integer, sturu char(1),
    miktar numeric(18,2) DEFAULT 0, tutar numeric(18,2) DEFAULT 0,
    entegre boolean NOT NULL DEFAULT false,
    kredig integer NOT NULL DEFAULT 0
);

CREATE TABLE Gparam (
    firmaadi varchar(100), calistip integer DEFAULT 0, otosis char(20),
    otoyol1 varchar(250), otoyol2 varchar(250), tankyol varchar(250), saysis varchar(20),
    evraktar timestamp(3), kktar timestamp(3), ksgtar timestamp(3), guncel integer DEFAULT 0,
    sifre varchar(50), hbag integer DEFAULT 0, gkt integer DEFAULT 0,
    srvr varchar(100), dbuser varchar(50), dbpass varchar(50),
    vey integer DEFAULT 0, czfp integer DEFAULT 0, chgp integer DEFAULT 0, eserig integer DEFAULT 0,
    logd varchar(100),
    bbas integer DEFAULT 0, buzun integer DEFAULT 0, mbas integer DEFAULT 0, muzun integer DEFAULT 0,
    elterdosyasi varchar(250), dosyaadi varchar(250),
    sqlkstlm boolean NOT NULL DEFAULT false,
    ip varchar(50), port varchar(10),
    bkygonay boolean NOT NULL DEFAULT false,
    crkrdtvnyzd numeric(5,2) DEFAULT 0
);

-- The shifts; read through v_liste.
CREATE TABLE vardiya (
    v_tarihi timestamp(3), v_no integer, tp integer DEFAULT 0, logd varchar(100)
);

-- ---------------------------------------------------------------- movement summaries
-- One row per item, tank or depot, month and direction.
CREATE VIEW astkguncel AS
SELECT aybag, tankno, extract(month FROM tarih)::integer AS ay, tipi,
       sum(miktar)::numeric(18,2) AS tmiktar, sum(tutar)::numeric(18,2) AS tgrdeg
  FROM ahareket
 GROUP BY aybag, tankno, extract(month FROM tarih), tipi;

CREATE VIEW ystkguncel AS
SELECT aybag, tankno, extract(month FROM tarih)::integer AS ay, tipi,
       sum(miktar)::numeric(18,2) AS tmiktar, sum(tutar)::numeric(18,2) AS tgrdeg
  FROM yhareket
 GROUP BY aybag, tankno, extract(month FROM tarih), tipi;

CREATE VIEW stkguncel AS
SELECT aybag, tankno, extract(month FROM tarih)::integer AS ay, tipi,
       sum(miktar)::numeric(18,2) AS tmiktar, sum(tutar)::numeric(18,2) AS tgrdeg
  FROM ehareket
 GROUP BY aybag, tankno, extract(month FROM tarih), tipi;

CREATE VIEW stkgcafisi AS
SELECT cbag, tipi, sum(tutar)::numeric(18,2) AS tptutar, sum(ktutar)::numeric(18,2) AS tpktutar
  FROM cafisi
 GROUP BY cbag, tipi;

CREATE VIEW stkghareket AS
SELECT bag, extract(month FROM tarih)::integer AS ay, borcmu, icinsi, ackapa,
       sum(tutar)::numeric(18,2) AS toptutar
  FROM chareket
 GROUP BY bag, extract(month FROM tarih), borcmu, icinsi, ackapa;

-- An account without a carihesap row has no totals yet: 0, as the credit push adds them up.
CREATE VIEW crliste AS
SELECT c.csira, c.ckodu, c.cunvan, c.ccinsi, c.dbborc, c.dbalacak,
       coalesce(h.tborc, 0)::numeric(18,2) AS tborc, coalesce(h.talacak, 0)::numeric(18,2) AS talacak
  FROM cari c
  LEFT JOIN carihesap h ON h.crbag = c.csira;

CREATE VIEW v_liste AS
SELECT v_tarihi, v_no, tp, logd FROM vardiya;

-- ---------------------------------------------------------------- last prices
-- (fiyat, tarih) of the item's movements in one direction, most recent first; movements
-- without a date are left out.
CREATE FUNCTION astksongirenler(item integer) RETURNS TABLE (fiyat numeric(18,4), tarih timestamp(3))
    LANGUAGE plpgsql STABLE AS $fn$
BEGIN
    RETURN QUERY SELECT h.fiyat, h.tarih FROM ahareket h
     WHERE h.aybag = item AND h.tarih IS NOT NULL AND btrim(h.tipi) = 'G'
     ORDER BY h.tarih DESC;
END $fn$;

CREATE FUNCTION astksoncikanlar(item integer) RETURNS TABLE (fiyat numeric(18,4), tarih timestamp(3))
    LANGUAGE plpgsql STABLE AS $fn$
BEGIN
    RETURN QUERY SELECT h.fiyat, h.tarih FROM ahareket h
     WHERE h.aybag = item AND h.tarih IS NOT NULL AND coalesce(btrim(h.tipi), '') <> 'G'
     ORDER BY h.tarih DESC;
END $fn$;

CREATE FUNCTION ystksongirenler(item integer) RETURNS TABLE (fiyat numeric(18,4), tarih timestamp(3))
    LANGUAGE plpgsql STABLE AS $fn$
BEGIN
    RETURN QUERY SELECT h.fiyat, h.tarih FROM yhareket h
     WHERE h.aybag = item AND h.tarih IS NOT NULL AND btrim(h.tipi) = 'G'
     ORDER BY h.tarih DESC;
END $fn$;

CREATE FUNCTION ystksoncikanlar(item integer) RETURNS TABLE (fiyat numeric(18,4), tarih timestamp(3))
    LANGUAGE plpgsql STABLE AS $fn$
BEGIN
    RETURN QUERY SELECT h.fiyat, h.tarih FROM yhareket h
     WHERE h.aybag = item AND h.tarih IS NOT NULL AND coalesce(btrim(h.tipi), '') <> 'G'
     ORDER BY h.tarih DESC;
END $fn$;

CREATE FUNCTION stksongirenler(item integer) RETURNS TABLE (fiyat numeric(18,4), tarih timestamp(3))
    LANGUAGE plpgsql STABLE AS $fn$
BEGIN
    RETURN QUERY SELECT h.fiyat, h.tarih FROM ehareket h
     WHERE h.aybag = item AND h.tarih IS NOT NULL AND btrim(h.tipi) = 'G'
     ORDER BY h.tarih DESC;
END $fn$;

CREATE FUNCTION stksoncikanlar(item integer) RETURNS TABLE (fiyat numeric(18,4), tarih timestamp(3))
    LANGUAGE plpgsql STABLE AS $fn$
BEGIN
    RETURN QUERY SELECT h.fiyat, h.tarih FROM ehareket h
     WHERE h.aybag = item AND h.tarih IS NOT NULL AND coalesce(btrim(h.tipi), '') <> 'G'
     ORDER BY h.tarih DESC;
END $fn$;
