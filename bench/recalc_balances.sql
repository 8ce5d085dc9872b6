-- Every balance the recalculation writes, one line per row in a fixed order, to compare two
-- databases (the run's and the set-based reference's).
SET search_path = dbo, public;
SELECT 'ayakit', asira, dbstokdeg FROM ayakit ORDER BY asira;
SELECT 'tank', tsira, tsbag, tankdb, tankg, tankc, tsdurum FROM tank ORDER BY tsira;
SELECT 'ayakitdonem', d.* FROM ayakitdonem d ORDER BY abag;
SELECT 'ahareket', aybag, tankno, count(*) FROM ahareket GROUP BY aybag, tankno ORDER BY aybag, tankno;
SELECT 'yag', ysira, dbstok, dbalis FROM yag ORDER BY ysira;
SELECT 'yagdepo', d.ybag, d.dbag, d.dnbasi, d.giris, d.ckis, d.miktar FROM yagdepo d ORDER BY 2, 3, 4, 5, 6, 7;
SELECT 'yagdonem', d.* FROM yagdonem d ORDER BY ybag;
SELECT 'emtia', esira, dbstok, dbdegeri, dbalis FROM emtia ORDER BY esira;
SELECT 'emtiadepo', d.ebag, d.dbag, d.dnbasi, d.giris, d.ckis, d.miktar FROM emtiadepo d ORDER BY 2, 3, 4, 5, 6, 7;
SELECT 'emtiadonem', d.* FROM emtiadonem d ORDER BY ebag;
SELECT 'cari', csira, dbborc, dbalacak, dbbkur, dbakur FROM cari ORDER BY csira;
SELECT 'caridonem', d.* FROM caridonem d ORDER BY crbag;
SELECT 'carihesap', h.* FROM carihesap h ORDER BY crbag;
