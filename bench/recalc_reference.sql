-- Set-based reference of the stock and account recalculation on one company database: the
-- balances the run's statements store, computed table by table. Used by recalc_bench and as the
-- oracle of the recalculation tests. Rules it holds to, as the run does:
--   * every value is rounded to two decimals as its statement writes it; a statement carrying a
--     value of twelve or more digits before the point is not sent;
--   * a source row without its tank or depot number or month is passed over as a whole;
--   * a month outside 1 to 12 names no column: that period statement changes nothing;
--   * the opening sheet read last is the last in (tarih, evrakno, depono, fiyat) order.
SET search_path = dbo, public;

CREATE OR REPLACE FUNCTION pg_temp.fits(v numeric) RETURNS boolean LANGUAGE sql IMMUTABLE AS
    'SELECT abs(round(coalesce(v, 0), 2)) < 100000000000';
CREATE OR REPLACE FUNCTION pg_temp.r2(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
    'SELECT round(coalesce(v, 0), 2)';

-- ---------------------------------------------------------------- fuels
UPDATE ayakit SET dbstokdeg = 0;
UPDATE tank SET tankdb = 0, tsdurum = 0, tankg = 0, tankc = 0;
UPDATE ayakitdonem SET g1=0,g2=0,g3=0,g4=0,g5=0,g6=0,g7=0,g8=0,g9=0,g10=0,g11=0,g12=0,
    c1=0,c2=0,c3=0,c4=0,c5=0,c6=0,c7=0,c8=0,c9=0,c10=0,c11=0,c12=0,
    topgiren=0, topcikan=0, topgirendeg=0, topcikandeg=0;

-- Movements on a tank the fuel does not own go to its lowest-numbered tank.
UPDATE ahareket h SET tankno = f.first
  FROM (SELECT tsbag, min(tsira) AS first FROM tank WHERE tsbag IN (SELECT asira FROM ayakit) GROUP BY tsbag) f
 WHERE h.aybag = f.tsbag AND h.tankno IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM tank t WHERE t.tsbag = h.aybag AND t.tsira = h.tankno);

CREATE TEMP TABLE ref_sheet AS
SELECT btrim(stoktipi) AS kind, bag, depono, miktar, fiyat, tutar, tarih, evrakno
  FROM safisi WHERE btrim(stoktipi) IN ('A', 'Y', 'E') AND bag IS NOT NULL AND depono IS NOT NULL;
CREATE TEMP TABLE ref_transfer AS
SELECT btrim(tur) AS kind, bag, depono, coalesce(btrim(tip), '') = 'G' AS inc,
       extract(month FROM tarih)::integer AS m, miktar, tutar
  FROM sevk WHERE btrim(tur) IN ('A', 'Y', 'E') AND bag IS NOT NULL AND depono IS NOT NULL AND tarih IS NOT NULL;
CREATE TEMP TABLE ref_summary AS
SELECT 'A'::text AS kind, aybag AS item, tankno AS depot, ay AS m, coalesce(btrim(tipi), '') = 'G' AS inc, tmiktar, tgrdeg
  FROM astkguncel WHERE aybag IN (SELECT asira FROM ayakit) AND tankno IS NOT NULL AND ay IS NOT NULL
UNION ALL
SELECT 'Y', aybag, tankno, ay, coalesce(btrim(tipi), '') = 'G', tmiktar, tgrdeg
  FROM ystkguncel WHERE aybag IN (SELECT ysira FROM yag) AND tankno IS NOT NULL AND ay IS NOT NULL
UNION ALL
SELECT 'E', aybag, tankno, ay, coalesce(btrim(tipi), '') = 'G', tmiktar, tgrdeg
  FROM stkguncel WHERE aybag IN (SELECT esira FROM emtia) AND tankno IS NOT NULL AND ay IS NOT NULL;

-- Period contributions: quantity and value of summaries and transfers, per item, month, direction.
CREATE TEMP TABLE ref_period AS
SELECT kind, item, m, inc, pg_temp.r2(tmiktar) AS q, pg_temp.r2(tgrdeg) AS v FROM ref_summary
 WHERE pg_temp.fits(tmiktar) AND pg_temp.fits(tgrdeg) AND m BETWEEN 1 AND 12
UNION ALL
SELECT kind, bag, m, inc, pg_temp.r2(miktar), pg_temp.r2(tutar) FROM ref_transfer
 WHERE pg_temp.fits(miktar) AND pg_temp.fits(tutar) AND m BETWEEN 1 AND 12;

-- Tank and depot contributions: column, quantity.
CREATE TEMP TABLE ref_place AS
SELECT kind, bag AS item, depono AS depot, 'dnbasi'::text AS col, pg_temp.r2(miktar) AS q FROM ref_sheet
 WHERE pg_temp.fits(miktar)
UNION ALL
SELECT kind, item, depot, CASE WHEN inc THEN 'giris' ELSE 'ckis' END, pg_temp.r2(tmiktar) FROM ref_summary
 WHERE pg_temp.fits(tmiktar)
UNION ALL
SELECT kind, bag, depono, CASE WHEN inc THEN 'giris' ELSE 'ckis' END, pg_temp.r2(miktar) FROM ref_transfer
 WHERE pg_temp.fits(miktar);

-- Only the items of the working sets are visited.
DELETE FROM ref_period WHERE (kind = 'Y' AND item NOT IN (SELECT ysira FROM yag))
                          OR (kind = 'E' AND item NOT IN (SELECT esira FROM emtia))
                          OR (kind = 'A' AND item NOT IN (SELECT asira FROM ayakit));
DELETE FROM ref_place WHERE (kind = 'Y' AND item NOT IN (SELECT ysira FROM yag))
                         OR (kind = 'E' AND item NOT IN (SELECT esira FROM emtia))
                         OR (kind = 'A' AND item NOT IN (SELECT asira FROM ayakit));
DELETE FROM ref_sheet WHERE (kind = 'Y' AND bag NOT IN (SELECT ysira FROM yag))
                         OR (kind = 'E' AND bag NOT IN (SELECT esira FROM emtia))
                         OR (kind = 'A' AND bag NOT IN (SELECT asira FROM ayakit));

UPDATE ayakit a SET dbstokdeg = s.v
  FROM (SELECT bag, sum(pg_temp.r2(tutar)) AS v FROM ref_sheet WHERE kind = 'A' AND pg_temp.fits(tutar) GROUP BY bag) s
 WHERE a.asira = s.bag;
UPDATE tank t SET tankdb = s.dn, tankg = s.g, tankc = s.c
  FROM (SELECT item, depot, sum(q) FILTER (WHERE col = 'dnbasi') AS dn, sum(q) FILTER (WHERE col = 'giris') AS g,
               sum(q) FILTER (WHERE col = 'ckis') AS c
          FROM ref_place WHERE kind = 'A' AND item IN (SELECT asira FROM ayakit) GROUP BY item, depot) s
 WHERE t.tsbag = s.item AND t.tsira = s.depot;
UPDATE tank SET tankdb = coalesce(tankdb, 0), tankg = coalesce(tankg, 0), tankc = coalesce(tankc, 0);

CREATE FUNCTION pg_temp.period(k text, tbl text, itemcol text, invalue text, outvalue text) RETURNS void
    LANGUAGE plpgsql AS $fn$
DECLARE
    aggs text := '';
    sets text := '';
BEGIN
    FOR i IN 1..12 LOOP
        aggs := aggs || format('coalesce(sum(q) FILTER (WHERE inc AND m = %1$s), 0) AS g%1$s, '
                               'coalesce(sum(q) FILTER (WHERE NOT inc AND m = %1$s), 0) AS c%1$s, ', i);
        sets := sets || format('g%1$s = s.g%1$s, c%1$s = s.c%1$s, ', i);
    END LOOP;
    EXECUTE format('UPDATE %1$s d SET %2$s topgiren = s.gi, topcikan = s.ci, %3$s = s.gv, %4$s = s.cv'
                   '  FROM (SELECT item, %5$s coalesce(sum(q) FILTER (WHERE inc), 0) AS gi,'
                   '               coalesce(sum(q) FILTER (WHERE NOT inc), 0) AS ci,'
                   '               coalesce(sum(v) FILTER (WHERE inc), 0) AS gv,'
                   '               coalesce(sum(v) FILTER (WHERE NOT inc), 0) AS cv'
                   '          FROM ref_period WHERE kind = %6$L GROUP BY item) s'
                   ' WHERE d.%7$s = s.item', tbl, sets, invalue, outvalue, aggs, k, itemcol);
END $fn$;

-- Last prices: set only for an item with a summary row in that direction, from the function's
-- first row.
CREATE FUNCTION pg_temp.lastprices(k text, tbl text, itemcol text, fin text, fout text) RETURNS void
    LANGUAGE plpgsql AS $fn$
BEGIN
    EXECUTE format('UPDATE %1$s d SET songrfyt = round(f.fiyat, 2), songrtrh = date_trunc(''day'', f.tarih)'
                   '  FROM (SELECT DISTINCT item FROM ref_summary WHERE kind = %2$L AND inc) s,'
                   '       LATERAL (SELECT * FROM %3$s(s.item) LIMIT 1) f'
                   ' WHERE d.%4$s = s.item AND f.tarih IS NOT NULL AND pg_temp.fits(f.fiyat)', tbl, k, fin, itemcol);
    EXECUTE format('UPDATE %1$s d SET sonckfyt = round(f.fiyat, 2), soncktrh = date_trunc(''day'', f.tarih)'
                   '  FROM (SELECT DISTINCT item FROM ref_summary WHERE kind = %2$L AND NOT inc) s,'
                   '       LATERAL (SELECT * FROM %3$s(s.item) LIMIT 1) f'
                   ' WHERE d.%4$s = s.item AND f.tarih IS NOT NULL AND pg_temp.fits(f.fiyat)', tbl, k, fout, itemcol);
END $fn$;

SELECT pg_temp.period('A', 'ayakitdonem', 'abag', 'topgirendeg', 'topcikandeg');
SELECT pg_temp.lastprices('A', 'ayakitdonem', 'abag', 'astksongirenler', 'astksoncikanlar');

-- ---------------------------------------------------------------- oils and goods
UPDATE yag SET dbstok = 0, dbalis = 0;
UPDATE yagdepo SET dnbasi = 0, miktar = 0, giris = 0, ckis = 0;
UPDATE yagdonem SET g1=0,g2=0,g3=0,g4=0,g5=0,g6=0,g7=0,g8=0,g9=0,g10=0,g11=0,g12=0,
    c1=0,c2=0,c3=0,c4=0,c5=0,c6=0,c7=0,c8=0,c9=0,c10=0,c11=0,c12=0,
    topgiren=0, topcikan=0, topgirendeg=0, topcikandeg=0;
UPDATE emtia SET dbstok = 0, dbdegeri = 0, dbalis = 0;
UPDATE emtiadepo SET dnbasi = 0, giris = 0, ckis = 0, miktar = 0;
UPDATE emtiadonem SET g1=0,g2=0,g3=0,g4=0,g5=0,g6=0,g7=0,g8=0,g9=0,g10=0,g11=0,g12=0,
    c1=0,c2=0,c3=0,c4=0,c5=0,c6=0,c7=0,c8=0,c9=0,c10=0,c11=0,c12=0,
    topgiren=0, topcikan=0, topgrdeg=0, topckdeg=0;

UPDATE yag y SET dbstok = s.q, dbalis = s.last
  FROM (SELECT bag, sum(pg_temp.r2(miktar)) AS q,
               (array_agg(pg_temp.r2(fiyat) ORDER BY tarih, evrakno, depono, fiyat))[count(*)] AS last
          FROM ref_sheet WHERE kind = 'Y' AND pg_temp.fits(miktar) AND pg_temp.fits(fiyat) GROUP BY bag) s
 WHERE y.ysira = s.bag;
UPDATE emtia e SET dbstok = s.q, dbdegeri = s.v, dbalis = s.last
  FROM (SELECT bag, sum(pg_temp.r2(miktar)) AS q, sum(pg_temp.r2(tutar)) AS v,
               (array_agg(pg_temp.r2(fiyat) ORDER BY tarih, evrakno, depono, fiyat))[count(*)] AS last
          FROM ref_sheet WHERE kind = 'E' AND pg_temp.fits(miktar) AND pg_temp.fits(tutar) AND pg_temp.fits(fiyat)
         GROUP BY bag) s
 WHERE e.esira = s.bag;

-- Depot rows: one new row for each missing item and depot touched, then the sums.
INSERT INTO yagdepo (ybag, dbag)
SELECT DISTINCT item, depot FROM ref_place p
 WHERE kind = 'Y' AND item IN (SELECT ysira FROM yag)
   AND NOT EXISTS (SELECT 1 FROM yagdepo d WHERE d.ybag = p.item AND d.dbag = p.depot);
UPDATE yagdepo d SET dnbasi = s.dn, giris = s.g, ckis = s.c
  FROM (SELECT item, depot, coalesce(sum(q) FILTER (WHERE col = 'dnbasi'), 0) AS dn,
               coalesce(sum(q) FILTER (WHERE col = 'giris'), 0) AS g, coalesce(sum(q) FILTER (WHERE col = 'ckis'), 0) AS c
          FROM ref_place WHERE kind = 'Y' AND item IN (SELECT ysira FROM yag) GROUP BY item, depot) s
 WHERE d.ybag = s.item AND d.dbag = s.depot;
INSERT INTO emtiadepo (ebag, dbag)
SELECT DISTINCT item, depot FROM ref_place p
 WHERE kind = 'E' AND item IN (SELECT esira FROM emtia)
   AND NOT EXISTS (SELECT 1 FROM emtiadepo d WHERE d.ebag = p.item AND d.dbag = p.depot);
UPDATE emtiadepo d SET dnbasi = s.dn, giris = s.g, ckis = s.c
  FROM (SELECT item, depot, coalesce(sum(q) FILTER (WHERE col = 'dnbasi'), 0) AS dn,
               coalesce(sum(q) FILTER (WHERE col = 'giris'), 0) AS g, coalesce(sum(q) FILTER (WHERE col = 'ckis'), 0) AS c
          FROM ref_place WHERE kind = 'E' AND item IN (SELECT esira FROM emtia) GROUP BY item, depot) s
 WHERE d.ebag = s.item AND d.dbag = s.depot;

SELECT pg_temp.period('Y', 'yagdonem', 'ybag', 'topgirendeg', 'topcikandeg');
SELECT pg_temp.lastprices('Y', 'yagdonem', 'ybag', 'ystksongirenler', 'ystksoncikanlar');
SELECT pg_temp.period('E', 'emtiadonem', 'ebag', 'topgrdeg', 'topckdeg');
SELECT pg_temp.lastprices('E', 'emtiadonem', 'ebag', 'stksongirenler', 'stksoncikanlar');

-- ---------------------------------------------------------------- current accounts
UPDATE caridonem SET btut1=0,btut2=0,btut3=0,btut4=0,btut5=0,btut6=0,btut7=0,btut8=0,btut9=0,btut10=0,btut11=0,btut12=0,
    atut1=0,atut2=0,atut3=0,atut4=0,atut5=0,atut6=0,atut7=0,atut8=0,atut9=0,atut10=0,atut11=0,atut12=0;
UPDATE carihesap SET dekborc=0,dekalacak=0,senborc=0,senalacak=0,nakborc=0,nakalacak=0,
    fatborc=0,fatalacak=0,cekborc=0,cekalacak=0,tborc=0,talacak=0;
UPDATE cari SET dbborc=0, dbalacak=0, dbbkur=0, dbakur=0;

UPDATE cari c SET dbborc = s.b, dbbkur = s.bk, dbalacak = s.a, dbakur = s.ak
  FROM (SELECT cbag,
               coalesce(sum(pg_temp.r2(tptutar)) FILTER (WHERE coalesce(btrim(tipi), '') = 'B'), 0) AS b,
               coalesce(sum(pg_temp.r2(tpktutar)) FILTER (WHERE coalesce(btrim(tipi), '') = 'B'), 0) AS bk,
               coalesce(sum(pg_temp.r2(tptutar)) FILTER (WHERE coalesce(btrim(tipi), '') <> 'B'), 0) AS a,
               coalesce(sum(pg_temp.r2(tpktutar)) FILTER (WHERE coalesce(btrim(tipi), '') <> 'B'), 0) AS ak
          FROM stkgcafisi WHERE pg_temp.fits(tptutar) AND pg_temp.fits(tpktutar) GROUP BY cbag) s
 WHERE c.csira = s.cbag;

CREATE TEMP TABLE ref_move AS
SELECT bag, ay AS m, coalesce(btrim(borcmu), '') = 'B' AS d, coalesce(btrim(icinsi), '') AS k,
       coalesce(btrim(ackapa), '') = '1' AS closed, pg_temp.r2(toptutar) AS v
  FROM stkghareket WHERE bag IN (SELECT csira FROM cari) AND ay IS NOT NULL AND pg_temp.fits(toptutar);

DO $do$
DECLARE
    aggs text := '';
    sets text := '';
BEGIN
    FOR i IN 1..12 LOOP
        aggs := aggs || format('coalesce(sum(v) FILTER (WHERE d AND m = %1$s), 0) AS b%1$s,'
                               'coalesce(sum(v) FILTER (WHERE NOT d AND m = %1$s), 0) AS a%1$s,', i);
        sets := sets || format('btut%1$s = s.b%1$s, atut%1$s = s.a%1$s,', i);
    END LOOP;
    EXECUTE format('UPDATE caridonem c SET %s FROM (SELECT bag, %s FROM ref_move GROUP BY bag) s WHERE c.crbag = s.bag',
                   rtrim(sets, ','), rtrim(aggs, ','));
END $do$;

UPDATE carihesap h SET
    dekborc = s.dekb, dekalacak = s.deka, senborc = s.senb, senalacak = s.sena,
    nakborc = s.nakb, nakalacak = s.naka, cekborc = s.cekb, cekalacak = s.ceka,
    fatborc = s.fatb, fatalacak = s.fata, tborc = s.tb, talacak = s.ta
  FROM (SELECT bag,
               coalesce(sum(v) FILTER (WHERE d AND k = 'D'), 0) AS dekb,
               coalesce(sum(v) FILTER (WHERE NOT d AND k = 'D'), 0) AS deka,
               coalesce(sum(v) FILTER (WHERE d AND k = 'S'), 0) AS senb,
               coalesce(sum(v) FILTER (WHERE NOT d AND k = 'S'), 0) AS sena,
               coalesce(sum(v) FILTER (WHERE d AND k = 'N'), 0) AS nakb,
               coalesce(sum(v) FILTER (WHERE NOT d AND k = 'N'), 0) AS naka,
               coalesce(sum(v) FILTER (WHERE d AND k = 'C'), 0) AS cekb,
               coalesce(sum(v) FILTER (WHERE NOT d AND k = 'C'), 0) AS ceka,
               coalesce(sum(v) FILTER (WHERE d AND k IN ('T', 'V')), 0)
                   + coalesce(sum(v) FILTER (WHERE NOT d AND k = 'T' AND NOT closed), 0) AS fatb,
               coalesce(sum(v) FILTER (WHERE NOT d AND k IN ('T', 'V')), 0)
                   + coalesce(sum(v) FILTER (WHERE d AND k = 'T' AND NOT closed), 0) AS fata,
               coalesce(sum(v) FILTER (WHERE d), 0) + coalesce(sum(v) FILTER (WHERE NOT d AND NOT closed), 0) AS tb,
               coalesce(sum(v) FILTER (WHERE NOT d), 0) + coalesce(sum(v) FILTER (WHERE d AND NOT closed), 0) AS ta
          FROM ref_move GROUP BY bag) s
 WHERE h.crbag = s.bag;
