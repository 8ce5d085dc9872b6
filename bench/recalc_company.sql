-- A large synthetic company for the recalculation benchmark; :scale 1 is the full size
-- (5,000 goods, 500 oils, 20 tanks over 10 fuels, 3,000 accounts, 200,000 stock movements,
-- 20,000 sheets and transfers, 60,000 account movements).
SET search_path = dbo, public;
\set goods (5000 * :scale)::integer
\set oils (500 * :scale)::integer
\set accounts (3000 * :scale)::integer
INSERT INTO ayakit (asira) SELECT g FROM generate_series(1, 10) g;
INSERT INTO ayakitdonem (abag) SELECT g FROM generate_series(1, 10) g;
INSERT INTO tank (tsira, tsbag) SELECT g, (g - 1) % 10 + 1 FROM generate_series(1, 20) g;
INSERT INTO yag (ysira) SELECT g FROM generate_series(1, :oils) g;
INSERT INTO yagdonem (ybag) SELECT g FROM generate_series(1, :oils) g;
INSERT INTO yagdepo (ybag, dbag) SELECT g, 1 FROM generate_series(1, :oils) g;
INSERT INTO emtia (esira) OVERRIDING SYSTEM VALUE SELECT g FROM generate_series(1, :goods) g;
INSERT INTO emtiadonem (ebag) SELECT g FROM generate_series(1, :goods) g;
INSERT INTO emtiadepo (ebag, dbag) SELECT g, 1 FROM generate_series(1, :goods) g;
INSERT INTO cari (csira) SELECT g FROM generate_series(1, :accounts) g;
INSERT INTO caridonem (crbag) SELECT g FROM generate_series(1, :accounts) g;
INSERT INTO carihesap (crbag) SELECT g FROM generate_series(1, :accounts) g;

INSERT INTO ahareket (aybag, tankno, tipi, tarih, miktar, fiyat, tutar)
SELECT i % 10 + 1, i % 25, CASE WHEN i % 3 = 0 THEN 'G' ELSE 'C' END,
       timestamp '2026-01-01' + (i % 365) * interval '1 day' + (i % 86400) * interval '1 second',
       (i % 1000) / 10.0, 40 + (i % 997) / 1000.0, (i % 1000) * 4.21
  FROM generate_series(1, (40000 * :scale)::integer) i;
INSERT INTO yhareket (aybag, tankno, tipi, tarih, miktar, fiyat, tutar)
SELECT i % :oils + 1, i % 3 + 1, CASE WHEN i % 3 = 0 THEN 'G' ELSE 'C' END,
       timestamp '2026-01-01' + (i % 365) * interval '1 day' + (i % 86400) * interval '1 second',
       (i % 100) / 4.0, 10 + (i % 991) / 1000.0, (i % 100) * 2.5
  FROM generate_series(1, (40000 * :scale)::integer) i;
INSERT INTO ehareket (aybag, tankno, tipi, tarih, miktar, fiyat, tutar)
SELECT i % :goods + 1, i % 3 + 1, CASE WHEN i % 3 = 0 THEN 'G' ELSE 'C' END,
       timestamp '2026-01-01' + (i % 365) * interval '1 day' + (i % 86400) * interval '1 second',
       i % 50 - 5, 5 + (i % 983) / 1000.0, (i % 50) * 1.75
  FROM generate_series(1, (120000 * :scale)::integer) i;
INSERT INTO safisi (stoktipi, bag, depono, miktar, fiyat, tutar, tarih, evrakno)
SELECT k, CASE k WHEN 'A' THEN i % 10 + 1 WHEN 'Y' THEN i % :oils + 1 ELSE i % :goods + 1 END,
       i % 4 + 1, i % 70, 3 + (i % 89) / 1000.0, (i % 70) * 3.3, timestamp '2026-01-01', 'S' || i
  FROM (SELECT i, (ARRAY['A', 'Y', 'E', 'E'])[i % 4 + 1] AS k FROM generate_series(1, (10000 * :scale)::integer) i) s;
INSERT INTO sevk (tur, tip, bag, depono, tarih, miktar, tutar)
SELECT k, CASE WHEN i % 2 = 0 THEN 'G' ELSE 'C' END,
       CASE k WHEN 'A' THEN i % 10 + 1 WHEN 'Y' THEN i % :oils + 1 ELSE i % :goods + 1 END,
       i % 4 + 1, timestamp '2026-01-01' + (i % 365) * interval '1 day', i % 30, (i % 30) * 2.2
  FROM (SELECT i, (ARRAY['A', 'Y', 'E', 'E'])[i % 4 + 1] AS k FROM generate_series(1, (10000 * :scale)::integer) i) s;
INSERT INTO chareket (bag, tarih, icinsi, borcmu, ackapa, tutar)
SELECT i % :accounts + 1, timestamp '2026-01-01' + (i % 365) * interval '1 day',
       substr('DSNTCVX', i % 7 + 1, 1), CASE WHEN i % 2 = 0 THEN 'B' ELSE 'A' END, (i % 3 = 0)::integer::text,
       (i % 5000) / 3.0
  FROM generate_series(1, (60000 * :scale)::integer) i;
INSERT INTO cafisi (cbag, tipi, tutar, ktutar)
SELECT i % :accounts + 1, CASE WHEN i % 2 = 0 THEN 'B' ELSE 'A' END, i % 900, (i % 900) / 7.0
  FROM generate_series(1, :accounts) i;
ANALYZE;
