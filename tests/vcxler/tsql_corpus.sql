-- Every statement text the program sends to SQL Server, by name; rendered by
-- tests/vcxler/tsql_corpus_test.cpp.

-- name: adapter/vizedar/select
select * from asistan
GO

-- name: adapter/vizedar/insert
INSERT INTO asistan ("duzenleme", "d_gunayyil", "d_saat", "d_gun1", "d_gun2", "d_gun3", "d_gun4", "d_gun5", "d_gun6", "d_gun7", "d_ayingunu", "yedekleme", "y_gunayyil", "y_saat", "y_gun1", "y_gun2", "y_gun3", "y_gun4", "y_gun5", "y_gun6", "y_gun7", "y_ayingunu", "dosyala", "dguncelle", "dg_gunayyil", "dg_saat", "dg_gun1", "dg_gun2", "dg_gun3", "dg_gun4", "dg_gun5", "dg_gun6", "dg_gun7", "dg_ayingunu", "firma", "online") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/vizedar/update
UPDATE asistan SET "duzenleme" = ?, "d_gunayyil" = ?, "d_saat" = ?, "d_gun1" = ?, "d_gun2" = ?, "d_gun3" = ?, "d_gun4" = ?, "d_gun5" = ?, "d_gun6" = ?, "d_gun7" = ?, "d_ayingunu" = ?, "yedekleme" = ?, "y_gunayyil" = ?, "y_saat" = ?, "y_gun1" = ?, "y_gun2" = ?, "y_gun3" = ?, "y_gun4" = ?, "y_gun5" = ?, "y_gun6" = ?, "y_gun7" = ?, "y_ayingunu" = ?, "dosyala" = ?, "dguncelle" = ?, "dg_gunayyil" = ?, "dg_saat" = ?, "dg_gun1" = ?, "dg_gun2" = ?, "dg_gun3" = ?, "dg_gun4" = ?, "dg_gun5" = ?, "dg_gun6" = ?, "dg_gun7" = ?, "dg_ayingunu" = ?, "firma" = ?, "online" = ? WHERE "duzenleme" = ? AND "d_gunayyil" = ? AND "d_saat" = ? AND "d_gun1" = ? AND "d_gun2" = ? AND "d_gun3" = ? AND "d_gun4" = ? AND "d_gun5" = ? AND "d_gun6" = ? AND "d_gun7" = ? AND "d_ayingunu" = ? AND "yedekleme" = ? AND "y_gunayyil" = ? AND "y_saat" = ? AND "y_gun1" = ? AND "y_gun2" = ? AND "y_gun3" = ? AND "y_gun4" = ? AND "y_gun5" = ? AND "y_gun6" = ? AND "y_gun7" = ? AND "y_ayingunu" = ? AND "dosyala" = ? AND "dguncelle" = ? AND "dg_gunayyil" = ? AND "dg_saat" = ? AND "dg_gun1" = ? AND "dg_gun2" = ? AND "dg_gun3" = ? AND "dg_gun4" = ? AND "dg_gun5" = ? AND "dg_gun6" = ? AND "dg_gun7" = ? AND "dg_ayingunu" = ? AND "firma" = ? AND "online" = ? AND (SELECT COUNT(*) FROM asistan WHERE "duzenleme" = ? AND "d_gunayyil" = ? AND "d_saat" = ? AND "d_gun1" = ? AND "d_gun2" = ? AND "d_gun3" = ? AND "d_gun4" = ? AND "d_gun5" = ? AND "d_gun6" = ? AND "d_gun7" = ? AND "d_ayingunu" = ? AND "yedekleme" = ? AND "y_gunayyil" = ? AND "y_saat" = ? AND "y_gun1" = ? AND "y_gun2" = ? AND "y_gun3" = ? AND "y_gun4" = ? AND "y_gun5" = ? AND "y_gun6" = ? AND "y_gun7" = ? AND "y_ayingunu" = ? AND "dosyala" = ? AND "dguncelle" = ? AND "dg_gunayyil" = ? AND "dg_saat" = ? AND "dg_gun1" = ? AND "dg_gun2" = ? AND "dg_gun3" = ? AND "dg_gun4" = ? AND "dg_gun5" = ? AND "dg_gun6" = ? AND "dg_gun7" = ? AND "dg_ayingunu" = ? AND "firma" = ? AND "online" = ?) = 1
GO

-- name: adapter/vizedar/delete
DELETE FROM asistan WHERE "duzenleme" = ? AND "d_gunayyil" = ? AND "d_saat" = ? AND "d_gun1" = ? AND "d_gun2" = ? AND "d_gun3" = ? AND "d_gun4" = ? AND "d_gun5" = ? AND "d_gun6" = ? AND "d_gun7" = ? AND "d_ayingunu" = ? AND "yedekleme" = ? AND "y_gunayyil" = ? AND "y_saat" = ? AND "y_gun1" = ? AND "y_gun2" = ? AND "y_gun3" = ? AND "y_gun4" = ? AND "y_gun5" = ? AND "y_gun6" = ? AND "y_gun7" = ? AND "y_ayingunu" = ? AND "dosyala" = ? AND "dguncelle" = ? AND "dg_gunayyil" = ? AND "dg_saat" = ? AND "dg_gun1" = ? AND "dg_gun2" = ? AND "dg_gun3" = ? AND "dg_gun4" = ? AND "dg_gun5" = ? AND "dg_gun6" = ? AND "dg_gun7" = ? AND "dg_ayingunu" = ? AND "firma" = ? AND "online" = ? AND (SELECT COUNT(*) FROM asistan WHERE "duzenleme" = ? AND "d_gunayyil" = ? AND "d_saat" = ? AND "d_gun1" = ? AND "d_gun2" = ? AND "d_gun3" = ? AND "d_gun4" = ? AND "d_gun5" = ? AND "d_gun6" = ? AND "d_gun7" = ? AND "d_ayingunu" = ? AND "yedekleme" = ? AND "y_gunayyil" = ? AND "y_saat" = ? AND "y_gun1" = ? AND "y_gun2" = ? AND "y_gun3" = ? AND "y_gun4" = ? AND "y_gun5" = ? AND "y_gun6" = ? AND "y_gun7" = ? AND "y_ayingunu" = ? AND "dosyala" = ? AND "dguncelle" = ? AND "dg_gunayyil" = ? AND "dg_saat" = ? AND "dg_gun1" = ? AND "dg_gun2" = ? AND "dg_gun3" = ? AND "dg_gun4" = ? AND "dg_gun5" = ? AND "dg_gun6" = ? AND "dg_gun7" = ? AND "dg_ayingunu" = ? AND "firma" = ? AND "online" = ?) = 1
GO

-- name: adapter/vizedar/count
SELECT COUNT(*) FROM asistan WHERE "duzenleme" = ? AND "d_gunayyil" = ? AND "d_saat" = ? AND "d_gun1" = ? AND "d_gun2" = ? AND "d_gun3" = ? AND "d_gun4" = ? AND "d_gun5" = ? AND "d_gun6" = ? AND "d_gun7" = ? AND "d_ayingunu" = ? AND "yedekleme" = ? AND "y_gunayyil" = ? AND "y_saat" = ? AND "y_gun1" = ? AND "y_gun2" = ? AND "y_gun3" = ? AND "y_gun4" = ? AND "y_gun5" = ? AND "y_gun6" = ? AND "y_gun7" = ? AND "y_ayingunu" = ? AND "dosyala" = ? AND "dguncelle" = ? AND "dg_gunayyil" = ? AND "dg_saat" = ? AND "dg_gun1" = ? AND "dg_gun2" = ? AND "dg_gun3" = ? AND "dg_gun4" = ? AND "dg_gun5" = ? AND "dg_gun6" = ? AND "dg_gun7" = ? AND "dg_ayingunu" = ? AND "firma" = ? AND "online" = ?
GO

-- name: adapter/vizedar/update-only-row
UPDATE asistan SET "duzenleme" = ?, "d_gunayyil" = ?, "d_saat" = ?, "d_gun1" = ?, "d_gun2" = ?, "d_gun3" = ?, "d_gun4" = ?, "d_gun5" = ?, "d_gun6" = ?, "d_gun7" = ?, "d_ayingunu" = ?, "yedekleme" = ?, "y_gunayyil" = ?, "y_saat" = ?, "y_gun1" = ?, "y_gun2" = ?, "y_gun3" = ?, "y_gun4" = ?, "y_gun5" = ?, "y_gun6" = ?, "y_gun7" = ?, "y_ayingunu" = ?, "dosyala" = ?, "dguncelle" = ?, "dg_gunayyil" = ?, "dg_saat" = ?, "dg_gun1" = ?, "dg_gun2" = ?, "dg_gun3" = ?, "dg_gun4" = ?, "dg_gun5" = ?, "dg_gun6" = ?, "dg_gun7" = ?, "dg_ayingunu" = ?, "firma" = ?, "online" = ? WHERE 1 = 1 AND (SELECT COUNT(*) FROM asistan WHERE 1 = 1) = 1
GO

-- name: adapter/backups/select
select * from backups
GO

-- name: adapter/backups/insert
INSERT INTO backups ("tarih", "dosya", "db", "device") VALUES (?, ?, ?, ?)
GO

-- name: adapter/backups/update
UPDATE backups SET "tarih" = ?, "dosya" = ?, "db" = ?, "device" = ? WHERE "tarih" = ? AND "dosya" = ? AND "db" = ? AND "device" = ? AND (SELECT COUNT(*) FROM backups WHERE "tarih" = ? AND "dosya" = ? AND "db" = ? AND "device" = ?) = 1
GO

-- name: adapter/backups/delete
DELETE FROM backups WHERE "tarih" = ? AND "dosya" = ? AND "db" = ? AND "device" = ? AND (SELECT COUNT(*) FROM backups WHERE "tarih" = ? AND "dosya" = ? AND "db" = ? AND "device" = ?) = 1
GO

-- name: adapter/backups/count
SELECT COUNT(*) FROM backups WHERE "tarih" = ? AND "dosya" = ? AND "db" = ? AND "device" = ?
GO

-- name: adapter/firmalar/select
select * from firmalar
GO

-- name: adapter/kullanici/select
select * from kullanici
GO

-- name: adapter/kullanici/insert
INSERT INTO kullanici ("kulno", "kulismi", "girtar", "girsaat", "ciktar", "ciksaat", "kuldrm", "kulnet", "ksira", "sifre") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/kullanici/update
UPDATE kullanici SET "kulno" = ?, "kulismi" = ?, "girtar" = ?, "girsaat" = ?, "ciktar" = ?, "ciksaat" = ?, "kuldrm" = ?, "kulnet" = ?, "ksira" = ?, "sifre" = ? WHERE "kulno" = ? AND "kulismi" = ? AND "girtar" = ? AND "girsaat" = ? AND "ciktar" = ? AND "ciksaat" = ? AND "kuldrm" = ? AND "kulnet" = ? AND "ksira" = ? AND "sifre" = ? AND (SELECT COUNT(*) FROM kullanici WHERE "kulno" = ? AND "kulismi" = ? AND "girtar" = ? AND "girsaat" = ? AND "ciktar" = ? AND "ciksaat" = ? AND "kuldrm" = ? AND "kulnet" = ? AND "ksira" = ? AND "sifre" = ?) = 1
GO

-- name: adapter/kullanici/delete
DELETE FROM kullanici WHERE "kulno" = ? AND "kulismi" = ? AND "girtar" = ? AND "girsaat" = ? AND "ciktar" = ? AND "ciksaat" = ? AND "kuldrm" = ? AND "kulnet" = ? AND "ksira" = ? AND "sifre" = ? AND (SELECT COUNT(*) FROM kullanici WHERE "kulno" = ? AND "kulismi" = ? AND "girtar" = ? AND "girsaat" = ? AND "ciktar" = ? AND "ciksaat" = ? AND "kuldrm" = ? AND "kulnet" = ? AND "ksira" = ? AND "sifre" = ?) = 1
GO

-- name: adapter/kullanici/count
SELECT COUNT(*) FROM kullanici WHERE "kulno" = ? AND "kulismi" = ? AND "girtar" = ? AND "girsaat" = ? AND "ciktar" = ? AND "ciksaat" = ? AND "kuldrm" = ? AND "kulnet" = ? AND "ksira" = ? AND "sifre" = ?
GO

-- name: adapter/ftpbilgi/select
select * from ftpbilgi
GO

-- name: adapter/ftpbilgi/insert
INSERT INTO ftpbilgi ("firma", "gidentrh", "gidendsy", "gelentrh", "gelendsy", "drm") VALUES (?, ?, ?, ?, ?, ?)
GO

-- name: adapter/ftpbilgi/update
UPDATE ftpbilgi SET "firma" = ?, "gidentrh" = ?, "gidendsy" = ?, "gelentrh" = ?, "gelendsy" = ?, "drm" = ? WHERE "firma" = ? AND "gidentrh" = ? AND "gidendsy" = ? AND "gelentrh" = ? AND "gelendsy" = ? AND "drm" = ? AND (SELECT COUNT(*) FROM ftpbilgi WHERE "firma" = ? AND "gidentrh" = ? AND "gidendsy" = ? AND "gelentrh" = ? AND "gelendsy" = ? AND "drm" = ?) = 1
GO

-- name: adapter/ftpbilgi/delete
DELETE FROM ftpbilgi WHERE "firma" = ? AND "gidentrh" = ? AND "gidendsy" = ? AND "gelentrh" = ? AND "gelendsy" = ? AND "drm" = ? AND (SELECT COUNT(*) FROM ftpbilgi WHERE "firma" = ? AND "gidentrh" = ? AND "gidendsy" = ? AND "gelentrh" = ? AND "gelendsy" = ? AND "drm" = ?) = 1
GO

-- name: adapter/ftpbilgi/count
SELECT COUNT(*) FROM ftpbilgi WHERE "firma" = ? AND "gidentrh" = ? AND "gidendsy" = ? AND "gelentrh" = ? AND "gelendsy" = ? AND "drm" = ?
GO

-- name: adapter/ftpicerik/select
select * from ftpicerik
GO

-- name: adapter/ftpicerik/insert
INSERT INTO ftpicerik ("firma", "dosyaadi", "icerik", "sno", "drm") VALUES (?, ?, ?, ?, ?)
GO

-- name: adapter/ftpicerik/update
UPDATE ftpicerik SET "firma" = ?, "dosyaadi" = ?, "icerik" = ?, "sno" = ?, "drm" = ? WHERE "firma" = ? AND "dosyaadi" = ? AND "icerik" = ? AND "sno" = ? AND "drm" = ? AND (SELECT COUNT(*) FROM ftpicerik WHERE "firma" = ? AND "dosyaadi" = ? AND "icerik" = ? AND "sno" = ? AND "drm" = ?) = 1
GO

-- name: adapter/ftpicerik/delete
DELETE FROM ftpicerik WHERE "firma" = ? AND "dosyaadi" = ? AND "icerik" = ? AND "sno" = ? AND "drm" = ? AND (SELECT COUNT(*) FROM ftpicerik WHERE "firma" = ? AND "dosyaadi" = ? AND "icerik" = ? AND "sno" = ? AND "drm" = ?) = 1
GO

-- name: adapter/ftpicerik/count
SELECT COUNT(*) FROM ftpicerik WHERE "firma" = ? AND "dosyaadi" = ? AND "icerik" = ? AND "sno" = ? AND "drm" = ?
GO

-- name: adapter/ftpparam/select
select * from ftpparam
GO

-- name: adapter/ftpparam/insert
INSERT INTO ftpparam ("otomatikkod", "sunucu", "kullanici", "sifre", "import", "export", "exbastime", "exbittime", "experyod", "imbastime", "imbittime", "imperyod", "hedefyolu", "dosyayap") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/ftpparam/update
UPDATE ftpparam SET "otomatikkod" = ?, "sunucu" = ?, "kullanici" = ?, "sifre" = ?, "import" = ?, "export" = ?, "exbastime" = ?, "exbittime" = ?, "experyod" = ?, "imbastime" = ?, "imbittime" = ?, "imperyod" = ?, "hedefyolu" = ?, "dosyayap" = ? WHERE "otomatikkod" = ? AND "sunucu" = ? AND "kullanici" = ? AND "sifre" = ? AND "import" = ? AND "export" = ? AND "exbastime" = ? AND "exbittime" = ? AND "experyod" = ? AND "imbastime" = ? AND "imbittime" = ? AND "imperyod" = ? AND "hedefyolu" = ? AND "dosyayap" = ? AND (SELECT COUNT(*) FROM ftpparam WHERE "otomatikkod" = ? AND "sunucu" = ? AND "kullanici" = ? AND "sifre" = ? AND "import" = ? AND "export" = ? AND "exbastime" = ? AND "exbittime" = ? AND "experyod" = ? AND "imbastime" = ? AND "imbittime" = ? AND "imperyod" = ? AND "hedefyolu" = ? AND "dosyayap" = ?) = 1
GO

-- name: adapter/ftpparam/delete
DELETE FROM ftpparam WHERE "otomatikkod" = ? AND "sunucu" = ? AND "kullanici" = ? AND "sifre" = ? AND "import" = ? AND "export" = ? AND "exbastime" = ? AND "exbittime" = ? AND "experyod" = ? AND "imbastime" = ? AND "imbittime" = ? AND "imperyod" = ? AND "hedefyolu" = ? AND "dosyayap" = ? AND (SELECT COUNT(*) FROM ftpparam WHERE "otomatikkod" = ? AND "sunucu" = ? AND "kullanici" = ? AND "sifre" = ? AND "import" = ? AND "export" = ? AND "exbastime" = ? AND "exbittime" = ? AND "experyod" = ? AND "imbastime" = ? AND "imbittime" = ? AND "imperyod" = ? AND "hedefyolu" = ? AND "dosyayap" = ?) = 1
GO

-- name: adapter/ftpparam/count
SELECT COUNT(*) FROM ftpparam WHERE "otomatikkod" = ? AND "sunucu" = ? AND "kullanici" = ? AND "sifre" = ? AND "import" = ? AND "export" = ? AND "exbastime" = ? AND "exbittime" = ? AND "experyod" = ? AND "imbastime" = ? AND "imbittime" = ? AND "imperyod" = ? AND "hedefyolu" = ? AND "dosyayap" = ?
GO

-- name: adapter/ftpparam/update-only-row
UPDATE ftpparam SET "otomatikkod" = ?, "sunucu" = ?, "kullanici" = ?, "sifre" = ?, "import" = ?, "export" = ?, "exbastime" = ?, "exbittime" = ?, "experyod" = ?, "imbastime" = ?, "imbittime" = ?, "imperyod" = ?, "hedefyolu" = ?, "dosyayap" = ? WHERE 1 = 1 AND (SELECT COUNT(*) FROM ftpparam WHERE 1 = 1) = 1
GO

-- name: adapter/cari/select
select * from cari
GO

-- name: adapter/cari/insert
INSERT INTO cari ("atarih", "krbag", "mkodu", "ckodu", "cokod1", "cokod2", "cgno", "cunvan", "cadi", "ccinsi", "cadres1", "cadres2", "cadres3", "vergino", "vergidaire", "tel1", "tel2", "faks", "cdrm", "sbtgun", "oplan", "iskgrup1", "iskgrup2", "iskgrup3", "vdfark", "kreditb", "risktb", "fiyatkod", "cnot", "rsm", "kartno", "mtsno", "gecsur", "dbborc", "dbalacak", "dbakur", "dbbkur", "dbkurf", "csira", "logd") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/cari/update
UPDATE cari SET "atarih" = ?, "krbag" = ?, "mkodu" = ?, "ckodu" = ?, "cokod1" = ?, "cokod2" = ?, "cgno" = ?, "cunvan" = ?, "cadi" = ?, "ccinsi" = ?, "cadres1" = ?, "cadres2" = ?, "cadres3" = ?, "vergino" = ?, "vergidaire" = ?, "tel1" = ?, "tel2" = ?, "faks" = ?, "cdrm" = ?, "sbtgun" = ?, "oplan" = ?, "iskgrup1" = ?, "iskgrup2" = ?, "iskgrup3" = ?, "vdfark" = ?, "kreditb" = ?, "risktb" = ?, "fiyatkod" = ?, "cnot" = ?, "rsm" = ?, "kartno" = ?, "mtsno" = ?, "gecsur" = ?, "dbborc" = ?, "dbalacak" = ?, "dbakur" = ?, "dbbkur" = ?, "dbkurf" = ?, "csira" = ?, "logd" = ? WHERE "csira" = ?
GO

-- name: adapter/cari/delete
DELETE FROM cari WHERE "csira" = ?
GO

-- name: adapter/cari/count
SELECT COUNT(*) FROM cari WHERE "csira" = ?
GO

-- name: adapter/emtia/select
select * from emtia
GO

-- name: adapter/emtia/insert
INSERT INTO emtia ("atarih", "ekodu", "eokod1", "eokod2", "eadi", "efadi", "birim1", "birim2", "birim3", "carpan1", "carpan2", "carpan3", "grupbag", "reyonbag", "afiyat1", "afiyat2", "afiyat3", "sfiyat1", "sfiyat2", "sfiyat3", "averno", "sverno", "mcikis", "mgiris", "dbstok", "dbdegeri", "dbalis", "dbsatis", "kur", "hedef", "aeno", "enot", "ktipi", "stakip_bag", "mml", "k", "logd") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/emtia/update
UPDATE emtia SET "atarih" = ?, "ekodu" = ?, "eokod1" = ?, "eokod2" = ?, "eadi" = ?, "efadi" = ?, "birim1" = ?, "birim2" = ?, "birim3" = ?, "carpan1" = ?, "carpan2" = ?, "carpan3" = ?, "grupbag" = ?, "reyonbag" = ?, "afiyat1" = ?, "afiyat2" = ?, "afiyat3" = ?, "sfiyat1" = ?, "sfiyat2" = ?, "sfiyat3" = ?, "averno" = ?, "sverno" = ?, "mcikis" = ?, "mgiris" = ?, "dbstok" = ?, "dbdegeri" = ?, "dbalis" = ?, "dbsatis" = ?, "kur" = ?, "hedef" = ?, "aeno" = ?, "enot" = ?, "ktipi" = ?, "stakip_bag" = ?, "mml" = ?, "k" = ?, "logd" = ? WHERE "esira" = ?
GO

-- name: adapter/emtia/delete
DELETE FROM emtia WHERE "esira" = ?
GO

-- name: adapter/emtia/count
SELECT COUNT(*) FROM emtia WHERE "esira" = ?
GO

-- name: adapter/yag/select
select * from yag
GO

-- name: adapter/yag/insert
INSERT INTO yag ("atarih", "ykodu", "yokod1", "yokod2", "yadi", "afiyat1", "afiyat2", "afiyat3", "sfiyat1", "sfiyat2", "sfiyat3", "averno", "sverno", "ysira", "mgiris", "mcikis", "dbstok", "dbalis", "dbsatis", "kur", "hedef", "ynot", "logd") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/yag/update
UPDATE yag SET "atarih" = ?, "ykodu" = ?, "yokod1" = ?, "yokod2" = ?, "yadi" = ?, "afiyat1" = ?, "afiyat2" = ?, "afiyat3" = ?, "sfiyat1" = ?, "sfiyat2" = ?, "sfiyat3" = ?, "averno" = ?, "sverno" = ?, "ysira" = ?, "mgiris" = ?, "mcikis" = ?, "dbstok" = ?, "dbalis" = ?, "dbsatis" = ?, "kur" = ?, "hedef" = ?, "ynot" = ?, "logd" = ? WHERE "ysira" = ?
GO

-- name: adapter/yag/delete
DELETE FROM yag WHERE "ysira" = ?
GO

-- name: adapter/yag/count
SELECT COUNT(*) FROM yag WHERE "ysira" = ?
GO

-- name: adapter/ayakit/select
select * from ayakit
GO

-- name: adapter/ayakit/insert
INSERT INTO ayakit ("atarih", "akod", "aokod1", "aokod2", "aadi", "afiyat1", "sfiyat1", "sfiyat2", "sfiyat3", "sfiyat4", "sfiyat5", "averno", "sverno", "asira", "mgiris", "mcikis", "dbstokdeg", "kur", "hedef", "anot", "logd", "songirisfyt", "songrstrh") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/ayakit/update
UPDATE ayakit SET "atarih" = ?, "akod" = ?, "aokod1" = ?, "aokod2" = ?, "aadi" = ?, "afiyat1" = ?, "sfiyat1" = ?, "sfiyat2" = ?, "sfiyat3" = ?, "sfiyat4" = ?, "sfiyat5" = ?, "averno" = ?, "sverno" = ?, "asira" = ?, "mgiris" = ?, "mcikis" = ?, "dbstokdeg" = ?, "kur" = ?, "hedef" = ?, "anot" = ?, "logd" = ?, "songirisfyt" = ?, "songrstrh" = ? WHERE "asira" = ?
GO

-- name: adapter/ayakit/delete
DELETE FROM ayakit WHERE "asira" = ?
GO

-- name: adapter/ayakit/count
SELECT COUNT(*) FROM ayakit WHERE "asira" = ?
GO

-- name: adapter/tank/select
select * from tank
GO

-- name: adapter/tank/insert
INSERT INTO tank ("atarih", "tkod", "tadi", "tnot", "tsbag", "tsira", "tankdb", "tankg", "tankc", "logd") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/tank/update
UPDATE tank SET "atarih" = ?, "tkod" = ?, "tadi" = ?, "tnot" = ?, "tsbag" = ?, "tsira" = ?, "tankdb" = ?, "tankg" = ?, "tankc" = ?, "logd" = ? WHERE "tsira" = ?
GO

-- name: adapter/tank/delete
DELETE FROM tank WHERE "tsira" = ?
GO

-- name: adapter/tank/count
SELECT COUNT(*) FROM tank WHERE "tsira" = ?
GO

-- name: adapter/kslsafisi/select
select * from safisi 
GO

-- name: adapter/kslsafisi/insert
INSERT INTO safisi ("tarih", "bag", "miktar", "fiyat", "aciklama", "tutar", "evrakno", "depono", "stoktipi", "logd") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/kslsafisi/update
UPDATE safisi SET "tarih" = ?, "bag" = ?, "miktar" = ?, "fiyat" = ?, "aciklama" = ?, "tutar" = ?, "evrakno" = ?, "depono" = ?, "stoktipi" = ?, "logd" = ? WHERE "tarih" = ? AND "bag" = ? AND "miktar" = ? AND "fiyat" = ? AND "aciklama" = ? AND "tutar" = ? AND "evrakno" = ? AND "depono" = ? AND "stoktipi" = ? AND "logd" = ? AND (SELECT COUNT(*) FROM safisi WHERE "tarih" = ? AND "bag" = ? AND "miktar" = ? AND "fiyat" = ? AND "aciklama" = ? AND "tutar" = ? AND "evrakno" = ? AND "depono" = ? AND "stoktipi" = ? AND "logd" = ?) = 1
GO

-- name: adapter/kslsafisi/delete
DELETE FROM safisi WHERE "tarih" = ? AND "bag" = ? AND "miktar" = ? AND "fiyat" = ? AND "aciklama" = ? AND "tutar" = ? AND "evrakno" = ? AND "depono" = ? AND "stoktipi" = ? AND "logd" = ? AND (SELECT COUNT(*) FROM safisi WHERE "tarih" = ? AND "bag" = ? AND "miktar" = ? AND "fiyat" = ? AND "aciklama" = ? AND "tutar" = ? AND "evrakno" = ? AND "depono" = ? AND "stoktipi" = ? AND "logd" = ?) = 1
GO

-- name: adapter/kslsafisi/count
SELECT COUNT(*) FROM safisi WHERE "tarih" = ? AND "bag" = ? AND "miktar" = ? AND "fiyat" = ? AND "aciklama" = ? AND "tutar" = ? AND "evrakno" = ? AND "depono" = ? AND "stoktipi" = ? AND "logd" = ?
GO

-- name: adapter/kslsevk/select
select * from sevk 
GO

-- name: adapter/kslyagdepo/select
select * from yagdepo 
GO

-- name: adapter/kslemtiadepo/select
select * from emtiadepo 
GO

-- name: adapter/avstkguncel/select
select * from astkguncel 
GO

-- name: adapter/yvstkguncel/select
select * from ystkguncel 
GO

-- name: adapter/vvstkguncel/select
select * from stkguncel 
GO

-- name: adapter/astksong/select
select * from astksongirenler(7)
GO

-- name: adapter/astksonc/select
select * from astksoncikanlar(7)
GO

-- name: adapter/ystksong/select
select * from ystksongirenler(7)
GO

-- name: adapter/ystksonc/select
select * from ystksoncikanlar(7)
GO

-- name: adapter/fstksong/select
select * from stksongirenler(7)
GO

-- name: adapter/fstksonc/select
select * from stksoncikanlar(7)
GO

-- name: adapter/kslcafisi/select
select * from stkgcafisi 
GO

-- name: adapter/stkghareket/select
select * from stkghareket 
GO

-- name: adapter/gparam/select
select * from Gparam
GO

-- name: adapter/gparam/insert
INSERT INTO Gparam ("firmaadi", "calistip", "otosis", "otoyol1", "otoyol2", "tankyol", "saysis", "evraktar", "kktar", "ksgtar", "guncel", "sifre", "hbag", "gkt", "srvr", "dbuser", "dbpass", "vey", "czfp", "chgp", "eserig", "logd", "bbas", "buzun", "mbas", "muzun", "elterdosyasi", "dosyaadi", "sqlkstlm", "ip", "port") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/gparam/update
UPDATE Gparam SET "firmaadi" = ?, "calistip" = ?, "otosis" = ?, "otoyol1" = ?, "otoyol2" = ?, "tankyol" = ?, "saysis" = ?, "evraktar" = ?, "kktar" = ?, "ksgtar" = ?, "guncel" = ?, "sifre" = ?, "hbag" = ?, "gkt" = ?, "srvr" = ?, "dbuser" = ?, "dbpass" = ?, "vey" = ?, "czfp" = ?, "chgp" = ?, "eserig" = ?, "logd" = ?, "bbas" = ?, "buzun" = ?, "mbas" = ?, "muzun" = ?, "elterdosyasi" = ?, "dosyaadi" = ?, "sqlkstlm" = ?, "ip" = ?, "port" = ? WHERE "firmaadi" = ? AND "calistip" = ? AND "otosis" = ? AND "otoyol1" = ? AND "otoyol2" = ? AND "tankyol" = ? AND "saysis" = ? AND "evraktar" = ? AND "kktar" = ? AND "ksgtar" = ? AND "guncel" = ? AND "sifre" = ? AND "hbag" = ? AND "gkt" = ? AND "srvr" = ? AND "dbuser" = ? AND "dbpass" = ? AND "vey" = ? AND "czfp" = ? AND "chgp" = ? AND "eserig" = ? AND "logd" = ? AND "bbas" = ? AND "buzun" = ? AND "mbas" = ? AND "muzun" = ? AND "elterdosyasi" = ? AND "dosyaadi" = ? AND "sqlkstlm" = ? AND "ip" = ? AND "port" = ? AND (SELECT COUNT(*) FROM Gparam WHERE "firmaadi" = ? AND "calistip" = ? AND "otosis" = ? AND "otoyol1" = ? AND "otoyol2" = ? AND "tankyol" = ? AND "saysis" = ? AND "evraktar" = ? AND "kktar" = ? AND "ksgtar" = ? AND "guncel" = ? AND "sifre" = ? AND "hbag" = ? AND "gkt" = ? AND "srvr" = ? AND "dbuser" = ? AND "dbpass" = ? AND "vey" = ? AND "czfp" = ? AND "chgp" = ? AND "eserig" = ? AND "logd" = ? AND "bbas" = ? AND "buzun" = ? AND "mbas" = ? AND "muzun" = ? AND "elterdosyasi" = ? AND "dosyaadi" = ? AND "sqlkstlm" = ? AND "ip" = ? AND "port" = ?) = 1
GO

-- name: adapter/gparam/delete
DELETE FROM Gparam WHERE "firmaadi" = ? AND "calistip" = ? AND "otosis" = ? AND "otoyol1" = ? AND "otoyol2" = ? AND "tankyol" = ? AND "saysis" = ? AND "evraktar" = ? AND "kktar" = ? AND "ksgtar" = ? AND "guncel" = ? AND "sifre" = ? AND "hbag" = ? AND "gkt" = ? AND "srvr" = ? AND "dbuser" = ? AND "dbpass" = ? AND "vey" = ? AND "czfp" = ? AND "chgp" = ? AND "eserig" = ? AND "logd" = ? AND "bbas" = ? AND "buzun" = ? AND "mbas" = ? AND "muzun" = ? AND "elterdosyasi" = ? AND "dosyaadi" = ? AND "sqlkstlm" = ? AND "ip" = ? AND "port" = ? AND (SELECT COUNT(*) FROM Gparam WHERE "firmaadi" = ? AND "calistip" = ? AND "otosis" = ? AND "otoyol1" = ? AND "otoyol2" = ? AND "tankyol" = ? AND "saysis" = ? AND "evraktar" = ? AND "kktar" = ? AND "ksgtar" = ? AND "guncel" = ? AND "sifre" = ? AND "hbag" = ? AND "gkt" = ? AND "srvr" = ? AND "dbuser" = ? AND "dbpass" = ? AND "vey" = ? AND "czfp" = ? AND "chgp" = ? AND "eserig" = ? AND "logd" = ? AND "bbas" = ? AND "buzun" = ? AND "mbas" = ? AND "muzun" = ? AND "elterdosyasi" = ? AND "dosyaadi" = ? AND "sqlkstlm" = ? AND "ip" = ? AND "port" = ?) = 1
GO

-- name: adapter/gparam/count
SELECT COUNT(*) FROM Gparam WHERE "firmaadi" = ? AND "calistip" = ? AND "otosis" = ? AND "otoyol1" = ? AND "otoyol2" = ? AND "tankyol" = ? AND "saysis" = ? AND "evraktar" = ? AND "kktar" = ? AND "ksgtar" = ? AND "guncel" = ? AND "sifre" = ? AND "hbag" = ? AND "gkt" = ? AND "srvr" = ? AND "dbuser" = ? AND "dbpass" = ? AND "vey" = ? AND "czfp" = ? AND "chgp" = ? AND "eserig" = ? AND "logd" = ? AND "bbas" = ? AND "buzun" = ? AND "mbas" = ? AND "muzun" = ? AND "elterdosyasi" = ? AND "dosyaadi" = ? AND "sqlkstlm" = ? AND "ip" = ? AND "port" = ?
GO

-- name: adapter/ceksen/select
select * from ceksen
GO

-- name: adapter/ceksen/insert
INSERT INTO ceksen ("sira", "tip", "referans", "borclu", "aciklama", "vade", "pozkod", "tarih", "evrakno", "cbag", "tutar", "cekno", "senno", "banka", "sube", "hesapno", "senadres", "duztar", "uspul", "eksikpul", "kefil", "vd", "vno", "ktutar", "kurfiyat", "kasabag", "bankabag", "logd", "taksitmi") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/ceksen/update
UPDATE ceksen SET "sira" = ?, "tip" = ?, "referans" = ?, "borclu" = ?, "aciklama" = ?, "vade" = ?, "pozkod" = ?, "tarih" = ?, "evrakno" = ?, "cbag" = ?, "tutar" = ?, "cekno" = ?, "senno" = ?, "banka" = ?, "sube" = ?, "hesapno" = ?, "senadres" = ?, "duztar" = ?, "uspul" = ?, "eksikpul" = ?, "kefil" = ?, "vd" = ?, "vno" = ?, "ktutar" = ?, "kurfiyat" = ?, "kasabag" = ?, "bankabag" = ?, "logd" = ?, "taksitmi" = ? WHERE "sira" = ? AND "tip" = ? AND "referans" = ? AND "borclu" = ? AND "aciklama" = ? AND "vade" = ? AND "pozkod" = ? AND "tarih" = ? AND "evrakno" = ? AND "cbag" = ? AND "tutar" = ? AND "cekno" = ? AND "senno" = ? AND "banka" = ? AND "sube" = ? AND "hesapno" = ? AND "senadres" = ? AND "duztar" = ? AND "uspul" = ? AND "eksikpul" = ? AND "kefil" = ? AND "vd" = ? AND "vno" = ? AND "ktutar" = ? AND "kurfiyat" = ? AND "kasabag" = ? AND "bankabag" = ? AND "logd" = ? AND "taksitmi" = ? AND (SELECT COUNT(*) FROM ceksen WHERE "sira" = ? AND "tip" = ? AND "referans" = ? AND "borclu" = ? AND "aciklama" = ? AND "vade" = ? AND "pozkod" = ? AND "tarih" = ? AND "evrakno" = ? AND "cbag" = ? AND "tutar" = ? AND "cekno" = ? AND "senno" = ? AND "banka" = ? AND "sube" = ? AND "hesapno" = ? AND "senadres" = ? AND "duztar" = ? AND "uspul" = ? AND "eksikpul" = ? AND "kefil" = ? AND "vd" = ? AND "vno" = ? AND "ktutar" = ? AND "kurfiyat" = ? AND "kasabag" = ? AND "bankabag" = ? AND "logd" = ? AND "taksitmi" = ?) = 1
GO

-- name: adapter/ceksen/delete
DELETE FROM ceksen WHERE "sira" = ? AND "tip" = ? AND "referans" = ? AND "borclu" = ? AND "aciklama" = ? AND "vade" = ? AND "pozkod" = ? AND "tarih" = ? AND "evrakno" = ? AND "cbag" = ? AND "tutar" = ? AND "cekno" = ? AND "senno" = ? AND "banka" = ? AND "sube" = ? AND "hesapno" = ? AND "senadres" = ? AND "duztar" = ? AND "uspul" = ? AND "eksikpul" = ? AND "kefil" = ? AND "vd" = ? AND "vno" = ? AND "ktutar" = ? AND "kurfiyat" = ? AND "kasabag" = ? AND "bankabag" = ? AND "logd" = ? AND "taksitmi" = ? AND (SELECT COUNT(*) FROM ceksen WHERE "sira" = ? AND "tip" = ? AND "referans" = ? AND "borclu" = ? AND "aciklama" = ? AND "vade" = ? AND "pozkod" = ? AND "tarih" = ? AND "evrakno" = ? AND "cbag" = ? AND "tutar" = ? AND "cekno" = ? AND "senno" = ? AND "banka" = ? AND "sube" = ? AND "hesapno" = ? AND "senadres" = ? AND "duztar" = ? AND "uspul" = ? AND "eksikpul" = ? AND "kefil" = ? AND "vd" = ? AND "vno" = ? AND "ktutar" = ? AND "kurfiyat" = ? AND "kasabag" = ? AND "bankabag" = ? AND "logd" = ? AND "taksitmi" = ?) = 1
GO

-- name: adapter/ceksen/count
SELECT COUNT(*) FROM ceksen WHERE "sira" = ? AND "tip" = ? AND "referans" = ? AND "borclu" = ? AND "aciklama" = ? AND "vade" = ? AND "pozkod" = ? AND "tarih" = ? AND "evrakno" = ? AND "cbag" = ? AND "tutar" = ? AND "cekno" = ? AND "senno" = ? AND "banka" = ? AND "sube" = ? AND "hesapno" = ? AND "senadres" = ? AND "duztar" = ? AND "uspul" = ? AND "eksikpul" = ? AND "kefil" = ? AND "vd" = ? AND "vno" = ? AND "ktutar" = ? AND "kurfiyat" = ? AND "kasabag" = ? AND "bankabag" = ? AND "logd" = ? AND "taksitmi" = ?
GO

-- name: adapter/kslceksenhar/select
select * from ceksenhar 
GO

-- name: adapter/kslceksenhar/insert
INSERT INTO ceksenhar ("sira", "referans", "vade", "pozkod", "tarih", "evrakno", "cbag", "tutar", "ktutar", "kurfiyat", "kasabag", "bankabag", "logd", "aktif", "tur") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/kslceksenhar/update
UPDATE ceksenhar SET "sira" = ?, "referans" = ?, "vade" = ?, "pozkod" = ?, "tarih" = ?, "evrakno" = ?, "cbag" = ?, "tutar" = ?, "ktutar" = ?, "kurfiyat" = ?, "kasabag" = ?, "bankabag" = ?, "logd" = ?, "aktif" = ?, "tur" = ? WHERE "sira" = ? AND "referans" = ? AND "vade" = ? AND "pozkod" = ? AND "tarih" = ? AND "evrakno" = ? AND "cbag" = ? AND "tutar" = ? AND "ktutar" = ? AND "kurfiyat" = ? AND "kasabag" = ? AND "bankabag" = ? AND "logd" = ? AND "aktif" = ? AND "tur" = ? AND (SELECT COUNT(*) FROM ceksenhar WHERE "sira" = ? AND "referans" = ? AND "vade" = ? AND "pozkod" = ? AND "tarih" = ? AND "evrakno" = ? AND "cbag" = ? AND "tutar" = ? AND "ktutar" = ? AND "kurfiyat" = ? AND "kasabag" = ? AND "bankabag" = ? AND "logd" = ? AND "aktif" = ? AND "tur" = ?) = 1
GO

-- name: adapter/kslceksenhar/delete
DELETE FROM ceksenhar WHERE "sira" = ? AND "referans" = ? AND "vade" = ? AND "pozkod" = ? AND "tarih" = ? AND "evrakno" = ? AND "cbag" = ? AND "tutar" = ? AND "ktutar" = ? AND "kurfiyat" = ? AND "kasabag" = ? AND "bankabag" = ? AND "logd" = ? AND "aktif" = ? AND "tur" = ? AND (SELECT COUNT(*) FROM ceksenhar WHERE "sira" = ? AND "referans" = ? AND "vade" = ? AND "pozkod" = ? AND "tarih" = ? AND "evrakno" = ? AND "cbag" = ? AND "tutar" = ? AND "ktutar" = ? AND "kurfiyat" = ? AND "kasabag" = ? AND "bankabag" = ? AND "logd" = ? AND "aktif" = ? AND "tur" = ?) = 1
GO

-- name: adapter/kslceksenhar/count
SELECT COUNT(*) FROM ceksenhar WHERE "sira" = ? AND "referans" = ? AND "vade" = ? AND "pozkod" = ? AND "tarih" = ? AND "evrakno" = ? AND "cbag" = ? AND "tutar" = ? AND "ktutar" = ? AND "kurfiyat" = ? AND "kasabag" = ? AND "bankabag" = ? AND "logd" = ? AND "aktif" = ? AND "tur" = ?
GO

-- name: adapter/crliste/select
select * from crliste order by csira
GO

-- name: adapter/crliste/insert
INSERT INTO crliste ("ckodu", "cunvan", "csira", "dbborc", "dbalacak", "tborc", "talacak") VALUES (?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/crliste/update
UPDATE crliste SET "ckodu" = ?, "cunvan" = ?, "csira" = ?, "dbborc" = ?, "dbalacak" = ?, "tborc" = ?, "talacak" = ? WHERE "csira" = ?
GO

-- name: adapter/crliste/delete
DELETE FROM crliste WHERE "csira" = ?
GO

-- name: adapter/crliste/count
SELECT COUNT(*) FROM crliste WHERE "csira" = ?
GO

-- name: adapter/kposveresiye/select
select * from posveresiye 
GO

-- name: adapter/kposveresiye/insert
INSERT INTO posveresiye ("kredig") VALUES (?)
GO

-- name: adapter/kposveresiye/update
UPDATE posveresiye SET "kredig" = ? WHERE "kredig" = ? AND (SELECT COUNT(*) FROM posveresiye WHERE "kredig" = ?) = 1
GO

-- name: adapter/kposveresiye/delete
DELETE FROM posveresiye WHERE "kredig" = ? AND (SELECT COUNT(*) FROM posveresiye WHERE "kredig" = ?) = 1
GO

-- name: adapter/kposveresiye/count
SELECT COUNT(*) FROM posveresiye WHERE "kredig" = ?
GO

-- name: adapter/v_liste/select
select * from v_liste
GO

-- name: adapter/v_liste/insert
INSERT INTO v_liste ("v_tarihi", "v_no", "tp", "logd") VALUES (?, ?, ?, ?)
GO

-- name: adapter/v_liste/update
UPDATE v_liste SET "v_tarihi" = ?, "v_no" = ?, "tp" = ?, "logd" = ? WHERE "v_tarihi" = ? AND "v_no" = ? AND "tp" = ? AND "logd" = ? AND (SELECT COUNT(*) FROM v_liste WHERE "v_tarihi" = ? AND "v_no" = ? AND "tp" = ? AND "logd" = ?) = 1
GO

-- name: adapter/v_liste/delete
DELETE FROM v_liste WHERE "v_tarihi" = ? AND "v_no" = ? AND "tp" = ? AND "logd" = ? AND (SELECT COUNT(*) FROM v_liste WHERE "v_tarihi" = ? AND "v_no" = ? AND "tp" = ? AND "logd" = ?) = 1
GO

-- name: adapter/v_liste/count
SELECT COUNT(*) FROM v_liste WHERE "v_tarihi" = ? AND "v_no" = ? AND "tp" = ? AND "logd" = ?
GO

-- name: adapter/ptsayacac/select
SELECT dbo.ad_Cari.ID, dbo.ad_Transec.Tarih, dbo.ad_Transec.VardiyaNo, dbo.ad_Transec.Tutar, dbo.ad_Cari.VMID FROM dbo.ad_Transec INNER JOIN dbo.ad_Cari ON dbo.ad_Transec.CariID = dbo.ad_Cari.ID WHERE dbo.ad_Transec.CariTip = 'C' AND (dbo.ad_Transec.Tarih > CONVERT(DATETIME,'2026-03-07 00:00:00',102) OR (dbo.ad_Transec.Tarih = CONVERT(DATETIME,'2026-03-07 00:00:00',102) AND dbo.ad_Transec.VardiyaNo > 2))
GO

-- name: adapter/ad_cari/select
select * from ad_cari
GO

-- name: adapter/ad_cari/insert
INSERT INTO ad_cari ("vmid", "ctip", "cdurum", "cacilistarihi", "ckodu", "cunvan", "cismi", "ccinsi", "cadres1", "cadres2", "cadres3", "cvergino", "cvergidaire", "ctel1", "ctel2", "cfax", "cnot", "cdbborc", "cdbalacak", "csontarih", "ckreditavan", "cardid", "cpcinsiyet", "cpsicilno", "cpgiristarihi", "cpcikistarihi", "cpnetmaas", "cpserino", "cpsirano", "cpil", "cpilce", "cpmahalle", "cpkoy", "cpciltno", "cpailesirano", "crisktavan", "cvalor", "csontahsilattarihi", "cpksirano", "cpdogumtarihi", "cpmedenihal", "cpverildigiyer", "cpverilisnedeni", "cpverilistarihi", "cpkayitno", "chSatilan", "chbakiye") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/ad_cari/update
UPDATE ad_cari SET "vmid" = ?, "ctip" = ?, "cdurum" = ?, "cacilistarihi" = ?, "ckodu" = ?, "cunvan" = ?, "cismi" = ?, "ccinsi" = ?, "cadres1" = ?, "cadres2" = ?, "cadres3" = ?, "cvergino" = ?, "cvergidaire" = ?, "ctel1" = ?, "ctel2" = ?, "cfax" = ?, "cnot" = ?, "cdbborc" = ?, "cdbalacak" = ?, "csontarih" = ?, "ckreditavan" = ?, "cardid" = ?, "cpcinsiyet" = ?, "cpsicilno" = ?, "cpgiristarihi" = ?, "cpcikistarihi" = ?, "cpnetmaas" = ?, "cpserino" = ?, "cpsirano" = ?, "cpil" = ?, "cpilce" = ?, "cpmahalle" = ?, "cpkoy" = ?, "cpciltno" = ?, "cpailesirano" = ?, "crisktavan" = ?, "cvalor" = ?, "csontahsilattarihi" = ?, "cpksirano" = ?, "cpdogumtarihi" = ?, "cpmedenihal" = ?, "cpverildigiyer" = ?, "cpverilisnedeni" = ?, "cpverilistarihi" = ?, "cpkayitno" = ?, "chSatilan" = ?, "chbakiye" = ? WHERE "vmid" = ?
GO

-- name: adapter/ad_cari/delete
DELETE FROM ad_cari WHERE "vmid" = ?
GO

-- name: adapter/ad_cari/count
SELECT COUNT(*) FROM ad_cari WHERE "vmid" = ?
GO

-- name: adapter/acftablo/select
select * from acftablo
GO

-- name: adapter/ad_arac/select
select * from ad_arac
GO

-- name: adapter/ad_digipos/select
select * from ad_digipos
GO

-- name: adapter/ad_faturano/select
select * from ad_faturano
GO

-- name: adapter/ad_transec/select
select * from ad_transec
GO

-- name: adapter/adonem/select
select * from ayakitdonem
GO

-- name: adapter/adonem/insert
INSERT INTO ayakitdonem ("abag", "g1", "g2", "g3", "g4", "g5", "g6", "g7", "g8", "g9", "g10", "g11", "g12", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c11", "c12", "songrfyt", "sonckfyt", "songrtrh", "soncktrh", "topgiren", "topgirendeg", "topcikan", "topcikandeg") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/adonem/update
UPDATE ayakitdonem SET "abag" = ?, "g1" = ?, "g2" = ?, "g3" = ?, "g4" = ?, "g5" = ?, "g6" = ?, "g7" = ?, "g8" = ?, "g9" = ?, "g10" = ?, "g11" = ?, "g12" = ?, "c1" = ?, "c2" = ?, "c3" = ?, "c4" = ?, "c5" = ?, "c6" = ?, "c7" = ?, "c8" = ?, "c9" = ?, "c10" = ?, "c11" = ?, "c12" = ?, "songrfyt" = ?, "sonckfyt" = ?, "songrtrh" = ?, "soncktrh" = ?, "topgiren" = ?, "topgirendeg" = ?, "topcikan" = ?, "topcikandeg" = ? WHERE "abag" = ? AND "g1" = ? AND "g2" = ? AND "g3" = ? AND "g4" = ? AND "g5" = ? AND "g6" = ? AND "g7" = ? AND "g8" = ? AND "g9" = ? AND "g10" = ? AND "g11" = ? AND "g12" = ? AND "c1" = ? AND "c2" = ? AND "c3" = ? AND "c4" = ? AND "c5" = ? AND "c6" = ? AND "c7" = ? AND "c8" = ? AND "c9" = ? AND "c10" = ? AND "c11" = ? AND "c12" = ? AND "songrfyt" = ? AND "sonckfyt" = ? AND "songrtrh" = ? AND "soncktrh" = ? AND "topgiren" = ? AND "topgirendeg" = ? AND "topcikan" = ? AND "topcikandeg" = ? AND (SELECT COUNT(*) FROM ayakitdonem WHERE "abag" = ? AND "g1" = ? AND "g2" = ? AND "g3" = ? AND "g4" = ? AND "g5" = ? AND "g6" = ? AND "g7" = ? AND "g8" = ? AND "g9" = ? AND "g10" = ? AND "g11" = ? AND "g12" = ? AND "c1" = ? AND "c2" = ? AND "c3" = ? AND "c4" = ? AND "c5" = ? AND "c6" = ? AND "c7" = ? AND "c8" = ? AND "c9" = ? AND "c10" = ? AND "c11" = ? AND "c12" = ? AND "songrfyt" = ? AND "sonckfyt" = ? AND "songrtrh" = ? AND "soncktrh" = ? AND "topgiren" = ? AND "topgirendeg" = ? AND "topcikan" = ? AND "topcikandeg" = ?) = 1
GO

-- name: adapter/adonem/delete
DELETE FROM ayakitdonem WHERE "abag" = ? AND "g1" = ? AND "g2" = ? AND "g3" = ? AND "g4" = ? AND "g5" = ? AND "g6" = ? AND "g7" = ? AND "g8" = ? AND "g9" = ? AND "g10" = ? AND "g11" = ? AND "g12" = ? AND "c1" = ? AND "c2" = ? AND "c3" = ? AND "c4" = ? AND "c5" = ? AND "c6" = ? AND "c7" = ? AND "c8" = ? AND "c9" = ? AND "c10" = ? AND "c11" = ? AND "c12" = ? AND "songrfyt" = ? AND "sonckfyt" = ? AND "songrtrh" = ? AND "soncktrh" = ? AND "topgiren" = ? AND "topgirendeg" = ? AND "topcikan" = ? AND "topcikandeg" = ? AND (SELECT COUNT(*) FROM ayakitdonem WHERE "abag" = ? AND "g1" = ? AND "g2" = ? AND "g3" = ? AND "g4" = ? AND "g5" = ? AND "g6" = ? AND "g7" = ? AND "g8" = ? AND "g9" = ? AND "g10" = ? AND "g11" = ? AND "g12" = ? AND "c1" = ? AND "c2" = ? AND "c3" = ? AND "c4" = ? AND "c5" = ? AND "c6" = ? AND "c7" = ? AND "c8" = ? AND "c9" = ? AND "c10" = ? AND "c11" = ? AND "c12" = ? AND "songrfyt" = ? AND "sonckfyt" = ? AND "songrtrh" = ? AND "soncktrh" = ? AND "topgiren" = ? AND "topgirendeg" = ? AND "topcikan" = ? AND "topcikandeg" = ?) = 1
GO

-- name: adapter/adonem/count
SELECT COUNT(*) FROM ayakitdonem WHERE "abag" = ? AND "g1" = ? AND "g2" = ? AND "g3" = ? AND "g4" = ? AND "g5" = ? AND "g6" = ? AND "g7" = ? AND "g8" = ? AND "g9" = ? AND "g10" = ? AND "g11" = ? AND "g12" = ? AND "c1" = ? AND "c2" = ? AND "c3" = ? AND "c4" = ? AND "c5" = ? AND "c6" = ? AND "c7" = ? AND "c8" = ? AND "c9" = ? AND "c10" = ? AND "c11" = ? AND "c12" = ? AND "songrfyt" = ? AND "sonckfyt" = ? AND "songrtrh" = ? AND "soncktrh" = ? AND "topgiren" = ? AND "topgirendeg" = ? AND "topcikan" = ? AND "topcikandeg" = ?
GO

-- name: adapter/ahareket/select
select * from ahareket
GO

-- name: adapter/ahareket/insert
INSERT INTO ahareket ("signature", "tarih", "aybag", "aykodu", "ayadi", "crbag", "tipi", "miktar", "fiyat", "tutar", "evrakno", "aciklama", "tankno", "irscins", "ianor", "toplam", "iskonto1", "iskonto2", "vergi", "iskontot1", "iskontot2", "vergitut", "odplan", "fisgel", "evrakfat", "irs", "kesafet", "kilo", "kfiyat", "vardiyano", "masraf1", "masraf2", "masraf3", "masraftut1", "masraftut2", "masraftut3", "masver1", "masver2", "masver3", "masvertut1", "masvertut2", "masvertut3", "masraftut", "puis", "yuvarla", "sipar", "girsira", "odtarih", "otv", "otvtut", "perbag", "logd") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/ahareket/update
UPDATE ahareket SET "signature" = ?, "tarih" = ?, "aybag" = ?, "aykodu" = ?, "ayadi" = ?, "crbag" = ?, "tipi" = ?, "miktar" = ?, "fiyat" = ?, "tutar" = ?, "evrakno" = ?, "aciklama" = ?, "tankno" = ?, "irscins" = ?, "ianor" = ?, "toplam" = ?, "iskonto1" = ?, "iskonto2" = ?, "vergi" = ?, "iskontot1" = ?, "iskontot2" = ?, "vergitut" = ?, "odplan" = ?, "fisgel" = ?, "evrakfat" = ?, "irs" = ?, "kesafet" = ?, "kilo" = ?, "kfiyat" = ?, "vardiyano" = ?, "masraf1" = ?, "masraf2" = ?, "masraf3" = ?, "masraftut1" = ?, "masraftut2" = ?, "masraftut3" = ?, "masver1" = ?, "masver2" = ?, "masver3" = ?, "masvertut1" = ?, "masvertut2" = ?, "masvertut3" = ?, "masraftut" = ?, "puis" = ?, "yuvarla" = ?, "sipar" = ?, "girsira" = ?, "odtarih" = ?, "otv" = ?, "otvtut" = ?, "perbag" = ?, "logd" = ? WHERE "evrakno" = ?
GO

-- name: adapter/ahareket/delete
DELETE FROM ahareket WHERE "evrakno" = ?
GO

-- name: adapter/ahareket/count
SELECT COUNT(*) FROM ahareket WHERE "evrakno" = ?
GO

-- name: adapter/akaryfiyat/select
select * from akaryfiyat
GO

-- name: adapter/anl_epesin/select
select * from anl_epesin
GO

-- name: adapter/anl_fisdty/select
select * from anl_fisdty
GO

-- name: adapter/anl_fisler/select
select * from anl_fisler
GO

-- name: adapter/anl_gelgid/select
select * from anl_gelgid
GO

-- name: adapter/anl_kartlar/select
select * from anl_kartlar
GO

-- name: adapter/anl_p_ortak/select
select * from anl_p_ortak
GO

-- name: adapter/anl_pliste/select
select * from anl_pliste where 1 = 1
GO

-- name: adapter/anl_pnakit/select
select * from anl_pnakit
GO

-- name: adapter/anl_pndetay/select
select * from anl_pndetay
GO

-- name: adapter/anl_tankd/select
select * from anl_tankd
GO

-- name: adapter/anl_v_giris/select
select * from anl_v_giris
GO

-- name: adapter/anl_vkapat/select
select * from anl_vkapat
GO

-- name: adapter/anl_ypesin/select
select * from anl_ypesin
GO

-- name: adapter/ap_product/select
select * from ap_product
GO

-- name: adapter/ap_visualmeksis/select
select * from ap_visualmeksis
GO

-- name: adapter/arac/select
select * from arac
GO

-- name: adapter/arcliste/select
select * from arcliste order by plksira
GO

-- name: adapter/ayktolcum/select
select * from ayktolcum
GO

-- name: adapter/ayliste/select
select * from ayliste order by asira
GO

-- name: adapter/banka/select
select * from banka order by bkodu
GO

-- name: adapter/cafisi/select
select * from cafisi
GO

-- name: adapter/cafisi/insert
INSERT INTO cafisi ("atarih", "evrakno", "cbag", "tipi", "aciklama", "vade", "kasabag", "tutar", "kurfiyat", "kurbag", "ktutar", "logd") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/cafisi/update
UPDATE cafisi SET "atarih" = ?, "evrakno" = ?, "cbag" = ?, "tipi" = ?, "aciklama" = ?, "vade" = ?, "kasabag" = ?, "tutar" = ?, "kurfiyat" = ?, "kurbag" = ?, "ktutar" = ?, "logd" = ? WHERE "evrakno" = ?
GO

-- name: adapter/cafisi/delete
DELETE FROM cafisi WHERE "evrakno" = ?
GO

-- name: adapter/cafisi/count
SELECT COUNT(*) FROM cafisi WHERE "evrakno" = ?
GO

-- name: adapter/caridonem/select
select * from caridonem
GO

-- name: adapter/caridonem/insert
INSERT INTO caridonem ("crbag", "btut1", "btut2", "btut3", "btut4", "btut5", "btut6", "btut7", "btut8", "btut9", "btut10", "btut11", "btut12", "atut1", "atut2", "atut3", "atut4", "atut5", "atut6", "atut7", "atut8", "atut9", "atut10", "atut11", "atut12") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/caridonem/update
UPDATE caridonem SET "crbag" = ?, "btut1" = ?, "btut2" = ?, "btut3" = ?, "btut4" = ?, "btut5" = ?, "btut6" = ?, "btut7" = ?, "btut8" = ?, "btut9" = ?, "btut10" = ?, "btut11" = ?, "btut12" = ?, "atut1" = ?, "atut2" = ?, "atut3" = ?, "atut4" = ?, "atut5" = ?, "atut6" = ?, "atut7" = ?, "atut8" = ?, "atut9" = ?, "atut10" = ?, "atut11" = ?, "atut12" = ? WHERE "crbag" = ?
GO

-- name: adapter/caridonem/delete
DELETE FROM caridonem WHERE "crbag" = ?
GO

-- name: adapter/caridonem/count
SELECT COUNT(*) FROM caridonem WHERE "crbag" = ?
GO

-- name: adapter/carihesap/select
select * from carihesap
GO

-- name: adapter/carihesap/insert
INSERT INTO carihesap ("crbag", "fatborc", "fatalacak", "nakborc", "nakalacak", "cekborc", "cekalacak", "senborc", "senalacak", "dekborc", "dekalacak", "dovizborc", "dovizalacak", "tborc", "talacak", "songrtarih", "soncktarih") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/carihesap/update
UPDATE carihesap SET "crbag" = ?, "fatborc" = ?, "fatalacak" = ?, "nakborc" = ?, "nakalacak" = ?, "cekborc" = ?, "cekalacak" = ?, "senborc" = ?, "senalacak" = ?, "dekborc" = ?, "dekalacak" = ?, "dovizborc" = ?, "dovizalacak" = ?, "tborc" = ?, "talacak" = ?, "songrtarih" = ?, "soncktarih" = ? WHERE "crbag" = ?
GO

-- name: adapter/carihesap/delete
DELETE FROM carihesap WHERE "crbag" = ?
GO

-- name: adapter/carihesap/count
SELECT COUNT(*) FROM carihesap WHERE "crbag" = ?
GO

-- name: adapter/ceksenhar/select
select * from ceksenhar
GO

-- name: adapter/ceksenhar/insert
INSERT INTO ceksenhar ("sira", "referans", "vade", "pozkod", "tarih", "evrakno", "cbag", "tutar", "ktutar", "kurfiyat", "kasabag", "bankabag", "logd", "aktif", "tur") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/ceksenhar/update
UPDATE ceksenhar SET "sira" = ?, "referans" = ?, "vade" = ?, "pozkod" = ?, "tarih" = ?, "evrakno" = ?, "cbag" = ?, "tutar" = ?, "ktutar" = ?, "kurfiyat" = ?, "kasabag" = ?, "bankabag" = ?, "logd" = ?, "aktif" = ?, "tur" = ? WHERE "sira" = ? AND "referans" = ? AND "vade" = ? AND "pozkod" = ? AND "tarih" = ? AND "evrakno" = ? AND "cbag" = ? AND "tutar" = ? AND "ktutar" = ? AND "kurfiyat" = ? AND "kasabag" = ? AND "bankabag" = ? AND "logd" = ? AND "aktif" = ? AND "tur" = ? AND (SELECT COUNT(*) FROM ceksenhar WHERE "sira" = ? AND "referans" = ? AND "vade" = ? AND "pozkod" = ? AND "tarih" = ? AND "evrakno" = ? AND "cbag" = ? AND "tutar" = ? AND "ktutar" = ? AND "kurfiyat" = ? AND "kasabag" = ? AND "bankabag" = ? AND "logd" = ? AND "aktif" = ? AND "tur" = ?) = 1
GO

-- name: adapter/ceksenhar/delete
DELETE FROM ceksenhar WHERE "sira" = ? AND "referans" = ? AND "vade" = ? AND "pozkod" = ? AND "tarih" = ? AND "evrakno" = ? AND "cbag" = ? AND "tutar" = ? AND "ktutar" = ? AND "kurfiyat" = ? AND "kasabag" = ? AND "bankabag" = ? AND "logd" = ? AND "aktif" = ? AND "tur" = ? AND (SELECT COUNT(*) FROM ceksenhar WHERE "sira" = ? AND "referans" = ? AND "vade" = ? AND "pozkod" = ? AND "tarih" = ? AND "evrakno" = ? AND "cbag" = ? AND "tutar" = ? AND "ktutar" = ? AND "kurfiyat" = ? AND "kasabag" = ? AND "bankabag" = ? AND "logd" = ? AND "aktif" = ? AND "tur" = ?) = 1
GO

-- name: adapter/ceksenhar/count
SELECT COUNT(*) FROM ceksenhar WHERE "sira" = ? AND "referans" = ? AND "vade" = ? AND "pozkod" = ? AND "tarih" = ? AND "evrakno" = ? AND "cbag" = ? AND "tutar" = ? AND "ktutar" = ? AND "kurfiyat" = ? AND "kasabag" = ? AND "bankabag" = ? AND "logd" = ? AND "aktif" = ? AND "tur" = ?
GO

-- name: adapter/cgrup/select
select * from cgrup
GO

-- name: adapter/chareket/select
select * from chareket
GO

-- name: adapter/chareket/insert
INSERT INTO chareket ("signature", "bag", "tarih", "carikod", "cariunvan", "plaka", "evrakno", "icinsi", "borcmu", "vade", "tutar", "evrakcinsi", "aciklama", "referans", "ktip", "kflag", "fodplan", "fni", "kmiktar", "ackapa", "isktut1", "isktut2", "masrtut1", "verg1", "verg2", "verg3", "verg4", "verg5", "verg6", "verg7", "verg8", "verg9", "verg10", "verg11", "verg12", "verg13", "verg14", "verg15", "vardiyano", "logd", "kasabag", "kurfiyat", "ktutar", "tahbag", "fatbag", "tedbag", "otvtut", "perbag", "tvktut", "acklbg", "anaevrak") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/chareket/update
UPDATE chareket SET "signature" = ?, "bag" = ?, "tarih" = ?, "carikod" = ?, "cariunvan" = ?, "plaka" = ?, "evrakno" = ?, "icinsi" = ?, "borcmu" = ?, "vade" = ?, "tutar" = ?, "evrakcinsi" = ?, "aciklama" = ?, "referans" = ?, "ktip" = ?, "kflag" = ?, "fodplan" = ?, "fni" = ?, "kmiktar" = ?, "ackapa" = ?, "isktut1" = ?, "isktut2" = ?, "masrtut1" = ?, "verg1" = ?, "verg2" = ?, "verg3" = ?, "verg4" = ?, "verg5" = ?, "verg6" = ?, "verg7" = ?, "verg8" = ?, "verg9" = ?, "verg10" = ?, "verg11" = ?, "verg12" = ?, "verg13" = ?, "verg14" = ?, "verg15" = ?, "vardiyano" = ?, "logd" = ?, "kasabag" = ?, "kurfiyat" = ?, "ktutar" = ?, "tahbag" = ?, "fatbag" = ?, "tedbag" = ?, "otvtut" = ?, "perbag" = ?, "tvktut" = ?, "acklbg" = ?, "anaevrak" = ? WHERE "signature" = ? AND "bag" = ? AND "tarih" = ? AND "carikod" = ? AND "cariunvan" = ? AND "plaka" = ? AND "evrakno" = ? AND "icinsi" = ? AND "borcmu" = ? AND "vade" = ? AND "tutar" = ? AND "evrakcinsi" = ? AND "aciklama" = ? AND "referans" = ? AND "ktip" = ? AND "kflag" = ? AND "fodplan" = ? AND "fni" = ? AND "kmiktar" = ? AND "ackapa" = ? AND "isktut1" = ? AND "isktut2" = ? AND "masrtut1" = ? AND "verg1" = ? AND "verg2" = ? AND "verg3" = ? AND "verg4" = ? AND "verg5" = ? AND "verg6" = ? AND "verg7" = ? AND "verg8" = ? AND "verg9" = ? AND "verg10" = ? AND "verg11" = ? AND "verg12" = ? AND "verg13" = ? AND "verg14" = ? AND "verg15" = ? AND "vardiyano" = ? AND "logd" = ? AND "kasabag" = ? AND "kurfiyat" = ? AND "ktutar" = ? AND "tahbag" = ? AND "fatbag" = ? AND "tedbag" = ? AND "otvtut" = ? AND "perbag" = ? AND "tvktut" = ? AND "acklbg" = ? AND "anaevrak" = ? AND (SELECT COUNT(*) FROM chareket WHERE "signature" = ? AND "bag" = ? AND "tarih" = ? AND "carikod" = ? AND "cariunvan" = ? AND "plaka" = ? AND "evrakno" = ? AND "icinsi" = ? AND "borcmu" = ? AND "vade" = ? AND "tutar" = ? AND "evrakcinsi" = ? AND "aciklama" = ? AND "referans" = ? AND "ktip" = ? AND "kflag" = ? AND "fodplan" = ? AND "fni" = ? AND "kmiktar" = ? AND "ackapa" = ? AND "isktut1" = ? AND "isktut2" = ? AND "masrtut1" = ? AND "verg1" = ? AND "verg2" = ? AND "verg3" = ? AND "verg4" = ? AND "verg5" = ? AND "verg6" = ? AND "verg7" = ? AND "verg8" = ? AND "verg9" = ? AND "verg10" = ? AND "verg11" = ? AND "verg12" = ? AND "verg13" = ? AND "verg14" = ? AND "verg15" = ? AND "vardiyano" = ? AND "logd" = ? AND "kasabag" = ? AND "kurfiyat" = ? AND "ktutar" = ? AND "tahbag" = ? AND "fatbag" = ? AND "tedbag" = ? AND "otvtut" = ? AND "perbag" = ? AND "tvktut" = ? AND "acklbg" = ? AND "anaevrak" = ?) = 1
GO

-- name: adapter/chareket/delete
DELETE FROM chareket WHERE "signature" = ? AND "bag" = ? AND "tarih" = ? AND "carikod" = ? AND "cariunvan" = ? AND "plaka" = ? AND "evrakno" = ? AND "icinsi" = ? AND "borcmu" = ? AND "vade" = ? AND "tutar" = ? AND "evrakcinsi" = ? AND "aciklama" = ? AND "referans" = ? AND "ktip" = ? AND "kflag" = ? AND "fodplan" = ? AND "fni" = ? AND "kmiktar" = ? AND "ackapa" = ? AND "isktut1" = ? AND "isktut2" = ? AND "masrtut1" = ? AND "verg1" = ? AND "verg2" = ? AND "verg3" = ? AND "verg4" = ? AND "verg5" = ? AND "verg6" = ? AND "verg7" = ? AND "verg8" = ? AND "verg9" = ? AND "verg10" = ? AND "verg11" = ? AND "verg12" = ? AND "verg13" = ? AND "verg14" = ? AND "verg15" = ? AND "vardiyano" = ? AND "logd" = ? AND "kasabag" = ? AND "kurfiyat" = ? AND "ktutar" = ? AND "tahbag" = ? AND "fatbag" = ? AND "tedbag" = ? AND "otvtut" = ? AND "perbag" = ? AND "tvktut" = ? AND "acklbg" = ? AND "anaevrak" = ? AND (SELECT COUNT(*) FROM chareket WHERE "signature" = ? AND "bag" = ? AND "tarih" = ? AND "carikod" = ? AND "cariunvan" = ? AND "plaka" = ? AND "evrakno" = ? AND "icinsi" = ? AND "borcmu" = ? AND "vade" = ? AND "tutar" = ? AND "evrakcinsi" = ? AND "aciklama" = ? AND "referans" = ? AND "ktip" = ? AND "kflag" = ? AND "fodplan" = ? AND "fni" = ? AND "kmiktar" = ? AND "ackapa" = ? AND "isktut1" = ? AND "isktut2" = ? AND "masrtut1" = ? AND "verg1" = ? AND "verg2" = ? AND "verg3" = ? AND "verg4" = ? AND "verg5" = ? AND "verg6" = ? AND "verg7" = ? AND "verg8" = ? AND "verg9" = ? AND "verg10" = ? AND "verg11" = ? AND "verg12" = ? AND "verg13" = ? AND "verg14" = ? AND "verg15" = ? AND "vardiyano" = ? AND "logd" = ? AND "kasabag" = ? AND "kurfiyat" = ? AND "ktutar" = ? AND "tahbag" = ? AND "fatbag" = ? AND "tedbag" = ? AND "otvtut" = ? AND "perbag" = ? AND "tvktut" = ? AND "acklbg" = ? AND "anaevrak" = ?) = 1
GO

-- name: adapter/chareket/count
SELECT COUNT(*) FROM chareket WHERE "signature" = ? AND "bag" = ? AND "tarih" = ? AND "carikod" = ? AND "cariunvan" = ? AND "plaka" = ? AND "evrakno" = ? AND "icinsi" = ? AND "borcmu" = ? AND "vade" = ? AND "tutar" = ? AND "evrakcinsi" = ? AND "aciklama" = ? AND "referans" = ? AND "ktip" = ? AND "kflag" = ? AND "fodplan" = ? AND "fni" = ? AND "kmiktar" = ? AND "ackapa" = ? AND "isktut1" = ? AND "isktut2" = ? AND "masrtut1" = ? AND "verg1" = ? AND "verg2" = ? AND "verg3" = ? AND "verg4" = ? AND "verg5" = ? AND "verg6" = ? AND "verg7" = ? AND "verg8" = ? AND "verg9" = ? AND "verg10" = ? AND "verg11" = ? AND "verg12" = ? AND "verg13" = ? AND "verg14" = ? AND "verg15" = ? AND "vardiyano" = ? AND "logd" = ? AND "kasabag" = ? AND "kurfiyat" = ? AND "ktutar" = ? AND "tahbag" = ? AND "fatbag" = ? AND "tedbag" = ? AND "otvtut" = ? AND "perbag" = ? AND "tvktut" = ? AND "acklbg" = ? AND "anaevrak" = ?
GO

-- name: adapter/csparam/select
select * from csparam
GO

-- name: adapter/d_irsly/select
select * from d_irsly
GO

-- name: adapter/depo/select
select * from depo
GO

-- name: adapter/dfatura/select
select * from dfatura
GO

-- name: adapter/egider/select
select * from emtia where ktipi=2
GO

-- name: adapter/egider/insert
INSERT INTO emtia ("atarih", "ekodu", "eokod1", "eokod2", "eadi", "efadi", "birim1", "birim2", "birim3", "carpan1", "carpan2", "carpan3", "grupbag", "reyonbag", "afiyat1", "afiyat2", "afiyat3", "sfiyat1", "sfiyat2", "sfiyat3", "averno", "sverno", "mcikis", "mgiris", "dbstok", "dbdegeri", "dbalis", "dbsatis", "kur", "hedef", "aeno", "enot", "ktipi", "stakip_bag", "mml", "k", "logd") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/egider/update
UPDATE emtia SET "atarih" = ?, "ekodu" = ?, "eokod1" = ?, "eokod2" = ?, "eadi" = ?, "efadi" = ?, "birim1" = ?, "birim2" = ?, "birim3" = ?, "carpan1" = ?, "carpan2" = ?, "carpan3" = ?, "grupbag" = ?, "reyonbag" = ?, "afiyat1" = ?, "afiyat2" = ?, "afiyat3" = ?, "sfiyat1" = ?, "sfiyat2" = ?, "sfiyat3" = ?, "averno" = ?, "sverno" = ?, "mcikis" = ?, "mgiris" = ?, "dbstok" = ?, "dbdegeri" = ?, "dbalis" = ?, "dbsatis" = ?, "kur" = ?, "hedef" = ?, "aeno" = ?, "enot" = ?, "ktipi" = ?, "stakip_bag" = ?, "mml" = ?, "k" = ?, "logd" = ? WHERE "esira" = ?
GO

-- name: adapter/egider/delete
DELETE FROM emtia WHERE "esira" = ?
GO

-- name: adapter/egider/count
SELECT COUNT(*) FROM emtia WHERE "esira" = ?
GO

-- name: adapter/egrup/select
select * from egrup
GO

-- name: adapter/ehareket/select
select * from ehareket
GO

-- name: adapter/ehareket/insert
INSERT INTO ehareket ("signature", "tarih", "aybag", "aykodu", "ayadi", "barkd", "crbag", "tipi", "brm", "crpn", "miktar", "fiyat", "tutar", "evrakno", "aciklama", "tankno", "irscins", "ianor", "toplam", "iskonto1", "iskonto2", "vergi", "iskontot1", "iskontot2", "vergitut", "odplan", "fisgel", "evrakfat", "irs", "vardiyano", "masraf1", "masraf2", "masraf3", "masraftut1", "masraftut2", "masraftut3", "masver1", "masver2", "masver3", "masvertut1", "masvertut2", "masvertut3", "masraftut", "yuvarla", "sipar", "girsira", "odtarih", "otv", "otvtut", "perbag", "ktpi", "logd") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/ehareket/update
UPDATE ehareket SET "signature" = ?, "tarih" = ?, "aybag" = ?, "aykodu" = ?, "ayadi" = ?, "barkd" = ?, "crbag" = ?, "tipi" = ?, "brm" = ?, "crpn" = ?, "miktar" = ?, "fiyat" = ?, "tutar" = ?, "evrakno" = ?, "aciklama" = ?, "tankno" = ?, "irscins" = ?, "ianor" = ?, "toplam" = ?, "iskonto1" = ?, "iskonto2" = ?, "vergi" = ?, "iskontot1" = ?, "iskontot2" = ?, "vergitut" = ?, "odplan" = ?, "fisgel" = ?, "evrakfat" = ?, "irs" = ?, "vardiyano" = ?, "masraf1" = ?, "masraf2" = ?, "masraf3" = ?, "masraftut1" = ?, "masraftut2" = ?, "masraftut3" = ?, "masver1" = ?, "masver2" = ?, "masver3" = ?, "masvertut1" = ?, "masvertut2" = ?, "masvertut3" = ?, "masraftut" = ?, "yuvarla" = ?, "sipar" = ?, "girsira" = ?, "odtarih" = ?, "otv" = ?, "otvtut" = ?, "perbag" = ?, "ktpi" = ?, "logd" = ? WHERE "evrakno" = ?
GO

-- name: adapter/ehareket/delete
DELETE FROM ehareket WHERE "evrakno" = ?
GO

-- name: adapter/ehareket/count
SELECT COUNT(*) FROM ehareket WHERE "evrakno" = ?
GO

-- name: adapter/emliste/select
select * from emliste order by esira
GO

-- name: adapter/emtiabarkod/select
select * from emtiabarkod
GO

-- name: adapter/emtiadepo/select
select * from emtiadepo
GO

-- name: adapter/emtiadepo/insert
INSERT INTO emtiadepo ("ebag", "dbag", "giris", "ckis", "miktar") VALUES (?, ?, ?, ?, ?)
GO

-- name: adapter/emtiadepo/update
UPDATE emtiadepo SET "ebag" = ?, "dbag" = ?, "giris" = ?, "ckis" = ?, "miktar" = ? WHERE "ebag" = ? AND "dbag" = ? AND "giris" = ? AND "ckis" = ? AND "miktar" = ? AND (SELECT COUNT(*) FROM emtiadepo WHERE "ebag" = ? AND "dbag" = ? AND "giris" = ? AND "ckis" = ? AND "miktar" = ?) = 1
GO

-- name: adapter/emtiadepo/delete
DELETE FROM emtiadepo WHERE "ebag" = ? AND "dbag" = ? AND "giris" = ? AND "ckis" = ? AND "miktar" = ? AND (SELECT COUNT(*) FROM emtiadepo WHERE "ebag" = ? AND "dbag" = ? AND "giris" = ? AND "ckis" = ? AND "miktar" = ?) = 1
GO

-- name: adapter/emtiadepo/count
SELECT COUNT(*) FROM emtiadepo WHERE "ebag" = ? AND "dbag" = ? AND "giris" = ? AND "ckis" = ? AND "miktar" = ?
GO

-- name: adapter/emtiadepolar/select
select * from emtiadepolar
GO

-- name: adapter/emtiadonem/select
select * from emtiadonem
GO

-- name: adapter/emtiadonem/insert
INSERT INTO emtiadonem ("ebag", "g1", "g2", "g3", "g4", "g5", "g6", "g7", "g8", "g9", "g10", "g11", "g12", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c11", "c12", "songrfyt", "sonckfyt", "songrtrh", "soncktrh", "topgiren", "topgrdeg", "topcikan", "topckdeg") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/emtiadonem/update
UPDATE emtiadonem SET "ebag" = ?, "g1" = ?, "g2" = ?, "g3" = ?, "g4" = ?, "g5" = ?, "g6" = ?, "g7" = ?, "g8" = ?, "g9" = ?, "g10" = ?, "g11" = ?, "g12" = ?, "c1" = ?, "c2" = ?, "c3" = ?, "c4" = ?, "c5" = ?, "c6" = ?, "c7" = ?, "c8" = ?, "c9" = ?, "c10" = ?, "c11" = ?, "c12" = ?, "songrfyt" = ?, "sonckfyt" = ?, "songrtrh" = ?, "soncktrh" = ?, "topgiren" = ?, "topgrdeg" = ?, "topcikan" = ?, "topckdeg" = ? WHERE "ebag" = ? AND "g1" = ? AND "g2" = ? AND "g3" = ? AND "g4" = ? AND "g5" = ? AND "g6" = ? AND "g7" = ? AND "g8" = ? AND "g9" = ? AND "g10" = ? AND "g11" = ? AND "g12" = ? AND "c1" = ? AND "c2" = ? AND "c3" = ? AND "c4" = ? AND "c5" = ? AND "c6" = ? AND "c7" = ? AND "c8" = ? AND "c9" = ? AND "c10" = ? AND "c11" = ? AND "c12" = ? AND "songrfyt" = ? AND "sonckfyt" = ? AND "songrtrh" = ? AND "soncktrh" = ? AND "topgiren" = ? AND "topgrdeg" = ? AND "topcikan" = ? AND "topckdeg" = ? AND (SELECT COUNT(*) FROM emtiadonem WHERE "ebag" = ? AND "g1" = ? AND "g2" = ? AND "g3" = ? AND "g4" = ? AND "g5" = ? AND "g6" = ? AND "g7" = ? AND "g8" = ? AND "g9" = ? AND "g10" = ? AND "g11" = ? AND "g12" = ? AND "c1" = ? AND "c2" = ? AND "c3" = ? AND "c4" = ? AND "c5" = ? AND "c6" = ? AND "c7" = ? AND "c8" = ? AND "c9" = ? AND "c10" = ? AND "c11" = ? AND "c12" = ? AND "songrfyt" = ? AND "sonckfyt" = ? AND "songrtrh" = ? AND "soncktrh" = ? AND "topgiren" = ? AND "topgrdeg" = ? AND "topcikan" = ? AND "topckdeg" = ?) = 1
GO

-- name: adapter/emtiadonem/delete
DELETE FROM emtiadonem WHERE "ebag" = ? AND "g1" = ? AND "g2" = ? AND "g3" = ? AND "g4" = ? AND "g5" = ? AND "g6" = ? AND "g7" = ? AND "g8" = ? AND "g9" = ? AND "g10" = ? AND "g11" = ? AND "g12" = ? AND "c1" = ? AND "c2" = ? AND "c3" = ? AND "c4" = ? AND "c5" = ? AND "c6" = ? AND "c7" = ? AND "c8" = ? AND "c9" = ? AND "c10" = ? AND "c11" = ? AND "c12" = ? AND "songrfyt" = ? AND "sonckfyt" = ? AND "songrtrh" = ? AND "soncktrh" = ? AND "topgiren" = ? AND "topgrdeg" = ? AND "topcikan" = ? AND "topckdeg" = ? AND (SELECT COUNT(*) FROM emtiadonem WHERE "ebag" = ? AND "g1" = ? AND "g2" = ? AND "g3" = ? AND "g4" = ? AND "g5" = ? AND "g6" = ? AND "g7" = ? AND "g8" = ? AND "g9" = ? AND "g10" = ? AND "g11" = ? AND "g12" = ? AND "c1" = ? AND "c2" = ? AND "c3" = ? AND "c4" = ? AND "c5" = ? AND "c6" = ? AND "c7" = ? AND "c8" = ? AND "c9" = ? AND "c10" = ? AND "c11" = ? AND "c12" = ? AND "songrfyt" = ? AND "sonckfyt" = ? AND "songrtrh" = ? AND "soncktrh" = ? AND "topgiren" = ? AND "topgrdeg" = ? AND "topcikan" = ? AND "topckdeg" = ?) = 1
GO

-- name: adapter/emtiadonem/count
SELECT COUNT(*) FROM emtiadonem WHERE "ebag" = ? AND "g1" = ? AND "g2" = ? AND "g3" = ? AND "g4" = ? AND "g5" = ? AND "g6" = ? AND "g7" = ? AND "g8" = ? AND "g9" = ? AND "g10" = ? AND "g11" = ? AND "g12" = ? AND "c1" = ? AND "c2" = ? AND "c3" = ? AND "c4" = ? AND "c5" = ? AND "c6" = ? AND "c7" = ? AND "c8" = ? AND "c9" = ? AND "c10" = ? AND "c11" = ? AND "c12" = ? AND "songrfyt" = ? AND "sonckfyt" = ? AND "songrtrh" = ? AND "soncktrh" = ? AND "topgiren" = ? AND "topgrdeg" = ? AND "topcikan" = ? AND "topckdeg" = ?
GO

-- name: adapter/emtiahizmet/select
select * from emtia where ktipi=3
GO

-- name: adapter/emtiahizmet/insert
INSERT INTO emtia ("atarih", "ekodu", "eokod1", "eokod2", "eadi", "efadi", "birim1", "birim2", "birim3", "carpan1", "carpan2", "carpan3", "grupbag", "reyonbag", "afiyat1", "afiyat2", "afiyat3", "sfiyat1", "sfiyat2", "sfiyat3", "averno", "sverno", "mcikis", "mgiris", "dbstok", "dbdegeri", "dbalis", "dbsatis", "kur", "hedef", "aeno", "enot", "ktipi", "stakip_bag", "mml", "k", "logd") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/emtiahizmet/update
UPDATE emtia SET "atarih" = ?, "ekodu" = ?, "eokod1" = ?, "eokod2" = ?, "eadi" = ?, "efadi" = ?, "birim1" = ?, "birim2" = ?, "birim3" = ?, "carpan1" = ?, "carpan2" = ?, "carpan3" = ?, "grupbag" = ?, "reyonbag" = ?, "afiyat1" = ?, "afiyat2" = ?, "afiyat3" = ?, "sfiyat1" = ?, "sfiyat2" = ?, "sfiyat3" = ?, "averno" = ?, "sverno" = ?, "mcikis" = ?, "mgiris" = ?, "dbstok" = ?, "dbdegeri" = ?, "dbalis" = ?, "dbsatis" = ?, "kur" = ?, "hedef" = ?, "aeno" = ?, "enot" = ?, "ktipi" = ?, "stakip_bag" = ?, "mml" = ?, "k" = ?, "logd" = ? WHERE "esira" = ?
GO

-- name: adapter/emtiahizmet/delete
DELETE FROM emtia WHERE "esira" = ?
GO

-- name: adapter/emtiahizmet/count
SELECT COUNT(*) FROM emtia WHERE "esira" = ?
GO

-- name: adapter/ereyon/select
select * from ereyon
GO

-- name: adapter/esiparis/select
select * from esiparis
GO

-- name: adapter/fbilgi/select
select * from fbilgi
GO

-- name: adapter/feparam/select
select * from feparam
GO

-- name: adapter/fgenel/select
select * from fgenel
GO

-- name: adapter/fglog/select
select * from fglog
GO

-- name: adapter/fyer/select
select * from fyer
GO

-- name: adapter/gdgrup/select
select * from gdgrup
GO

-- name: adapter/gider/select
select * from gider
GO

-- name: adapter/gidercari/select
select * from gidercari
GO

-- name: adapter/htlog/select
select * from htlog
GO

-- name: adapter/hzftgir/select
select * from hzftgir
GO

-- name: adapter/ibilgi/select
select * from ibilgi
GO

-- name: adapter/igenel/select
select * from igenel
GO

-- name: adapter/irsptablo/select
select * from irsptablo
GO

-- name: adapter/islemlog/select
select * from islemlog
GO

-- name: adapter/iyer/select
select * from iyer
GO

-- name: adapter/k_cari/select
select * from cari 
GO

-- name: adapter/k_cari/insert
INSERT INTO cari ("atarih", "krbag", "mkodu", "ckodu", "cokod1", "cokod2", "cgno", "cunvan", "cadi", "ccinsi", "cadres1", "cadres2", "cadres3", "vergino", "vergidaire", "tel1", "tel2", "faks", "cdrm", "sbtgun", "oplan", "iskgrup1", "iskgrup2", "iskgrup3", "vdfark", "kreditb", "risktb", "fiyatkod", "cnot", "rsm", "kartno", "mtsno", "gecsur", "dbborc", "dbalacak", "dbakur", "dbbkur", "dbkurf", "csira", "logd") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/k_cari/update
UPDATE cari SET "atarih" = ?, "krbag" = ?, "mkodu" = ?, "ckodu" = ?, "cokod1" = ?, "cokod2" = ?, "cgno" = ?, "cunvan" = ?, "cadi" = ?, "ccinsi" = ?, "cadres1" = ?, "cadres2" = ?, "cadres3" = ?, "vergino" = ?, "vergidaire" = ?, "tel1" = ?, "tel2" = ?, "faks" = ?, "cdrm" = ?, "sbtgun" = ?, "oplan" = ?, "iskgrup1" = ?, "iskgrup2" = ?, "iskgrup3" = ?, "vdfark" = ?, "kreditb" = ?, "risktb" = ?, "fiyatkod" = ?, "cnot" = ?, "rsm" = ?, "kartno" = ?, "mtsno" = ?, "gecsur" = ?, "dbborc" = ?, "dbalacak" = ?, "dbakur" = ?, "dbbkur" = ?, "dbkurf" = ?, "csira" = ?, "logd" = ? WHERE "csira" = ?
GO

-- name: adapter/k_cari/delete
DELETE FROM cari WHERE "csira" = ?
GO

-- name: adapter/k_cari/count
SELECT COUNT(*) FROM cari WHERE "csira" = ?
GO

-- name: adapter/kart/select
select * from kart
GO

-- name: adapter/kasa/select
select * from kasa
GO

-- name: adapter/kulyetkiler/select
select * from kulyetkiler
GO

-- name: adapter/kur/select
select * from kur
GO

-- name: adapter/kurfiyat/select
select * from kurfiyat
GO

-- name: adapter/master/select
select * from sys.databases
GO

-- name: adapter/menuset/select
select * from menuset
GO

-- name: adapter/mhesap/select
select * from mhesap
GO

-- name: adapter/mheskod/select
select * from mheskod
GO

-- name: adapter/permaas/select
select * from permaas
GO

-- name: adapter/personel/select
select * from personel
GO

-- name: adapter/pgrup/select
select * from pgrup order by pgkod
GO

-- name: adapter/pompa/select
select * from pompa order by pompano, tbno
GO

-- name: adapter/posftrprm1/select
select * from posftrprm1
GO

-- name: adapter/posftrprm2/select
select * from posftrprm2
GO

-- name: adapter/posmsjprm1/select
select * from posmsjprm1
GO

-- name: adapter/posmsjprm2/select
select * from posmsjprm2
GO

-- name: adapter/prparam/select
select * from prparam
GO

-- name: adapter/prsliste/select
select * from prsliste order by prsira
GO

-- name: adapter/ptecht/select
SELECT dbo.ad_Transec.*, dbo.ap_product.*, dbo.ad_digipos.* FROM dbo.ad_Transec LEFT JOIN dbo.ap_product ON dbo.ad_Transec.Urun = dbo.ap_product.ID LEFT JOIN dbo.ad_digipos ON dbo.ad_digipos.TransecID = dbo.ad_Transec.ID WHERE dbo.ad_Transec.Tarih = CONVERT(DATETIME,'2026-03-07 00:00:00',102) AND dbo.ad_Transec.VardiyaNo = 2
GO

-- name: adapter/safisi/select
select * from safisi
GO

-- name: adapter/safisi/insert
INSERT INTO safisi ("tarih", "bag", "miktar", "fiyat", "aciklama", "tutar", "evrakno", "depono", "stoktipi", "logd") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/safisi/update
UPDATE safisi SET "tarih" = ?, "bag" = ?, "miktar" = ?, "fiyat" = ?, "aciklama" = ?, "tutar" = ?, "evrakno" = ?, "depono" = ?, "stoktipi" = ?, "logd" = ? WHERE "tarih" = ? AND "bag" = ? AND "miktar" = ? AND "fiyat" = ? AND "aciklama" = ? AND "tutar" = ? AND "evrakno" = ? AND "depono" = ? AND "stoktipi" = ? AND "logd" = ? AND (SELECT COUNT(*) FROM safisi WHERE "tarih" = ? AND "bag" = ? AND "miktar" = ? AND "fiyat" = ? AND "aciklama" = ? AND "tutar" = ? AND "evrakno" = ? AND "depono" = ? AND "stoktipi" = ? AND "logd" = ?) = 1
GO

-- name: adapter/safisi/delete
DELETE FROM safisi WHERE "tarih" = ? AND "bag" = ? AND "miktar" = ? AND "fiyat" = ? AND "aciklama" = ? AND "tutar" = ? AND "evrakno" = ? AND "depono" = ? AND "stoktipi" = ? AND "logd" = ? AND (SELECT COUNT(*) FROM safisi WHERE "tarih" = ? AND "bag" = ? AND "miktar" = ? AND "fiyat" = ? AND "aciklama" = ? AND "tutar" = ? AND "evrakno" = ? AND "depono" = ? AND "stoktipi" = ? AND "logd" = ?) = 1
GO

-- name: adapter/safisi/count
SELECT COUNT(*) FROM safisi WHERE "tarih" = ? AND "bag" = ? AND "miktar" = ? AND "fiyat" = ? AND "aciklama" = ? AND "tutar" = ? AND "evrakno" = ? AND "depono" = ? AND "stoktipi" = ? AND "logd" = ?
GO

-- name: adapter/sevk/select
select * from sevk
GO

-- name: adapter/sevk/insert
INSERT INTO sevk ("evrakno", "ianorm", "bag", "miktar", "fiyat", "tutar", "aciklama", "tip", "tur", "depono", "tarih", "fisgel", "logd") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/sevk/update
UPDATE sevk SET "evrakno" = ?, "ianorm" = ?, "bag" = ?, "miktar" = ?, "fiyat" = ?, "tutar" = ?, "aciklama" = ?, "tip" = ?, "tur" = ?, "depono" = ?, "tarih" = ?, "fisgel" = ?, "logd" = ? WHERE "evrakno" = ? AND "ianorm" = ? AND "bag" = ? AND "miktar" = ? AND "fiyat" = ? AND "tutar" = ? AND "aciklama" = ? AND "tip" = ? AND "tur" = ? AND "depono" = ? AND "tarih" = ? AND "fisgel" = ? AND "logd" = ? AND (SELECT COUNT(*) FROM sevk WHERE "evrakno" = ? AND "ianorm" = ? AND "bag" = ? AND "miktar" = ? AND "fiyat" = ? AND "tutar" = ? AND "aciklama" = ? AND "tip" = ? AND "tur" = ? AND "depono" = ? AND "tarih" = ? AND "fisgel" = ? AND "logd" = ?) = 1
GO

-- name: adapter/sevk/delete
DELETE FROM sevk WHERE "evrakno" = ? AND "ianorm" = ? AND "bag" = ? AND "miktar" = ? AND "fiyat" = ? AND "tutar" = ? AND "aciklama" = ? AND "tip" = ? AND "tur" = ? AND "depono" = ? AND "tarih" = ? AND "fisgel" = ? AND "logd" = ? AND (SELECT COUNT(*) FROM sevk WHERE "evrakno" = ? AND "ianorm" = ? AND "bag" = ? AND "miktar" = ? AND "fiyat" = ? AND "tutar" = ? AND "aciklama" = ? AND "tip" = ? AND "tur" = ? AND "depono" = ? AND "tarih" = ? AND "fisgel" = ? AND "logd" = ?) = 1
GO

-- name: adapter/sevk/count
SELECT COUNT(*) FROM sevk WHERE "evrakno" = ? AND "ianorm" = ? AND "bag" = ? AND "miktar" = ? AND "fiyat" = ? AND "tutar" = ? AND "aciklama" = ? AND "tip" = ? AND "tur" = ? AND "depono" = ? AND "tarih" = ? AND "fisgel" = ? AND "logd" = ?
GO

-- name: adapter/sistemlog/select
select * from sistemlog
GO

-- name: adapter/ssiparis/select
select * from ssiparis
GO

-- name: adapter/stksayim/select
select * from stksayim
GO

-- name: adapter/sysdatabases/select
select * from sysdatabases
GO

-- name: adapter/tablolar/select
select * from tablolar
GO

-- name: adapter/tahsilat/select
select * from tahsilat
GO

-- name: adapter/tankerb/select
select * from tankerb
GO

-- name: adapter/tankoku/select
select * from tankoku
GO

-- name: adapter/tediye/select
select * from tediye
GO

-- name: adapter/tnkerprm/select
select * from tnkerprm
GO

-- name: adapter/toolmenu/select
select * from toolmenu
GO

-- name: adapter/v_epesin/select
select * from v_epesin
GO

-- name: adapter/v_fisdty/select
select * from v_fisdty
GO

-- name: adapter/v_fisler/select
select * from v_fisler
GO

-- name: adapter/v_gelgid/select
select * from v_gelgid
GO

-- name: adapter/v_kapanis/select
select * from v_kapanis
GO

-- name: adapter/v_kartlar/select
select * from v_kartlar
GO

-- name: adapter/v_pliste/select
select * from v_pliste
GO

-- name: adapter/v_tank/select
select * from v_tank
GO

-- name: adapter/v_yedek/select
select * from v_yedek
GO

-- name: adapter/v_ypesin/select
select * from v_ypesin
GO

-- name: adapter/vergi/select
select * from vergi
GO

-- name: adapter/vmlog/select
select * from vmlog
GO

-- name: adapter/yagdepo/select
select * from yagdepo
GO

-- name: adapter/yagdepo/insert
INSERT INTO yagdepo ("ybag", "dbag", "giris", "ckis", "miktar") VALUES (?, ?, ?, ?, ?)
GO

-- name: adapter/yagdepo/update
UPDATE yagdepo SET "ybag" = ?, "dbag" = ?, "giris" = ?, "ckis" = ?, "miktar" = ? WHERE "ybag" = ? AND "dbag" = ? AND "giris" = ? AND "ckis" = ? AND "miktar" = ? AND (SELECT COUNT(*) FROM yagdepo WHERE "ybag" = ? AND "dbag" = ? AND "giris" = ? AND "ckis" = ? AND "miktar" = ?) = 1
GO

-- name: adapter/yagdepo/delete
DELETE FROM yagdepo WHERE "ybag" = ? AND "dbag" = ? AND "giris" = ? AND "ckis" = ? AND "miktar" = ? AND (SELECT COUNT(*) FROM yagdepo WHERE "ybag" = ? AND "dbag" = ? AND "giris" = ? AND "ckis" = ? AND "miktar" = ?) = 1
GO

-- name: adapter/yagdepo/count
SELECT COUNT(*) FROM yagdepo WHERE "ybag" = ? AND "dbag" = ? AND "giris" = ? AND "ckis" = ? AND "miktar" = ?
GO

-- name: adapter/yagdepolari/select
select * from yagdepolari
GO

-- name: adapter/yagdonem/select
select * from yagdonem
GO

-- name: adapter/yagdonem/insert
INSERT INTO yagdonem ("ybag", "g1", "g2", "g3", "g4", "g5", "g6", "g7", "g8", "g9", "g10", "g11", "g12", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c11", "c12", "songrfyt", "sonckfyt", "songrtrh", "soncktrh", "topgiren", "topgirendeg", "topcikan", "topcikandeg") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/yagdonem/update
UPDATE yagdonem SET "ybag" = ?, "g1" = ?, "g2" = ?, "g3" = ?, "g4" = ?, "g5" = ?, "g6" = ?, "g7" = ?, "g8" = ?, "g9" = ?, "g10" = ?, "g11" = ?, "g12" = ?, "c1" = ?, "c2" = ?, "c3" = ?, "c4" = ?, "c5" = ?, "c6" = ?, "c7" = ?, "c8" = ?, "c9" = ?, "c10" = ?, "c11" = ?, "c12" = ?, "songrfyt" = ?, "sonckfyt" = ?, "songrtrh" = ?, "soncktrh" = ?, "topgiren" = ?, "topgirendeg" = ?, "topcikan" = ?, "topcikandeg" = ? WHERE "ybag" = ? AND "g1" = ? AND "g2" = ? AND "g3" = ? AND "g4" = ? AND "g5" = ? AND "g6" = ? AND "g7" = ? AND "g8" = ? AND "g9" = ? AND "g10" = ? AND "g11" = ? AND "g12" = ? AND "c1" = ? AND "c2" = ? AND "c3" = ? AND "c4" = ? AND "c5" = ? AND "c6" = ? AND "c7" = ? AND "c8" = ? AND "c9" = ? AND "c10" = ? AND "c11" = ? AND "c12" = ? AND "songrfyt" = ? AND "sonckfyt" = ? AND "songrtrh" = ? AND "soncktrh" = ? AND "topgiren" = ? AND "topgirendeg" = ? AND "topcikan" = ? AND "topcikandeg" = ? AND (SELECT COUNT(*) FROM yagdonem WHERE "ybag" = ? AND "g1" = ? AND "g2" = ? AND "g3" = ? AND "g4" = ? AND "g5" = ? AND "g6" = ? AND "g7" = ? AND "g8" = ? AND "g9" = ? AND "g10" = ? AND "g11" = ? AND "g12" = ? AND "c1" = ? AND "c2" = ? AND "c3" = ? AND "c4" = ? AND "c5" = ? AND "c6" = ? AND "c7" = ? AND "c8" = ? AND "c9" = ? AND "c10" = ? AND "c11" = ? AND "c12" = ? AND "songrfyt" = ? AND "sonckfyt" = ? AND "songrtrh" = ? AND "soncktrh" = ? AND "topgiren" = ? AND "topgirendeg" = ? AND "topcikan" = ? AND "topcikandeg" = ?) = 1
GO

-- name: adapter/yagdonem/delete
DELETE FROM yagdonem WHERE "ybag" = ? AND "g1" = ? AND "g2" = ? AND "g3" = ? AND "g4" = ? AND "g5" = ? AND "g6" = ? AND "g7" = ? AND "g8" = ? AND "g9" = ? AND "g10" = ? AND "g11" = ? AND "g12" = ? AND "c1" = ? AND "c2" = ? AND "c3" = ? AND "c4" = ? AND "c5" = ? AND "c6" = ? AND "c7" = ? AND "c8" = ? AND "c9" = ? AND "c10" = ? AND "c11" = ? AND "c12" = ? AND "songrfyt" = ? AND "sonckfyt" = ? AND "songrtrh" = ? AND "soncktrh" = ? AND "topgiren" = ? AND "topgirendeg" = ? AND "topcikan" = ? AND "topcikandeg" = ? AND (SELECT COUNT(*) FROM yagdonem WHERE "ybag" = ? AND "g1" = ? AND "g2" = ? AND "g3" = ? AND "g4" = ? AND "g5" = ? AND "g6" = ? AND "g7" = ? AND "g8" = ? AND "g9" = ? AND "g10" = ? AND "g11" = ? AND "g12" = ? AND "c1" = ? AND "c2" = ? AND "c3" = ? AND "c4" = ? AND "c5" = ? AND "c6" = ? AND "c7" = ? AND "c8" = ? AND "c9" = ? AND "c10" = ? AND "c11" = ? AND "c12" = ? AND "songrfyt" = ? AND "sonckfyt" = ? AND "songrtrh" = ? AND "soncktrh" = ? AND "topgiren" = ? AND "topgirendeg" = ? AND "topcikan" = ? AND "topcikandeg" = ?) = 1
GO

-- name: adapter/yagdonem/count
SELECT COUNT(*) FROM yagdonem WHERE "ybag" = ? AND "g1" = ? AND "g2" = ? AND "g3" = ? AND "g4" = ? AND "g5" = ? AND "g6" = ? AND "g7" = ? AND "g8" = ? AND "g9" = ? AND "g10" = ? AND "g11" = ? AND "g12" = ? AND "c1" = ? AND "c2" = ? AND "c3" = ? AND "c4" = ? AND "c5" = ? AND "c6" = ? AND "c7" = ? AND "c8" = ? AND "c9" = ? AND "c10" = ? AND "c11" = ? AND "c12" = ? AND "songrfyt" = ? AND "sonckfyt" = ? AND "songrtrh" = ? AND "soncktrh" = ? AND "topgiren" = ? AND "topgirendeg" = ? AND "topcikan" = ? AND "topcikandeg" = ?
GO

-- name: adapter/yhareket/select
select * from yhareket
GO

-- name: adapter/yhareket/insert
INSERT INTO yhareket ("signature", "tarih", "aybag", "aykodu", "ayadi", "barkd", "crbag", "tipi", "brm", "crpn", "miktar", "fiyat", "tutar", "evrakno", "aciklama", "tankno", "irscins", "ianor", "toplam", "iskonto1", "iskonto2", "vergi", "iskontot1", "iskontot2", "vergitut", "odplan", "fisgel", "evrakfat", "irs", "vardiyano", "masraf1", "masraf2", "masraf3", "masraftut1", "masraftut2", "masraftut3", "masver1", "masver2", "masver3", "masvertut1", "masvertut2", "masvertut3", "masraftut", "yuvarla", "sipar", "girsira", "odtarih", "otv", "otvtut", "perbag", "ktpi", "logd") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
GO

-- name: adapter/yhareket/update
UPDATE yhareket SET "signature" = ?, "tarih" = ?, "aybag" = ?, "aykodu" = ?, "ayadi" = ?, "barkd" = ?, "crbag" = ?, "tipi" = ?, "brm" = ?, "crpn" = ?, "miktar" = ?, "fiyat" = ?, "tutar" = ?, "evrakno" = ?, "aciklama" = ?, "tankno" = ?, "irscins" = ?, "ianor" = ?, "toplam" = ?, "iskonto1" = ?, "iskonto2" = ?, "vergi" = ?, "iskontot1" = ?, "iskontot2" = ?, "vergitut" = ?, "odplan" = ?, "fisgel" = ?, "evrakfat" = ?, "irs" = ?, "vardiyano" = ?, "masraf1" = ?, "masraf2" = ?, "masraf3" = ?, "masraftut1" = ?, "masraftut2" = ?, "masraftut3" = ?, "masver1" = ?, "masver2" = ?, "masver3" = ?, "masvertut1" = ?, "masvertut2" = ?, "masvertut3" = ?, "masraftut" = ?, "yuvarla" = ?, "sipar" = ?, "girsira" = ?, "odtarih" = ?, "otv" = ?, "otvtut" = ?, "perbag" = ?, "ktpi" = ?, "logd" = ? WHERE "evrakno" = ?
GO

-- name: adapter/yhareket/delete
DELETE FROM yhareket WHERE "evrakno" = ?
GO

-- name: adapter/yhareket/count
SELECT COUNT(*) FROM yhareket WHERE "evrakno" = ?
GO

-- name: adapter/yliste/select
select * from yliste order by ysira
GO

-- name: adapter/ypompa/select
select * from ypompa order by pompano, sayacno
GO

-- name: adapter/null-condition
UPDATE ftpbilgi SET "drm" = ? WHERE "firma" = ? AND "gelentrh" IS NULL AND (SELECT COUNT(*) FROM ftpbilgi WHERE "firma" = ? AND "gelentrh" IS NULL) = 1
GO

-- name: adapter/default-values
INSERT INTO backups DEFAULT VALUES
GO

-- name: recalc/read/sheets/A
select bag,depono,miktar,fiyat,tutar from safisi where LTRIM(RTRIM(stoktipi))='A' order by bag, tarih, evrakno, depono, fiyat
GO

-- name: recalc/read/transfers/A
select bag,depono,tip,tarih,miktar,tutar from sevk where LTRIM(RTRIM(tur))='A' And bag is not null
GO

-- name: recalc/read/sheets/Y
select bag,depono,miktar,fiyat,tutar from safisi where LTRIM(RTRIM(stoktipi))='Y' order by bag, tarih, evrakno, depono, fiyat
GO

-- name: recalc/read/transfers/Y
select bag,depono,tip,tarih,miktar,tutar from sevk where LTRIM(RTRIM(tur))='Y' And bag is not null
GO

-- name: recalc/read/sheets/E
select bag,depono,miktar,fiyat,tutar from safisi where LTRIM(RTRIM(stoktipi))='E' order by bag, tarih, evrakno, depono, fiyat
GO

-- name: recalc/read/transfers/E
select bag,depono,tip,tarih,miktar,tutar from sevk where LTRIM(RTRIM(tur))='E' And bag is not null
GO

-- name: recalc/read/summaries/fuel
select aybag,tankno,ay,tipi,tmiktar,tgrdeg from astkguncel where aybag is not null
GO

-- name: recalc/read/last-in/fuel
SELECT i.asira, f.fiyat, f.tarih FROM ayakit i CROSS APPLY (SELECT TOP 1 * FROM astksongirenler(i.asira)) f
GO

-- name: recalc/read/last-out/fuel
SELECT i.asira, f.fiyat, f.tarih FROM ayakit i CROSS APPLY (SELECT TOP 1 * FROM astksoncikanlar(i.asira)) f
GO

-- name: recalc/read/summaries/oil
select aybag,tankno,ay,tipi,tmiktar,tgrdeg from ystkguncel where aybag is not null
GO

-- name: recalc/read/last-in/oil
SELECT i.ysira, f.fiyat, f.tarih FROM yag i CROSS APPLY (SELECT TOP 1 * FROM ystksongirenler(i.ysira)) f
GO

-- name: recalc/read/last-out/oil
SELECT i.ysira, f.fiyat, f.tarih FROM yag i CROSS APPLY (SELECT TOP 1 * FROM ystksoncikanlar(i.ysira)) f
GO

-- name: recalc/read/summaries/goods
select aybag,tankno,ay,tipi,tmiktar,tgrdeg from stkguncel where aybag is not null
GO

-- name: recalc/read/last-in/goods
SELECT i.esira, f.fiyat, f.tarih FROM emtia i CROSS APPLY (SELECT TOP 1 * FROM stksongirenler(i.esira)) f
GO

-- name: recalc/read/last-out/goods
SELECT i.esira, f.fiyat, f.tarih FROM emtia i CROSS APPLY (SELECT TOP 1 * FROM stksoncikanlar(i.esira)) f
GO

-- name: recalc/read/openings
select cbag,tipi,tptutar,tpktutar from stkgcafisi where cbag is not null
GO

-- name: recalc/read/movements
select bag,ay,borcmu,icinsi,ackapa,toptutar from stkghareket where bag is not null
GO

-- name: recalc/reset/fuel/1
UPDATE ayakit set dbstokdeg=0
GO

-- name: recalc/reset/fuel/2
UPDATE tank set tankdb=0,tsdurum=0,tankg=0,tankc=0
GO

-- name: recalc/reset/fuel/3
UPDATE ayakitdonem set g1=0,c1=0
GO

-- name: recalc/reset/fuel/4
UPDATE ayakitdonem set g2=0,c2=0
GO

-- name: recalc/reset/fuel/5
UPDATE ayakitdonem set g3=0,c3=0
GO

-- name: recalc/reset/fuel/6
UPDATE ayakitdonem set g4=0,c4=0
GO

-- name: recalc/reset/fuel/7
UPDATE ayakitdonem set g5=0,c5=0
GO

-- name: recalc/reset/fuel/8
UPDATE ayakitdonem set g6=0,c6=0
GO

-- name: recalc/reset/fuel/9
UPDATE ayakitdonem set g7=0,c7=0
GO

-- name: recalc/reset/fuel/10
UPDATE ayakitdonem set g8=0,c8=0
GO

-- name: recalc/reset/fuel/11
UPDATE ayakitdonem set g9=0,c9=0
GO

-- name: recalc/reset/fuel/12
UPDATE ayakitdonem set g10=0,c10=0
GO

-- name: recalc/reset/fuel/13
UPDATE ayakitdonem set g11=0,c11=0
GO

-- name: recalc/reset/fuel/14
UPDATE ayakitdonem set g12=0,c12=0
GO

-- name: recalc/reset/fuel/15
UPDATE ayakitdonem set topgiren=0,topcikan=0,topgirendeg=0,topcikandeg=0
GO

-- name: recalc/reset-joined/fuel/ayakitdonem
UPDATE ayakitdonem set g1=0,c1=0,g2=0,c2=0,g3=0,c3=0,g4=0,c4=0,g5=0,c5=0,g6=0,c6=0,g7=0,c7=0,g8=0,c8=0,g9=0,c9=0,g10=0,c10=0,g11=0,c11=0,g12=0,c12=0,topgiren=0,topcikan=0,topgirendeg=0,topcikandeg=0
GO

-- name: recalc/reset/oil/1
UPDATE yag set dbstok=0,dbalis=0
GO

-- name: recalc/reset/oil/2
UPDATE yagdepo set dnbasi=0,miktar=0,giris=0,ckis=0
GO

-- name: recalc/reset/oil/3
UPDATE yagdonem set g1=0,c1=0
GO

-- name: recalc/reset/oil/4
UPDATE yagdonem set g2=0,c2=0
GO

-- name: recalc/reset/oil/5
UPDATE yagdonem set g3=0,c3=0
GO

-- name: recalc/reset/oil/6
UPDATE yagdonem set g4=0,c4=0
GO

-- name: recalc/reset/oil/7
UPDATE yagdonem set g5=0,c5=0
GO

-- name: recalc/reset/oil/8
UPDATE yagdonem set g6=0,c6=0
GO

-- name: recalc/reset/oil/9
UPDATE yagdonem set g7=0,c7=0
GO

-- name: recalc/reset/oil/10
UPDATE yagdonem set g8=0,c8=0
GO

-- name: recalc/reset/oil/11
UPDATE yagdonem set g9=0,c9=0
GO

-- name: recalc/reset/oil/12
UPDATE yagdonem set g10=0,c10=0
GO

-- name: recalc/reset/oil/13
UPDATE yagdonem set g11=0,c11=0
GO

-- name: recalc/reset/oil/14
UPDATE yagdonem set g12=0,c12=0
GO

-- name: recalc/reset/oil/15
UPDATE yagdonem set topgiren=0,topcikan=0,topgirendeg=0,topcikandeg=0
GO

-- name: recalc/reset-joined/oil/yagdonem
UPDATE yagdonem set g1=0,c1=0,g2=0,c2=0,g3=0,c3=0,g4=0,c4=0,g5=0,c5=0,g6=0,c6=0,g7=0,c7=0,g8=0,c8=0,g9=0,c9=0,g10=0,c10=0,g11=0,c11=0,g12=0,c12=0,topgiren=0,topcikan=0,topgirendeg=0,topcikandeg=0
GO

-- name: recalc/reset/goods/1
UPDATE emtia set dbstok=0,dbdegeri=0,dbalis=0
GO

-- name: recalc/reset/goods/2
UPDATE emtiadepo set dnbasi=0,giris=0,ckis=0,miktar=0
GO

-- name: recalc/reset/goods/3
UPDATE emtiadonem set g1=0,c1=0
GO

-- name: recalc/reset/goods/4
UPDATE emtiadonem set g2=0,c2=0
GO

-- name: recalc/reset/goods/5
UPDATE emtiadonem set g3=0,c3=0
GO

-- name: recalc/reset/goods/6
UPDATE emtiadonem set g4=0,c4=0
GO

-- name: recalc/reset/goods/7
UPDATE emtiadonem set g5=0,c5=0
GO

-- name: recalc/reset/goods/8
UPDATE emtiadonem set g6=0,c6=0
GO

-- name: recalc/reset/goods/9
UPDATE emtiadonem set g7=0,c7=0
GO

-- name: recalc/reset/goods/10
UPDATE emtiadonem set g8=0,c8=0
GO

-- name: recalc/reset/goods/11
UPDATE emtiadonem set g9=0,c9=0
GO

-- name: recalc/reset/goods/12
UPDATE emtiadonem set g10=0,c10=0
GO

-- name: recalc/reset/goods/13
UPDATE emtiadonem set g11=0,c11=0
GO

-- name: recalc/reset/goods/14
UPDATE emtiadonem set g12=0,c12=0
GO

-- name: recalc/reset/goods/15
UPDATE emtiadonem set topgiren=0,topcikan=0,topgrdeg=0,topckdeg=0
GO

-- name: recalc/reset-joined/goods/emtiadonem
UPDATE emtiadonem set g1=0,c1=0,g2=0,c2=0,g3=0,c3=0,g4=0,c4=0,g5=0,c5=0,g6=0,c6=0,g7=0,c7=0,g8=0,c8=0,g9=0,c9=0,g10=0,c10=0,g11=0,c11=0,g12=0,c12=0,topgiren=0,topcikan=0,topgrdeg=0,topckdeg=0
GO

-- name: recalc/reset/accounts/1
UPDATE caridonem set btut1=0,atut1=0
GO

-- name: recalc/reset/accounts/2
UPDATE caridonem set btut2=0,atut2=0
GO

-- name: recalc/reset/accounts/3
UPDATE caridonem set btut3=0,atut3=0
GO

-- name: recalc/reset/accounts/4
UPDATE caridonem set btut4=0,atut4=0
GO

-- name: recalc/reset/accounts/5
UPDATE caridonem set btut5=0,atut5=0
GO

-- name: recalc/reset/accounts/6
UPDATE caridonem set btut6=0,atut6=0
GO

-- name: recalc/reset/accounts/7
UPDATE caridonem set btut7=0,atut7=0
GO

-- name: recalc/reset/accounts/8
UPDATE caridonem set btut8=0,atut8=0
GO

-- name: recalc/reset/accounts/9
UPDATE caridonem set btut9=0,atut9=0
GO

-- name: recalc/reset/accounts/10
UPDATE caridonem set btut10=0,atut10=0
GO

-- name: recalc/reset/accounts/11
UPDATE caridonem set btut11=0,atut11=0
GO

-- name: recalc/reset/accounts/12
UPDATE caridonem set btut12=0,atut12=0
GO

-- name: recalc/reset/accounts/13
UPDATE carihesap set dekborc=0,dekalacak=0,senborc=0,senalacak=0,nakborc=0,nakalacak=0,fatborc=0,fatalacak=0,cekborc=0,cekalacak=0,tborc=0,talacak=0
GO

-- name: recalc/reset/accounts/14
UPDATE cari set dbborc=0,dbalacak=0,dbbkur=0,dbakur=0
GO

-- name: recalc/reset-joined/accounts/caridonem
UPDATE caridonem set btut1=0,atut1=0,btut2=0,atut2=0,btut3=0,atut3=0,btut4=0,atut4=0,btut5=0,atut5=0,btut6=0,atut6=0,btut7=0,atut7=0,btut8=0,atut8=0,btut9=0,atut9=0,btut10=0,atut10=0,btut11=0,atut11=0,btut12=0,atut12=0
GO

-- name: recalc/tank-correction
UPDATE ahareket set tankno=3 where aybag=7 and tankno<>3 and tankno<>4
GO

-- name: recalc/tank-corrections
UPDATE ahareket SET tankno=v.k1 FROM ahareket JOIN (VALUES (7,3),(8,5)) AS v(k0,k1) ON ahareket.aybag=v.k0 AND ahareket.tankno IS NOT NULL AND NOT EXISTS (SELECT 1 FROM (VALUES (7,3),(7,4),(8,5)) AS o(f,n) WHERE o.f=ahareket.aybag AND o.n=ahareket.tankno)
GO

-- name: recalc/item/fuel/1
UPDATE ayakit set dbstokdeg=dbstokdeg+100.50 where asira=7
GO

-- name: recalc/item/fuel/2
UPDATE tank set tankdb=tankdb+10.00 where tsbag=7 and tsira=3
GO

-- name: recalc/item/fuel/3
UPDATE ayakitdonem set g1=g1+5.56,topgiren=topgiren+5.56,topgirendeg=topgirendeg+55.00 where abag=7
GO

-- name: recalc/item/fuel/4
UPDATE tank set tankg=tankg+5.56 where tsbag=7 and tsira=3
GO

-- name: recalc/item/fuel/5
UPDATE ayakitdonem set songrfyt=9.88,songrtrh=convert(datetime,'3/7/2026',101) where abag=7
GO

-- name: recalc/item/fuel/6
UPDATE ayakitdonem set c2=c2+1.00,topcikan=topcikan+1.00,topcikandeg=topcikandeg+-2.00 where abag=7
GO

-- name: recalc/item/fuel/7
UPDATE tank set tankc=tankc+1.00 where tsbag=7 and tsira=3
GO

-- name: recalc/item/fuel/8
UPDATE tank set tankg=tankg+6.00 where tsbag=7 and tsira=3
GO

-- name: recalc/item/fuel/9
UPDATE ayakitdonem set g4=g4+6.00,topgiren=topgiren+6.00,topgirendeg=topgirendeg+60.00 where abag=7
GO

-- name: recalc/item/fuel/10
UPDATE tank set tankc=tankc+-1.00 where tsbag=7 and tsira=3
GO

-- name: recalc/item/fuel/11
UPDATE ayakitdonem set c5=c5+-1.00,topcikan=topcikan+-1.00,topcikandeg=topcikandeg+-10.00 where abag=7
GO

-- name: recalc/item/oil/1
UPDATE yag set dbstok=dbstok+10.00,dbalis=1.00 where ysira=8
GO

-- name: recalc/item/oil/2
UPDATE yagdepo set dnbasi=dnbasi+10.00 where ybag=8 and dbag=3
GO

-- name: recalc/item/oil/3
INSERT INTO yagdepo (ybag, dbag, dnbasi) values (8,3,10.00)
GO

-- name: recalc/item/oil/4
UPDATE yagdonem set g1=g1+5.56,topgiren=topgiren+5.56,topgirendeg=topgirendeg+55.00 where ybag=8
GO

-- name: recalc/item/oil/5
UPDATE yagdonem set songrfyt=9.88,songrtrh=convert(datetime,'3/7/2026',101) where ybag=8
GO

-- name: recalc/item/oil/6
UPDATE yagdepo set giris=giris+5.56 where ybag=8 and dbag=3
GO

-- name: recalc/item/oil/7
INSERT INTO yagdepo (ybag, dbag, giris) values (8,3,5.56)
GO

-- name: recalc/item/oil/8
UPDATE yagdonem set c2=c2+1.00,topcikan=topcikan+1.00,topcikandeg=topcikandeg+-2.00 where ybag=8
GO

-- name: recalc/item/oil/9
UPDATE yagdepo set ckis=ckis+1.00 where ybag=8 and dbag=3
GO

-- name: recalc/item/oil/10
INSERT INTO yagdepo (ybag, dbag, ckis) values (8,3,1.00)
GO

-- name: recalc/item/oil/11
UPDATE yagdepo set giris=giris+6.00 where ybag=8 and dbag=3
GO

-- name: recalc/item/oil/12
INSERT INTO yagdepo (ybag, dbag, giris) values (8,3,6.00)
GO

-- name: recalc/item/oil/13
UPDATE yagdonem set g4=g4+6.00,topgiren=topgiren+6.00,topgirendeg=topgirendeg+60.00 where ybag=8
GO

-- name: recalc/item/oil/14
UPDATE yagdepo set ckis=ckis+-1.00 where ybag=8 and dbag=3
GO

-- name: recalc/item/oil/15
INSERT INTO yagdepo (ybag, dbag, ckis) values (8,3,-1.00)
GO

-- name: recalc/item/oil/16
UPDATE yagdonem set c5=c5+-1.00,topcikan=topcikan+-1.00,topcikandeg=topcikandeg+-10.00 where ybag=8
GO

-- name: recalc/depot-exists/oil
select * from yagdepo where ybag=8 and dbag=3
GO

-- name: recalc/item/goods/1
UPDATE emtia set dbstok=dbstok+10.00,dbdegeri=dbdegeri+100.50,dbalis=1.00 where esira=9
GO

-- name: recalc/item/goods/2
UPDATE emtiadepo set dnbasi=dnbasi+10.00 where ebag=9 and dbag=3
GO

-- name: recalc/item/goods/3
INSERT INTO emtiadepo (ebag, dbag, dnbasi) values (9,3,10.00)
GO

-- name: recalc/item/goods/4
UPDATE emtiadonem set g1=g1+5.56,topgiren=topgiren+5.56,topgrdeg=topgrdeg+55.00 where ebag=9
GO

-- name: recalc/item/goods/5
UPDATE emtiadonem set songrfyt=9.88,songrtrh=convert(datetime,'3/7/2026',101) where ebag=9
GO

-- name: recalc/item/goods/6
UPDATE emtiadepo set giris=giris+5.56 where ebag=9 and dbag=3
GO

-- name: recalc/item/goods/7
INSERT INTO emtiadepo (ebag, dbag, giris) values (9,3,5.56)
GO

-- name: recalc/item/goods/8
UPDATE emtiadonem set c2=c2+1.00,topcikan=topcikan+1.00,topckdeg=topckdeg+-2.00 where ebag=9
GO

-- name: recalc/item/goods/9
UPDATE emtiadepo set ckis=ckis+1.00 where ebag=9 and dbag=3
GO

-- name: recalc/item/goods/10
INSERT INTO emtiadepo (ebag, dbag, ckis) values (9,3,1.00)
GO

-- name: recalc/item/goods/11
UPDATE emtiadepo set giris=giris+6.00 where ebag=9 and dbag=3
GO

-- name: recalc/item/goods/12
INSERT INTO emtiadepo (ebag, dbag, giris) values (9,3,6.00)
GO

-- name: recalc/item/goods/13
UPDATE emtiadonem set g4=g4+6.00,topgiren=topgiren+6.00,topgrdeg=topgrdeg+60.00 where ebag=9
GO

-- name: recalc/item/goods/14
UPDATE emtiadepo set ckis=ckis+-1.00 where ebag=9 and dbag=3
GO

-- name: recalc/item/goods/15
INSERT INTO emtiadepo (ebag, dbag, ckis) values (9,3,-1.00)
GO

-- name: recalc/item/goods/16
UPDATE emtiadonem set c5=c5+-1.00,topcikan=topcikan+-1.00,topckdeg=topckdeg+-10.00 where ebag=9
GO

-- name: recalc/depot-exists/goods
select * from emtiadepo where ebag=9 and dbag=3
GO

-- name: recalc/item/accounts/1
UPDATE cari set dbborc=dbborc+5.00,dbbkur=dbbkur+1.00 where csira=11
GO

-- name: recalc/item/accounts/2
UPDATE cari set dbalacak=dbalacak+2.00,dbakur=dbakur+0.00 where csira=11
GO

-- name: recalc/item/accounts/3
UPDATE caridonem set btut1=btut1+7.00 where crbag=11
GO

-- name: recalc/item/accounts/4
UPDATE carihesap set dekborc=dekborc+7.00 where crbag=11
GO

-- name: recalc/item/accounts/5
UPDATE carihesap set tborc=tborc+7.00 where crbag=11
GO

-- name: recalc/item/accounts/6
UPDATE carihesap set talacak=talacak+7.00 where crbag=11
GO

-- name: recalc/item/accounts/7
UPDATE caridonem set atut2=atut2+3.00 where crbag=11
GO

-- name: recalc/item/accounts/8
UPDATE carihesap set nakalacak=nakalacak+3.00 where crbag=11
GO

-- name: recalc/item/accounts/9
UPDATE carihesap set talacak=talacak+3.00 where crbag=11
GO

-- name: recalc/folded/1
UPDATE ayakit set dbstokdeg=dbstokdeg+100.50 where asira=7
GO

-- name: recalc/folded/2
UPDATE tank set tankdb=tankdb+10.00,tankg=tankg+11.56,tankc=tankc+0.00 where tsbag=7 and tsira=3
GO

-- name: recalc/folded/3
UPDATE ayakitdonem set g1=g1+5.56,topgiren=topgiren+11.56,topgirendeg=topgirendeg+115.00,songrfyt=9.88,songrtrh=convert(datetime,'3/7/2026',101),c2=c2+1.00,topcikan=topcikan+0.00,topcikandeg=topcikandeg+-12.00,g4=g4+6.00,c5=c5+-1.00 where abag=7
GO

-- name: recalc/folded/4
UPDATE yag set dbstok=dbstok+10.00,dbalis=1.00 where ysira=8
GO

-- name: recalc/folded/5
UPDATE yagdonem set g1=g1+5.56,topgiren=topgiren+11.56,topgirendeg=topgirendeg+115.00,songrfyt=9.88,songrtrh=convert(datetime,'3/7/2026',101),c2=c2+1.00,topcikan=topcikan+0.00,topcikandeg=topcikandeg+-12.00,g4=g4+6.00,c5=c5+-1.00 where ybag=8
GO

-- name: recalc/folded/6
UPDATE emtia set dbstok=dbstok+10.00,dbdegeri=dbdegeri+100.50,dbalis=1.00 where esira=9
GO

-- name: recalc/folded/7
UPDATE emtiadonem set g1=g1+5.56,topgiren=topgiren+11.56,topgrdeg=topgrdeg+115.00,songrfyt=9.88,songrtrh=convert(datetime,'3/7/2026',101),c2=c2+1.00,topcikan=topcikan+0.00,topckdeg=topckdeg+-12.00,g4=g4+6.00,c5=c5+-1.00 where ebag=9
GO

-- name: recalc/folded/8
UPDATE cari set dbborc=dbborc+5.00,dbbkur=dbbkur+1.00,dbalacak=dbalacak+2.00,dbakur=dbakur+0.00 where csira=11
GO

-- name: recalc/folded/9
UPDATE caridonem set btut1=btut1+7.00,atut2=atut2+3.00 where crbag=11
GO

-- name: recalc/folded/10
UPDATE carihesap set dekborc=dekborc+7.00,tborc=tborc+7.00,talacak=talacak+10.00,nakalacak=nakalacak+3.00 where crbag=11
GO

-- name: recalc/depot-lookup/yagdepo
SELECT ybag, dbag FROM yagdepo WHERE ybag IN (8,12)
GO

-- name: recalc/depot-lookup/emtiadepo
SELECT ebag, dbag FROM emtiadepo WHERE ebag IN (9,12)
GO

-- name: recalc/set/1
UPDATE ayakit SET dbstokdeg=ayakit.dbstokdeg+v.c0 FROM ayakit JOIN (VALUES (7,100.50)) AS v(k0,c0) ON ayakit.asira=v.k0
GO

-- name: recalc/set/2
UPDATE tank SET tankdb=tank.tankdb+v.c0,tankg=tank.tankg+v.c1,tankc=tank.tankc+v.c2 FROM tank JOIN (VALUES (7,3,10.00,11.56,0.00)) AS v(k0,k1,c0,c1,c2) ON tank.tsbag=v.k0 AND tank.tsira=v.k1
GO

-- name: recalc/set/3
UPDATE ayakitdonem SET g1=ayakitdonem.g1+v.c0,topgiren=ayakitdonem.topgiren+v.c1,topgirendeg=ayakitdonem.topgirendeg+v.c2,songrfyt=COALESCE(v.c3,ayakitdonem.songrfyt),songrtrh=COALESCE(v.c4,ayakitdonem.songrtrh),c2=ayakitdonem.c2+v.c5,topcikan=ayakitdonem.topcikan+v.c6,topcikandeg=ayakitdonem.topcikandeg+v.c7,g4=ayakitdonem.g4+v.c8,c5=ayakitdonem.c5+v.c9 FROM ayakitdonem JOIN (VALUES (7,5.56,11.56,115.00,9.88,convert(datetime,'3/7/2026',101),1.00,0.00,-12.00,6.00,-1.00)) AS v(k0,c0,c1,c2,c3,c4,c5,c6,c7,c8,c9) ON ayakitdonem.abag=v.k0
GO

-- name: recalc/set/4
UPDATE yag SET dbstok=yag.dbstok+v.c0,dbalis=COALESCE(v.c1,yag.dbalis) FROM yag JOIN (VALUES (8,10.00,1.00)) AS v(k0,c0,c1) ON yag.ysira=v.k0
GO

-- name: recalc/set/5
UPDATE yagdonem SET g1=yagdonem.g1+v.c0,topgiren=yagdonem.topgiren+v.c1,topgirendeg=yagdonem.topgirendeg+v.c2,songrfyt=COALESCE(v.c3,yagdonem.songrfyt),songrtrh=COALESCE(v.c4,yagdonem.songrtrh),c2=yagdonem.c2+v.c5,topcikan=yagdonem.topcikan+v.c6,topcikandeg=yagdonem.topcikandeg+v.c7,g4=yagdonem.g4+v.c8,c5=yagdonem.c5+v.c9 FROM yagdonem JOIN (VALUES (8,5.56,11.56,115.00,9.88,convert(datetime,'3/7/2026',101),1.00,0.00,-12.00,6.00,-1.00)) AS v(k0,c0,c1,c2,c3,c4,c5,c6,c7,c8,c9) ON yagdonem.ybag=v.k0
GO

-- name: recalc/set/6
UPDATE emtia SET dbstok=emtia.dbstok+v.c0,dbdegeri=emtia.dbdegeri+v.c1,dbalis=COALESCE(v.c2,emtia.dbalis) FROM emtia JOIN (VALUES (9,10.00,100.50,1.00)) AS v(k0,c0,c1,c2) ON emtia.esira=v.k0
GO

-- name: recalc/set/7
UPDATE emtiadonem SET g1=emtiadonem.g1+v.c0,topgiren=emtiadonem.topgiren+v.c1,topgrdeg=emtiadonem.topgrdeg+v.c2,songrfyt=COALESCE(v.c3,emtiadonem.songrfyt),songrtrh=COALESCE(v.c4,emtiadonem.songrtrh),c2=emtiadonem.c2+v.c5,topcikan=emtiadonem.topcikan+v.c6,topckdeg=emtiadonem.topckdeg+v.c7,g4=emtiadonem.g4+v.c8,c5=emtiadonem.c5+v.c9 FROM emtiadonem JOIN (VALUES (9,5.56,11.56,115.00,9.88,convert(datetime,'3/7/2026',101),1.00,0.00,-12.00,6.00,-1.00)) AS v(k0,c0,c1,c2,c3,c4,c5,c6,c7,c8,c9) ON emtiadonem.ebag=v.k0
GO

-- name: recalc/set/8
UPDATE cari SET dbborc=cari.dbborc+v.c0,dbbkur=cari.dbbkur+v.c1,dbalacak=cari.dbalacak+v.c2,dbakur=cari.dbakur+v.c3 FROM cari JOIN (VALUES (11,5.00,1.00,2.00,0.00)) AS v(k0,c0,c1,c2,c3) ON cari.csira=v.k0
GO

-- name: recalc/set/9
UPDATE caridonem SET btut1=caridonem.btut1+v.c0,atut2=caridonem.atut2+v.c1 FROM caridonem JOIN (VALUES (11,7.00,3.00)) AS v(k0,c0,c1) ON caridonem.crbag=v.k0
GO

-- name: recalc/set/10
UPDATE carihesap SET dekborc=carihesap.dekborc+v.c0,tborc=carihesap.tborc+v.c1,talacak=carihesap.talacak+v.c2,nakalacak=carihesap.nakalacak+v.c3 FROM carihesap JOIN (VALUES (11,7.00,7.00,10.00,3.00)) AS v(k0,c0,c1,c2,c3) ON carihesap.crbag=v.k0
GO

-- name: recalc/set/11
UPDATE yagdepo SET dnbasi=yagdepo.dnbasi+v.c0,giris=yagdepo.giris+v.c1,ckis=yagdepo.ckis+v.c2 FROM yagdepo JOIN (VALUES (8,3,10.00,11.56,0.00)) AS v(k0,k1,c0,c1,c2) ON yagdepo.ybag=v.k0 AND yagdepo.dbag=v.k1
GO

-- name: recalc/set/12
UPDATE emtiadepo SET dnbasi=emtiadepo.dnbasi+v.c0,giris=emtiadepo.giris+v.c1,ckis=emtiadepo.ckis+v.c2 FROM emtiadepo JOIN (VALUES (9,3,10.00,11.56,0.00)) AS v(k0,k1,c0,c1,c2) ON emtiadepo.ebag=v.k0 AND emtiadepo.dbag=v.k1
GO

-- name: recalc/set/13
INSERT INTO yagdepo (ybag, dbag, dnbasi, giris, ckis) VALUES (8,3,10.00,11.56,0.00)
GO

-- name: recalc/set/14
INSERT INTO emtiadepo (ebag, dbag, dnbasi, giris, ckis) VALUES (9,3,10.00,11.56,0.00)
GO

-- name: recalc/batch
SET XACT_ABORT ON;
UPDATE ayakit SET dbstokdeg=ayakit.dbstokdeg+v.c0 FROM ayakit JOIN (VALUES (7,100.50)) AS v(k0,c0) ON ayakit.asira=v.k0;
UPDATE tank SET tankdb=tank.tankdb+v.c0,tankg=tank.tankg+v.c1,tankc=tank.tankc+v.c2 FROM tank JOIN (VALUES (7,3,10.00,11.56,0.00)) AS v(k0,k1,c0,c1,c2) ON tank.tsbag=v.k0 AND tank.tsira=v.k1;
UPDATE ayakitdonem SET g1=ayakitdonem.g1+v.c0,topgiren=ayakitdonem.topgiren+v.c1,topgirendeg=ayakitdonem.topgirendeg+v.c2,songrfyt=COALESCE(v.c3,ayakitdonem.songrfyt),songrtrh=COALESCE(v.c4,ayakitdonem.songrtrh),c2=ayakitdonem.c2+v.c5,topcikan=ayakitdonem.topcikan+v.c6,topcikandeg=ayakitdonem.topcikandeg+v.c7,g4=ayakitdonem.g4+v.c8,c5=ayakitdonem.c5+v.c9 FROM ayakitdonem JOIN (VALUES (7,5.56,11.56,115.00,9.88,convert(datetime,'3/7/2026',101),1.00,0.00,-12.00,6.00,-1.00)) AS v(k0,c0,c1,c2,c3,c4,c5,c6,c7,c8,c9) ON ayakitdonem.abag=v.k0;
UPDATE yag SET dbstok=yag.dbstok+v.c0,dbalis=COALESCE(v.c1,yag.dbalis) FROM yag JOIN (VALUES (8,10.00,1.00)) AS v(k0,c0,c1) ON yag.ysira=v.k0;
UPDATE yagdonem SET g1=yagdonem.g1+v.c0,topgiren=yagdonem.topgiren+v.c1,topgirendeg=yagdonem.topgirendeg+v.c2,songrfyt=COALESCE(v.c3,yagdonem.songrfyt),songrtrh=COALESCE(v.c4,yagdonem.songrtrh),c2=yagdonem.c2+v.c5,topcikan=yagdonem.topcikan+v.c6,topcikandeg=yagdonem.topcikandeg+v.c7,g4=yagdonem.g4+v.c8,c5=yagdonem.c5+v.c9 FROM yagdonem JOIN (VALUES (8,5.56,11.56,115.00,9.88,convert(datetime,'3/7/2026',101),1.00,0.00,-12.00,6.00,-1.00)) AS v(k0,c0,c1,c2,c3,c4,c5,c6,c7,c8,c9) ON yagdonem.ybag=v.k0;
UPDATE emtia SET dbstok=emtia.dbstok+v.c0,dbdegeri=emtia.dbdegeri+v.c1,dbalis=COALESCE(v.c2,emtia.dbalis) FROM emtia JOIN (VALUES (9,10.00,100.50,1.00)) AS v(k0,c0,c1,c2) ON emtia.esira=v.k0;
UPDATE emtiadonem SET g1=emtiadonem.g1+v.c0,topgiren=emtiadonem.topgiren+v.c1,topgrdeg=emtiadonem.topgrdeg+v.c2,songrfyt=COALESCE(v.c3,emtiadonem.songrfyt),songrtrh=COALESCE(v.c4,emtiadonem.songrtrh),c2=emtiadonem.c2+v.c5,topcikan=emtiadonem.topcikan+v.c6,topckdeg=emtiadonem.topckdeg+v.c7,g4=emtiadonem.g4+v.c8,c5=emtiadonem.c5+v.c9 FROM emtiadonem JOIN (VALUES (9,5.56,11.56,115.00,9.88,convert(datetime,'3/7/2026',101),1.00,0.00,-12.00,6.00,-1.00)) AS v(k0,c0,c1,c2,c3,c4,c5,c6,c7,c8,c9) ON emtiadonem.ebag=v.k0;
UPDATE cari SET dbborc=cari.dbborc+v.c0,dbbkur=cari.dbbkur+v.c1,dbalacak=cari.dbalacak+v.c2,dbakur=cari.dbakur+v.c3 FROM cari JOIN (VALUES (11,5.00,1.00,2.00,0.00)) AS v(k0,c0,c1,c2,c3) ON cari.csira=v.k0;
UPDATE caridonem SET btut1=caridonem.btut1+v.c0,atut2=caridonem.atut2+v.c1 FROM caridonem JOIN (VALUES (11,7.00,3.00)) AS v(k0,c0,c1) ON caridonem.crbag=v.k0;
UPDATE carihesap SET dekborc=carihesap.dekborc+v.c0,tborc=carihesap.tborc+v.c1,talacak=carihesap.talacak+v.c2,nakalacak=carihesap.nakalacak+v.c3 FROM carihesap JOIN (VALUES (11,7.00,7.00,10.00,3.00)) AS v(k0,c0,c1,c2,c3) ON carihesap.crbag=v.k0;
UPDATE yagdepo SET dnbasi=yagdepo.dnbasi+v.c0,giris=yagdepo.giris+v.c1,ckis=yagdepo.ckis+v.c2 FROM yagdepo JOIN (VALUES (8,3,10.00,11.56,0.00)) AS v(k0,k1,c0,c1,c2) ON yagdepo.ybag=v.k0 AND yagdepo.dbag=v.k1;
UPDATE emtiadepo SET dnbasi=emtiadepo.dnbasi+v.c0,giris=emtiadepo.giris+v.c1,ckis=emtiadepo.ckis+v.c2 FROM emtiadepo JOIN (VALUES (9,3,10.00,11.56,0.00)) AS v(k0,k1,c0,c1,c2) ON emtiadepo.ebag=v.k0 AND emtiadepo.dbag=v.k1;
INSERT INTO yagdepo (ybag, dbag, dnbasi, giris, ckis) VALUES (8,3,10.00,11.56,0.00);
INSERT INTO emtiadepo (ebag, dbag, dnbasi, giris, ckis) VALUES (9,3,10.00,11.56,0.00)
GO

-- name: recalc/transaction-open
SELECT @@TRANCOUNT
GO

-- name: recalc/probe
SELECT 1
GO

-- name: credit/accounts
select * from ad_cari
GO

-- name: credit/sales
SELECT dbo.ad_Cari.ID,dbo.ad_Transec.Tutar, dbo.ad_Cari.VMID FROM dbo.ad_Transec INNER JOIN dbo.ad_Cari ON dbo.ad_Transec.CariID = dbo.ad_Cari.ID WHERE dbo.ad_Transec.CariTip='C' AND (dbo.ad_Transec.Tarih>CONVERT(DATETIME,'2026-03-07 00:00:00',102) OR (dbo.ad_Transec.Tarih=CONVERT(DATETIME,'2026-03-07 00:00:00',102) AND dbo.ad_Transec.VardiyaNo>2))
GO

-- name: credit/push
update ad_cari set chsatilan=0,cKrediTavan=1500.50,chbakiye=-20.13 where vmId=7
GO

-- name: credit/read/cheque-movements
select cbag,referans from ceksenhar where cbag=7
GO

-- name: credit/read/open-sales
select cari,kredig,sira from posveresiye where sturu<>'A' and entegre='False' and kredig=0
GO

-- name: backup/call
{call yedekle(?, ?)}
GO

-- name: backup/verify
RESTORE VERIFYONLY FROM DISK = ? WITH CHECKSUM
GO

-- name: backup/note-verified
UPDATE backups SET dogrulandi = 1 WHERE dosya = ?
GO

-- name: backup/note-failed
UPDATE backups SET dogrulandi = 0 WHERE dosya = ?
GO

-- name: backup/note-unchecked
UPDATE backups SET dogrulandi = NULL WHERE dosya = ?
GO

-- name: backup/note-counts
UPDATE backups SET sayimlar = ? WHERE dosya = ?
GO

-- name: backup/row-count
SELECT COUNT(*) FROM ayakit
GO

-- name: backup/database-size
SELECT CAST(SUM(CAST(FILEPROPERTY(name, 'SpaceUsed') AS bigint)) * 8192 AS bigint) FROM sys.database_files
GO

-- name: backup/database-exists
SELECT count(*) FROM sys.databases WHERE name = ?
GO

-- name: backup/file-list
RESTORE FILELISTONLY FROM DISK = ?
GO

-- name: backup/file-folders
SELECT CAST(SERVERPROPERTY('InstanceDefaultDataPath') AS nvarchar(260)), CAST(SERVERPROPERTY('InstanceDefaultLogPath') AS nvarchar(260))
GO

-- name: backup/restore
RESTORE DATABASE ? FROM DISK = ? WITH MOVE ? TO ?, MOVE ? TO ?, CHECKSUM
GO

-- name: backup/check-database
DBCC CHECKDB WITH NO_INFOMSGS
GO

-- name: backup/drop-database/1
ALTER DATABASE [ABC_2026_sinama] SET SINGLE_USER WITH ROLLBACK IMMEDIATE
GO

-- name: backup/drop-database/2
DROP DATABASE [ABC_2026_sinama]
GO

-- name: integration/lines-on-day
select count(*) from ftpicerik where tarih >= ? and tarih < ?
GO

-- name: integration/written-name
select count(*) from ftpicerik where ltrim(rtrim(dosyaadi)) = ? and drm = 1
GO

-- name: integration/unmarked-line
select count(*) from ftpicerik where ltrim(rtrim(firma)) = ? and ltrim(rtrim(dosyaadi)) = ? and sno = 42 and drm = 0
GO

-- name: integration/mark
update ftpicerik set drm = 1 where firma = ? and dosyaadi = ? and drm = 0 and sno in (1,2)
GO

-- name: integration/company-of
select firma from ftpicerik where ltrim(rtrim(dosyaadi)) = ?
GO

-- name: integration/unwritten
select firma, dosyaadi, icerik, sno from ftpicerik where drm = 0
GO

-- name: schema/company/1
-- The movement summaries and last-price functions of a company database, for an installation
-- that lacks them. Run in the company database (sqlcmd -d ABC_2026 -i company.sql).
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO

-- name: schema/company/2
-- ---------------------------------------------------------------- movement summaries
-- One row per item, tank or depot, month and direction.
CREATE OR ALTER VIEW dbo.astkguncel AS
SELECT aybag, tankno, MONTH(tarih) AS ay, tipi,
       CAST(SUM(miktar) AS decimal(18,2)) AS tmiktar, CAST(SUM(tutar) AS decimal(18,2)) AS tgrdeg
  FROM dbo.ahareket
 GROUP BY aybag, tankno, MONTH(tarih), tipi;
GO

-- name: schema/company/3
CREATE OR ALTER VIEW dbo.ystkguncel AS
SELECT aybag, tankno, MONTH(tarih) AS ay, tipi,
       CAST(SUM(miktar) AS decimal(18,2)) AS tmiktar, CAST(SUM(tutar) AS decimal(18,2)) AS tgrdeg
  FROM dbo.yhareket
 GROUP BY aybag, tankno, MONTH(tarih), tipi;
GO

-- name: schema/company/4
CREATE OR ALTER VIEW dbo.stkguncel AS
SELECT aybag, tankno, MONTH(tarih) AS ay, tipi,
       CAST(SUM(miktar) AS decimal(18,2)) AS tmiktar, CAST(SUM(tutar) AS decimal(18,2)) AS tgrdeg
  FROM dbo.ehareket
 GROUP BY aybag, tankno, MONTH(tarih), tipi;
GO

-- name: schema/company/5
CREATE OR ALTER VIEW dbo.stkgcafisi AS
SELECT cbag, tipi, CAST(SUM(tutar) AS decimal(18,2)) AS tptutar, CAST(SUM(ktutar) AS decimal(18,2)) AS tpktutar
  FROM dbo.cafisi
 GROUP BY cbag, tipi;
GO

-- name: schema/company/6
CREATE OR ALTER VIEW dbo.stkghareket AS
SELECT bag, MONTH(tarih) AS ay, borcmu, icinsi, ackapa, CAST(SUM(tutar) AS decimal(18,2)) AS toptutar
  FROM dbo.chareket
 GROUP BY bag, MONTH(tarih), borcmu, icinsi, ackapa;
GO

-- name: schema/company/7
-- An account without a carihesap row has no totals yet: 0, as the credit push adds them up.
CREATE OR ALTER VIEW dbo.crliste AS
SELECT c.csira, c.ckodu, c.cunvan, c.ccinsi, c.dbborc, c.dbalacak,
       CAST(ISNULL(h.tborc, 0) AS decimal(18,2)) AS tborc, CAST(ISNULL(h.talacak, 0) AS decimal(18,2)) AS talacak
  FROM dbo.cari c
  LEFT JOIN dbo.carihesap h ON h.crbag = c.csira;
GO

-- name: schema/company/8
-- The shifts live in the installation's own shift table; vardiya where it has that name.
IF OBJECT_ID(N'dbo.vardiya', N'U') IS NOT NULL
    EXEC sys.sp_executesql N'CREATE OR ALTER VIEW dbo.v_liste AS SELECT v_tarihi, v_no, tp, logd FROM dbo.vardiya;';
GO

-- name: schema/company/9
-- ---------------------------------------------------------------- last prices
-- The most recent (fiyat, tarih) of the item's movements in one direction. Only the first row is
-- read, and SQL Server keeps no order for a function's rows, so each returns that one row.
CREATE OR ALTER FUNCTION dbo.astksongirenler(@item int) RETURNS TABLE AS RETURN
SELECT TOP (1) fiyat, tarih FROM dbo.ahareket
 WHERE aybag = @item AND tarih IS NOT NULL AND LTRIM(RTRIM(tipi)) = 'G'
 ORDER BY tarih DESC;
GO

-- name: schema/company/10
CREATE OR ALTER FUNCTION dbo.astksoncikanlar(@item int) RETURNS TABLE AS RETURN
SELECT TOP (1) fiyat, tarih FROM dbo.ahareket
 WHERE aybag = @item AND tarih IS NOT NULL AND ISNULL(LTRIM(RTRIM(tipi)), '') <> 'G'
 ORDER BY tarih DESC;
GO

-- name: schema/company/11
CREATE OR ALTER FUNCTION dbo.ystksongirenler(@item int) RETURNS TABLE AS RETURN
SELECT TOP (1) fiyat, tarih FROM dbo.yhareket
 WHERE aybag = @item AND tarih IS NOT NULL AND LTRIM(RTRIM(tipi)) = 'G'
 ORDER BY tarih DESC;
GO

-- name: schema/company/12
CREATE OR ALTER FUNCTION dbo.ystksoncikanlar(@item int) RETURNS TABLE AS RETURN
SELECT TOP (1) fiyat, tarih FROM dbo.yhareket
 WHERE aybag = @item AND tarih IS NOT NULL AND ISNULL(LTRIM(RTRIM(tipi)), '') <> 'G'
 ORDER BY tarih DESC;
GO

-- name: schema/company/13
CREATE OR ALTER FUNCTION dbo.stksongirenler(@item int) RETURNS TABLE AS RETURN
SELECT TOP (1) fiyat, tarih FROM dbo.ehareket
 WHERE aybag = @item AND tarih IS NOT NULL AND LTRIM(RTRIM(tipi)) = 'G'
 ORDER BY tarih DESC;
GO

-- name: schema/company/14
CREATE OR ALTER FUNCTION dbo.stksoncikanlar(@item int) RETURNS TABLE AS RETURN
SELECT TOP (1) fiyat, tarih FROM dbo.ehareket
 WHERE aybag = @item AND tarih IS NOT NULL AND ISNULL(LTRIM(RTRIM(tipi)), '') <> 'G'
 ORDER BY tarih DESC;
GO

-- name: schema/company_tables/1
-- The tables of one company's database for one year (named firma_yil), for a copy of a station
-- on SQL Server. Run in an empty database made with the product's collation, then company.sql:
--   CREATE DATABASE ABC_2026 COLLATE Turkish_CI_AS;
--   sqlcmd -d ABC_2026 -i company_tables.sql -i company.sql
-- Quantities and amounts decimal(18,2), unit prices and rates decimal(18,4), all defaulting to 0
-- like the product's tables, so the recalculation's "x=x+..." never meets a null.
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO

-- name: schema/company_tables/2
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

-- name: schema/company_tables/3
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

-- name: schema/company_tables/4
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

-- name: schema/company_tables/5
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

-- name: schema/company_tables/6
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

-- name: schema/company_tables/7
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

-- name: schema/company_tables/8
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

-- name: schema/company_tables/9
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

-- name: schema/company_tables/10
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

-- name: schema/company_tables/11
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

-- name: schema/company_tables/12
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

-- name: schema/company_tables/13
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

-- name: schema/company_tables/14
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

-- name: schema/company_tables/15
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

-- name: schema/company_tables/16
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

-- name: schema/company_tables/17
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

-- name: schema/company_tables/18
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

-- name: schema/company_tables/19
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

-- name: schema/company_tables/20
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

-- name: schema/company_tables/21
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

-- name: schema/company_tables/22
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

-- name: schema/company_tables/23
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

-- name: schema/company_tables/24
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

-- name: schema/company_tables/25
-- The shifts; read through v_liste.
CREATE TABLE dbo.vardiya (
    v_tarihi datetime,
    v_no int,
    tp int DEFAULT 0,
    logd varchar(100) COLLATE Turkish_CI_AS
);
GO

-- name: schema/pumpdata/1
-- The pump automation's database pumpdata: only the tables and columns the assistant relies on,
-- for a copy of a station on SQL Server. Run in an empty database:
--   CREATE DATABASE pumpdata COLLATE Turkish_CI_AS;
--   sqlcmd -d pumpdata -i pumpdata.sql
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO

-- name: schema/pumpdata/2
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

-- name: schema/pumpdata/3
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

-- name: schema/tervansys/1
-- The backup procedure of the system database tervansys, for an installation that lacks it.
-- Run in tervansys (sqlcmd -d tervansys -i tervansys.sql).
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO

-- name: schema/tervansys/2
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

-- name: schema/tervansys/3
-- Whether the assistant verified a backup file after archiving it: 1 verified, 0 failed, NULL not
-- checked (rows from before the column, or verification switched off).
IF COL_LENGTH(N'dbo.backups', N'dogrulandi') IS NULL
    ALTER TABLE dbo.backups ADD dogrulandi smallint NULL;
GO

-- name: schema/tervansys/4
-- Rows of the company's main tables when the backup was made ("ayakit=12;cari=40;..."), for the
-- restore test to compare with; NULL when not noted.
IF COL_LENGTH(N'dbo.backups', N'sayimlar') IS NULL
    ALTER TABLE dbo.backups ADD sayimlar nvarchar(2000) NULL;
GO

-- name: schema/tervansys_tables/1
-- The tables of the product's system database tervansys, for a copy of a station on SQL Server.
-- Run in an empty database made with the product's collation, then tervansys.sql:
--   CREATE DATABASE tervansys COLLATE Turkish_CI_AS;
--   sqlcmd -d tervansys -i tervansys_tables.sql -i tervansys.sql
-- Text columns are Turkish_CI_AS (varchar in code page 1254, case-insensitive), bit for truth
-- values, datetime for times, IDENTITY for the numbers the server gives.
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO

-- name: schema/tervansys_tables/2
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

-- name: schema/tervansys_tables/3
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

-- name: schema/tervansys_tables/4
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

-- name: schema/tervansys_tables/5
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

-- name: schema/tervansys_tables/6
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

-- name: schema/tervansys_tables/7
CREATE TABLE dbo.ftpicerik (
    firma    char(50) COLLATE Turkish_CI_AS,
    dosyaadi char(100) COLLATE Turkish_CI_AS,
    icerik   varchar(4000) COLLATE Turkish_CI_AS,
    sno      int,
    drm      bit NOT NULL DEFAULT 0,
    tarih    datetime
);
GO

-- name: schema/tervansys_tables/8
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
