// The station's databases against the catalogue: every class the assistant constructs reads its
// source, and every field the jobs write or read is a column of it.
#include "tests/support/station.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"
#include "vcxler/localsets.h"

#include <gtest/gtest.h>

namespace {
// A table lists adapter classes with the database each one reads, its arguments and the extra
// columns expected of it. The first test walks the table, fills an Adapter for each row and looks
// for the class's updatable columns and the extra ones in the resulting set. The second starts a
// separate station without the kredibakiye column and asks the server's catalogue whether it is
// really absent.
struct Source {
    const char* cls;
    const char* database; // "sys", "pump" or "company"
    // Handed to the Adapter as they stand. Depending on the class they are a whole where clause, a
    // function call such as astksongirenler(1), a column name, or plain values such as a date and
    // a number.
    QStringList arguments;
    QStringList alsoRead; // columns the jobs read beyond the updatable list
};

// A class without arguments is filled with an empty list, and an empty last list means that only
// its updatable columns are checked.
const Source sources[] = {
    {"vizedar", "sys", {}, {"yol", "kredibakiye"}},
    {"backups", "sys", {}, {"device"}},
    {"firmalar", "sys", {}, {"firma", "tarih", "yedek", "kredibakiye"}},
    {"kullanici", "sys", {}, {}},
    {"ftpbilgi", "sys", {}, {}},
    {"ftpicerik", "sys", {}, {"tarih"}},
    {"ftpparam", "sys", {}, {"otomatikkod", "exbastime", "exbittime", "imbastime", "imbittime", "dosyayap"}},
    {"cari", "company", {}, {}},
    {"emtia", "company", {}, {}},
    {"yag", "company", {}, {}},
    {"ayakit", "company", {}, {}},
    {"tank", "company", {}, {"tsdurum"}},
    {"kslsafisi",
     "company",
     {"where LTRIM(RTRIM(stoktipi))='A' and bag=1"},
     {"stoktipi", "bag", "depono", "miktar", "fiyat", "tutar"}},
    {"kslsevk",
     "company",
     {"where LTRIM(RTRIM(tur))='A' And bag=1"},
     {"tur", "bag", "tip", "miktar", "tutar", "depono", "tarih"}},
    {"kslyagdepo", "company", {"where ybag=1 and dbag=1"}, {"ybag", "dbag", "dnbasi", "giris", "ckis", "miktar"}},
    {"kslemtiadepo", "company", {"where ebag=1 and dbag=1"}, {"ebag", "dbag", "dnbasi", "giris", "ckis", "miktar"}},
    {"avstkguncel", "company", {"where aybag=1"}, {"aybag", "tankno", "ay", "tipi", "tmiktar", "tgrdeg"}},
    {"yvstkguncel", "company", {"where aybag=1"}, {"aybag", "tankno", "ay", "tipi", "tmiktar", "tgrdeg"}},
    {"vvstkguncel", "company", {"where aybag=1"}, {"aybag", "tankno", "ay", "tipi", "tmiktar", "tgrdeg"}},
    {"astksong", "company", {"astksongirenler(1)"}, {"fiyat", "tarih"}},
    {"astksonc", "company", {"astksoncikanlar(1)"}, {"fiyat", "tarih"}},
    {"ystksong", "company", {"ystksongirenler(1)"}, {"fiyat", "tarih"}},
    {"ystksonc", "company", {"ystksoncikanlar(1)"}, {"fiyat", "tarih"}},
    {"fstksong", "company", {"stksongirenler(1)"}, {"fiyat", "tarih"}},
    {"fstksonc", "company", {"stksoncikanlar(1)"}, {"fiyat", "tarih"}},
    {"kslcafisi", "company", {"where cbag=1"}, {"cbag", "tipi", "tptutar", "tpktutar"}},
    {"stkghareket", "company", {"where bag=1"}, {"bag", "ay", "borcmu", "icinsi", "ackapa", "toptutar"}},
    {"gparam",
     "company",
     {},
     {"bkygonay", "crkrdtvnyzd", "otosis", "sqlkstlm", "ip", "port", "srvr", "dbuser", "dbpass"}},
    {"ceksen", "company", {}, {"referans", "pozkod", "tutar"}},
    {"kslceksenhar", "company", {"where cbag=1"}, {"cbag", "referans"}},
    {"crliste", "company", {"csira"}, {"csira", "ckodu", "cunvan", "ccinsi", "dbborc", "dbalacak", "tborc", "talacak"}},
    {"kposveresiye",
     "company",
     {"where sturu<>'A' and entegre='False' and kredig=0"},
     {"cari", "kredig", "sturu", "entegre"}},
    {"v_liste", "company", {}, {"v_tarihi", "v_no"}},
    {"ptsayacac", "pump", {"2026-03-07", "2"}, {"ID", "Tarih", "VardiyaNo", "Tutar", "VMID"}},
    {"ad_cari", "pump", {}, {"ID", "vmid", "chSatilan", "chbakiye", "ckreditavan"}},
};
} // namespace

TEST(Schema, EveryConstructedClassReadsItsSourceWithTheColumnsTheJobsUse) {
    Station& s = Station::shared();
    s.addCompany("SCHEMA_2026");
    auto sys = s.connect("tervansys"), pump = s.connect("pumpdata"), company = s.connect("SCHEMA_2026");
    // Has to be changed together with the table, so that a row cannot drop out of it unnoticed.
    EXPECT_EQ(std::size(sources), 35u);
    for (const Source& src : sources) {
        // Any text other than sys or pump selects the company database, so a misspelt name would
        // be looked up there.
        Connection& c = QLatin1String(src.database) == "sys"    ? *sys
                        : QLatin1String(src.database) == "pump" ? *pump
                                                                : *company;
        Adapter a(src.cls, c.db(), src.arguments);
        try {
            a.fill();
        } catch (const DbError& e) {
            // Recorded without ending the test, so one run names every class whose source cannot
            // be read.
            ADD_FAILURE() << src.cls << ": " << e.display().toStdString();
            continue;
        }
        const LocalSet& set = a.rows();
        // Only the presence of each field counts; nothing is asked of the values in the rows.
        for (const QString& f : a.adapterClass().updatable + src.alsoRead)
            EXPECT_TRUE(set.hasField(f)) << src.cls << " lacks " << f.toStdString();
    }
    // Done while the three connections are still open, as they close at the end of this scope.
    LocalSets::instance().clear();
}

TEST(Schema, CompanyListWithoutTheCreditColumn) {
    TempDir dir;
    // Needs its own station, because the shared one has the column: the firmalar row above expects
    // it.
    ASSERT_EQ(Station::script({"up", dir.path(), "--no-kredibakiye"}), 0);
    // The output is trimmed because psql ends it with a newline, which would spoil the comparison.
    const QString out = [&] {
        QString o;
        Station::script({"psql", dir.path(), "tervansys", "-Atc",
                         // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one statement, wrapped
                         "select count(*) from information_schema.columns where table_name='firmalar' and "
                         "column_name='kredibakiye'"},
                        &o);
        return o.trimmed();
    }();
    Station::script({"down", dir.path()});
    // Compared with the text 0 and not with a number: a psql call that printed nothing leaves an
    // empty text, which cannot pass for a missing column.
    EXPECT_EQ(out, "0");
}
