-- Edge cases of the stock and account recalculation, on an empty company database. Every balance
-- column starts with a stale value so the resets show.
SET search_path = dbo, public;
-- Kind and direction letters stored with blanks, as a wider column holds them.
ALTER TABLE safisi ALTER COLUMN stoktipi TYPE varchar(3);
ALTER TABLE sevk ALTER COLUMN tur TYPE varchar(3), ALTER COLUMN tip TYPE varchar(3);

-- ---------------------------------------------------------------- fuels
-- 1: tanks 4 and 3 (read in ascending number: 3 first), movements on 3, 4, 7, 9 and none.
-- 2: no tank. 5: nothing at all. 6: only outgoing. 7: no period row. Tank 8 holds an unknown fuel.
INSERT INTO ayakit (asira, dbstokdeg) VALUES (1, 999), (2, 999), (5, 999), (6, 999), (7, 999);
INSERT INTO tank (tsira, tsbag, tankdb, tankg, tankc, tsdurum) VALUES
    (4, 1, 9, 9, 9, 1), (3, 1, 9, 9, 9, 1), (8, 99, 9, 9, 9, 1), (11, 6, 9, 9, 9, 1);
INSERT INTO ayakitdonem (abag, g1, c2, topgiren, topcikandeg, songrfyt, songrtrh, sonckfyt, soncktrh) VALUES
    (1, 5, 5, 5, 5, 1.11, '2025-01-01', 2.22, '2025-01-02'),
    (2, 5, 5, 5, 5, 1.11, '2025-01-01', 2.22, '2025-01-02'),
    (5, 5, 5, 5, 5, 3.33, '2025-03-03 10:00', 4.44, '2025-04-04'),
    (6, 5, 5, 5, 5, 5.55, '2025-05-05', 6.66, '2025-06-06');
INSERT INTO ahareket (aybag, tankno, tipi, tarih, miktar, fiyat, tutar) VALUES
    (1, 3, 'G', '2026-01-10 08:00', 100, 10.125, 1012.50),
    (1, 3, 'G', '2026-01-20 09:30', 50, 10.555, 527.75),
    (1, 4, 'C', '2026-02-03', 30, 12.004, 360.12),
    (1, 7, 'G', '2026-03-04', 20, 9.995, 199.90),
    (1, 9, 'C', '2026-03-05', -2.5, 12.345, -30.86),
    (1, NULL, 'C', '2026-03-06', 1, 1, 1),
    (1, 3, 'C', NULL, 4, 1, 4),
    (2, 5, 'G', '2026-04-01', 40, 7.5, 300),
    (6, 11, 'X', '2026-05-01 13:00', 8, 8.885, 71.08),
    (7, 0, 'G', '2026-06-01', 3, 1, 3),
    (99, 8, 'G', '2026-06-01', 3, 1, 3);
INSERT INTO safisi (stoktipi, bag, depono, miktar, fiyat, tutar, tarih, evrakno) VALUES
    ('A', 1, 3, 500, 10, 5000, '2026-01-01', 'S1'),
    ('A', 1, 7, 50, 10, 100.25, '2026-01-01', 'S2'),
    ('A  ', 2, 5, 70, 10, 700, '2026-01-01', 'S3'),
    (' A ', 6, 11, 12.5, 10, 125, '2026-01-01', 'S4'),
    ('X', 1, 3, 1000, 1, 1000, '2026-01-01', 'S5'),
    ('A', 1, NULL, 1000, 1, 1000, '2026-01-01', 'S6');
INSERT INTO sevk (tur, tip, bag, depono, tarih, miktar, tutar) VALUES
    ('A', 'G', 1, 4, '2026-05-10', 15, 150),
    ('A ', '', 1, 3, '2026-05-11', 6, 60),
    ('A', 'Q', 1, 3, '2026-06-11', 1.5, 15),
    ('A', ' G ', 2, 5, '2026-07-01', 9, 90),
    ('A', NULL, 6, 11, '2026-08-01', -1, -10),
    ('A', 'G', 1, 3, NULL, 100, 100),
    ('Z', 'G', 1, 3, '2026-05-10', 100, 100);

-- ---------------------------------------------------------------- oils
-- 1: two sheets for a depot without a row, movements for a depot without a row, transfers.
-- 2: nothing but a stale depot row. 3: only outgoing movements.
INSERT INTO yag (ysira, dbstok, dbalis) VALUES (1, 9, 9), (2, 9, 9), (3, 9, 9);
INSERT INTO yagdonem (ybag, g1, topgiren, songrfyt, songrtrh, sonckfyt, soncktrh) VALUES
    (1, 5, 5, 1.11, '2025-01-01', 2.22, '2025-01-02'),
    (2, 5, 5, 1.11, '2025-01-01', 2.22, '2025-01-02'),
    (3, 5, 5, 7.77, '2025-07-07', 2.22, '2025-01-02');
INSERT INTO yagdepo (ybag, dbag, dnbasi, giris, ckis, miktar) VALUES (2, 1, 9, 9, 9, 9), (3, 1, 9, 9, 9, 9);
INSERT INTO yhareket (aybag, tankno, tipi, tarih, miktar, fiyat, tutar) VALUES
    (1, 2, 'G', '2026-01-15', 7, 3.333, 23.33),
    (1, 2, 'C', '2026-02-15', 3, 4.445, 13.34),
    (3, 1, 'C', '2026-09-09', 2, 5.5, 11);
INSERT INTO safisi (stoktipi, bag, depono, miktar, fiyat, tutar, tarih, evrakno) VALUES
    ('Y', 1, 1, 10, 2.5, 25, '2026-01-01', 'Y1'),
    ('Y', 1, 1, 5, 3.125, 15.63, '2026-01-02', 'Y2');
INSERT INTO sevk (tur, tip, bag, depono, tarih, miktar, tutar) VALUES
    ('Y', 'G', 1, 1, '2026-04-04', 4, 40),
    ('Y', NULL, 1, 5, '2026-04-05', 2, 20);

-- ---------------------------------------------------------------- goods
-- 1: two sheets (10 and 5, amounts 100 and 60) on an existing depot row. 2: incoming then
-- outgoing on a depot without a row. 3: nothing. 4: a sheet amount too wide for the picture.
INSERT INTO emtia (esira, dbstok, dbdegeri, dbalis) OVERRIDING SYSTEM VALUE VALUES (1, 9, 9, 9), (2, 9, 9, 9), (3, 9, 9, 9), (4, 9, 9, 9);
INSERT INTO emtiadonem (ebag, g1, topgiren, topgrdeg, songrfyt, songrtrh, sonckfyt, soncktrh) VALUES
    (1, 5, 5, 5, 1.11, '2025-01-01', 2.22, '2025-01-02'),
    (2, 5, 5, 5, 1.11, '2025-01-01', 2.22, '2025-01-02'),
    (3, 5, 5, 5, 8.88, '2025-08-08', 9.99, '2025-09-09');
INSERT INTO emtiadepo (ebag, dbag, dnbasi, giris, ckis, miktar) VALUES (1, 1, 9, 9, 9, 9);
INSERT INTO ehareket (aybag, tankno, tipi, tarih, miktar, fiyat, tutar) VALUES
    (2, 4, 'G', '2026-03-01', 12, 2.675, 32.10),
    (2, 4, 'C', '2026-03-20', 5, 3.001, 15.01),
    (2, 4, 'C', '2026-11-20', 1, 2.999, 3);
INSERT INTO safisi (stoktipi, bag, depono, miktar, fiyat, tutar, tarih, evrakno) VALUES
    ('E', 1, 1, 10, 1.5, 100, '2026-01-01', 'E1'),
    ('E', 1, 1, 5, 2.345, 60, '2026-01-02', 'E2'),
    ('E', 4, 2, 1, 1, 200000000000, '2026-01-01', 'E3');
INSERT INTO sevk (tur, tip, bag, depono, tarih, miktar, tutar) VALUES
    ('E', 'G', 2, 4, '2026-12-01', 2, 20);

-- ---------------------------------------------------------------- current accounts
-- 1: debit T closed. 2: debit T open. 3: credit V open. 4: other kinds, negative amounts, one
-- amount too wide. 5: opening sheets on both sides. 6: nothing. 7: no period or totals rows.
INSERT INTO cari (csira, dbborc, dbalacak, dbbkur, dbakur) VALUES
    (1, 9, 9, 9, 9), (2, 9, 9, 9, 9), (3, 9, 9, 9, 9), (4, 9, 9, 9, 9), (5, 9, 9, 9, 9), (6, 9, 9, 9, 9), (7, 9, 9, 9, 9);
INSERT INTO caridonem (crbag, btut1, atut3) SELECT g, 9, 9 FROM generate_series(1, 6) g;
INSERT INTO carihesap (crbag, fatborc, fatalacak, nakborc, tborc, talacak, dovizborc, songrtarih)
    SELECT g, 9, 9, 9, 9, 9, 7, '2025-01-01' FROM generate_series(1, 6) g;
INSERT INTO chareket (bag, tarih, icinsi, borcmu, ackapa, tutar) VALUES
    (1, '2026-03-10', 'T', 'B', '1', 100),
    (2, '2026-03-10', 'T', 'B', '0', 100),
    (3, '2026-04-10', 'V', 'A', NULL, 80.5),
    (3, '2026-04-11', 'T', 'A', '1', 20),
    (4, '2026-01-05', 'X', 'B', '1', 10),
    (4, '2026-01-06', 'D', 'B', '1', -5.25),
    (4, '2026-02-06', 'S', NULL, '1', 7),
    (4, '2026-02-07', 'N', 'B', '0', 3),
    (4, '2026-02-08', 'C', 'A', '1', 4),
    (4, '2026-05-01', 'N', 'A', '1', 123456789012),
    (4, NULL, 'N', 'B', '1', 50),
    (7, '2026-06-01', 'N', 'B', '1', 11);
INSERT INTO cafisi (cbag, tipi, tutar, ktutar) VALUES
    (5, 'B', 100, 10), (5, 'B', 20.5, 2), (5, 'A', 40, 4), (5, NULL, 1, 0.5);
