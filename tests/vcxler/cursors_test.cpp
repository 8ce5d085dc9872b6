/*
 * Checks the descriptions of the adapter classes, reached through cursors::all() and
 * cursors::find(), without opening a database connection. The expected names, select texts, update
 * lists, keys and re-read policies are written out here, so a change to a class has to be made in
 * both places. The last test goes on from the descriptions to selectCommand(), which joins a
 * class's select with the caller's arguments and writes dates through a function passed in.
 */
#include "vcxler/cursors.h"
#include "vcxler/dberror.h"

#include <gtest/gtest.h>

namespace {

using Reread = AdapterClass::Reread;

// Writes a date in a form no server uses, so the tests can see that selectCommand() parsed the
// argument and sent it through this function: 2026-03-07 becomes M(2026-03-07).
QString midnight(const QDate& d) {
    return QStringLiteral("M(") + d.toString(Qt::ISODate) + QLatin1Char(')');
}

TEST(Cursors, HoldsTheHundredAndFiftyOneClasses) {
    // Order counts: the list is compared with cursors::all() place by place, so a new class must
    // be entered here at the same position.
    const QStringList expected =
        QStringLiteral(
            "vizedar backups firmalar kullanici ftpbilgi ftpicerik ftpparam cari emtia yag ayakit tank kslsafisi "
            "kslsevk kslyagdepo kslemtiadepo avstkguncel yvstkguncel vvstkguncel astksong astksonc ystksong ystksonc "
            "fstksong fstksonc kslcafisi stkghareket gparam ceksen kslceksenhar crliste kposveresiye v_liste ptsayacac "
            "ad_cari acftablo ad_arac ad_digipos ad_faturano ad_transec adonem ahareket akaryfiyat anl_epesin "
            "anl_fisdty anl_fisler anl_gelgid anl_kartlar anl_p_ortak anl_pliste anl_pnakit anl_pndetay anl_tankd "
            "anl_v_giris anl_vkapat anl_ypesin ap_product ap_visualmeksis arac arcliste ayktolcum ayliste banka cafisi "
            "caridonem carihesap ceksenhar cgrup chareket csparam d_irsly depo dfatura egider egrup ehareket emliste "
            "emtiabarkod emtiadepo emtiadepolar emtiadonem emtiahizmet ereyon esiparis fbilgi feparam fgenel fglog "
            "fyer gdgrup gider gidercari htlog hzftgir ibilgi igenel irsptablo islemlog iyer k_cari kart kasa "
            "kulyetkiler kur kurfiyat master menuset mhesap mheskod permaas personel pgrup pompa posftrprm1 posftrprm2 "
            "posmsjprm1 posmsjprm2 prparam prsliste ptecht safisi sevk sistemlog ssiparis stksayim sysdatabases "
            "tablolar tahsilat tankerb tankoku tediye tnkerprm toolmenu v_epesin v_fisdty v_fisler v_gelgid v_kapanis "
            "v_kartlar v_pliste v_tank v_yedek v_ypesin vergi vmlog yagdepo yagdepolari yagdonem yhareket yliste "
            "ypompa")
            .split(QLatin1Char(' '));
    QStringList got;
    for (const AdapterClass& c : cursors::all())
        got << c.name;
    // Checked apart from the list so that a class too many or too few is reported as a plain
    // number.
    EXPECT_EQ(got.size(), 151);
    EXPECT_EQ(got, expected);
    // Compares pointers: the upper-case spelling must lead to the very same entry, not to one that
    // merely looks alike.
    for (const QString& n : expected)
        EXPECT_EQ(cursors::find(n.toUpper()), cursors::find(n)) << n.toStdString();
    EXPECT_EQ(cursors::find(QStringLiteral("nosuch")), nullptr);
}

TEST(Cursors, LocalNamesSourcesAndUpdateTables) {
    struct Case {
        const char* name;
        const char* local;
        const char* select;
        const char* table;
    };
    // Class name, local name and table may all differ: emtiahizmet is held locally as ehizmet,
    // while it reads from and updates emtia, narrowed to ktipi=3. The select texts are compared
    // exactly, including the blank that some have at the end.
    const Case cases[] = {
        {"vizedar", "vizedar", "select * from asistan", "asistan"},
        {"master", "masters", "select * from sys.databases", ""},
        {"gparam", "Gparam", "select * from Gparam", "Gparam"},
        {"emtiahizmet", "ehizmet", "select * from emtia where ktipi=3", "emtia"},
        {"egider", "egider", "select * from emtia where ktipi=2", "emtia"},
        {"k_cari", "cari", "select * from cari ", "cari"},
        {"kslsafisi", "safisi", "select * from safisi ", "safisi"},
        {"kslsevk", "sevk", "select * from sevk ", "sevk"},
        {"kslyagdepo", "yagdepo", "select * from yagdepo ", "yagdepo"},
        {"kslemtiadepo", "emtiadepo", "select * from emtiadepo ", "emtiadepo"},
        {"kslcafisi", "stkgcafisi", "select * from stkgcafisi ", "stkgcafisi"},
        {"kslceksenhar", "ceksenhar", "select * from ceksenhar ", "ceksenhar"},
        {"adonem", "adonem", "select * from ayakitdonem", "ayakitdonem"},
        {"firmalar", "firmalar", "select * from firmalar", ""},
        {"tablolar", "tablolar", "select * from tablolar", ""},
        {"pompa", "pompa", "select * from pompa order by pompano, tbno", "pompa"},
        {"ypompa", "ypompa", "select * from ypompa order by pompano, sayacno", "ypompa"},
        {"banka", "banka", "select * from banka order by bkodu", "banka"},
        {"pgrup", "pgrup", "select * from pgrup order by pgkod", "pgrup"},
        {"ad_cari", "ad_cari", "select * from ad_cari", "ad_cari"},
    };
    for (const Case& c : cases) {
        const AdapterClass* a = cursors::find(QString::fromLatin1(c.name));
        // Stops here on an unknown name, since the lines below dereference the pointer.
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->localName, QString::fromLatin1(c.local)) << c.name;
        EXPECT_EQ(a->select, QString::fromLatin1(c.select)) << c.name;
        EXPECT_EQ(a->updateTable, QString::fromLatin1(c.table)) << c.name;
    }
}

TEST(Cursors, ReadOnlyClassesAndRereadPolicies) {
    const QStringList readOnly = {"kslsevk",     "kslyagdepo",  "kslemtiadepo", "kslcafisi", "avstkguncel",
                                  "yvstkguncel", "vvstkguncel", "stkghareket",  "astksong",  "astksonc",
                                  "ystksong",    "ystksonc",    "fstksong",     "fstksonc"};
    QStringList gotReadOnly;
    int afterSend = 0;
    for (const AdapterClass& c : cursors::all()) {
        if (c.readOnly) {
            gotReadOnly << c.name;
            // A read-only class must not name any column to send.
            EXPECT_TRUE(c.updatable.isEmpty()) << c.name.toStdString();
        }
        // The comparison adds 1 or 0, so this counts the classes with the policy AfterSend.
        afterSend += c.reread == Reread::AfterSend;
    }
    // Both lists are sorted before comparing, because the one above is not in the table's order.
    gotReadOnly.sort();
    QStringList expected = readOnly;
    expected.sort();
    EXPECT_EQ(gotReadOnly.join(' ').toStdString(), expected.join(' ').toStdString());
    EXPECT_EQ(cursors::find("emtia")->reread, Reread::AfterEachUpdate);
    EXPECT_EQ(cursors::find("ahareket")->reread, Reread::AfterSendAndEachInsert);
    for (const char* n : {"kslsafisi", "master", "sysdatabases", "kslsevk", "fstksonc"})
        EXPECT_EQ(cursors::find(n)->reread, Reread::Never) << n;
    // Of 151 classes, emtia and ahareket have policies of their own, and 17 is the sum of the
    // fourteen read-only classes and kslsafisi, master and sysdatabases. That leaves 132; a new
    // class changes this count as well as the list of names.
    EXPECT_EQ(afterSend, 151 - 2 - 17);
}

TEST(Cursors, UpdatableListsInOrderWithoutRepeats) {
    const AdapterClass* v = cursors::find("vizedar");
    EXPECT_EQ(v->updatable.size(), 36);
    EXPECT_EQ(v->updatable.first(), "duzenleme");
    // Eight names starting at index 3, compared in order: the seven day columns and then
    // d_ayingunu.
    EXPECT_EQ(v->updatable.mid(3, 8),
              QStringList({"d_gun1", "d_gun2", "d_gun3", "d_gun4", "d_gun5", "d_gun6", "d_gun7", "d_ayingunu"}));
    EXPECT_EQ(v->updatable.last(), "online");
    // These two columns must stay out of the list of those that may be updated.
    EXPECT_FALSE(v->updatable.contains("yol"));
    EXPECT_FALSE(v->updatable.contains("kredibakiye"));

    const AdapterClass* ch = cursors::find("chareket");
    // At most once: the check is against repeats and does not require the name to be there.
    for (const char* twice : {"aciklama", "referans", "ktip", "kflag", "fodplan", "fni", "csontarih"})
        EXPECT_LE(ch->updatable.count(QString::fromLatin1(twice)), 1) << twice;
    // Position matters too: fni stands directly before kmiktar.
    EXPECT_EQ(ch->updatable.indexOf("fni") + 1, ch->updatable.indexOf("kmiktar"));
    EXPECT_EQ(cursors::find("ad_cari")->updatable.count("csontarih"), 1);
    EXPECT_EQ(cursors::find("ad_cari")->updatable.last(), "chbakiye");
    EXPECT_EQ(cursors::find("kposveresiye")->updatable, QStringList({"kredig"}));
    EXPECT_EQ(cursors::find("ftpbilgi")->updatable,
              QStringList({"firma", "gidentrh", "gidendsy", "gelentrh", "gelendsy", "drm"}));
    EXPECT_FALSE(cursors::find("ftpicerik")->updatable.contains("tarih"));
    EXPECT_EQ(cursors::find("caridonem")->updatable.size(), 25);
    EXPECT_EQ(cursors::find("emtiadonem")->updatable.last(), "topckdeg");

    // The classes the assistant constructs and that send carry their lists.
    for (const char* n :
         {"vizedar", "backups", "kullanici", "ftpbilgi", "ftpicerik", "ftpparam", "cari", "emtia", "yag", "ayakit",
          "tank", "kslsafisi", "gparam", "ceksen", "kslceksenhar", "crliste", "v_liste", "ad_cari"})
        EXPECT_FALSE(cursors::find(n)->updatable.isEmpty()) << n;
}

TEST(Cursors, KeysAndOneRowTablesAndTurkishClasses) {
    EXPECT_EQ(cursors::find("cari")->keyFields, QStringList({"csira"}));
    EXPECT_EQ(cursors::find("ad_cari")->keyFields, QStringList({"vmid"}));
    EXPECT_EQ(cursors::find("fgenel")->keyFields, QStringList({"fform_no"}));
    // backups and others here have no key although they are not among the one-row classes below,
    // so a missing key does not mean that a table has one row.
    for (const char* n : {"vizedar", "backups", "ftpbilgi", "ftpparam", "kposveresiye", "ceksen", "gparam"})
        EXPECT_TRUE(cursors::find(n)->keyFields.isEmpty()) << n;
    QStringList oneRow, turkish;
    for (const AdapterClass& c : cursors::all()) {
        if (c.oneRow) oneRow << c.name;
        if (c.turkish) turkish << c.name;
    }
    // The one-row classes are compared as a complete list in table order. For turkish only the
    // named classes are required, and further ones may carry the flag.
    EXPECT_EQ(oneRow, QStringList({"vizedar", "ftpparam"}));
    for (const char* n :
         {"vizedar", "backups", "firmalar", "ayakit", "tank", "yag", "emtia", "cari", "crliste", "gparam", "ad_cari"})
        EXPECT_TRUE(turkish.contains(QString::fromLatin1(n))) << n;
}

TEST(Cursors, SelectCommandsWithArguments) {
    struct Case {
        const char* name;
        QStringList args;
        const char* select;
    };
    // Where an argument lands depends on the class: kposveresiye takes a whole where clause,
    // fstksong the source after from, crliste the field to order by, and anl_pliste a bare
    // condition that gets its where added. Without arguments vizedar gives its select unchanged.
    const Case cases[] = {
        {"kposveresiye",
         {"where sturu<>'A' and entegre='False' and kredig=0"},
         "select * from posveresiye where sturu<>'A' and entegre='False' and kredig=0"},
        {"avstkguncel", {"where aybag=7"}, "select * from astkguncel where aybag=7"},
        {"fstksong", {"stksongirenler(7)"}, "select * from stksongirenler(7)"},
        {"crliste", {"csira"}, "select * from crliste order by csira"},
        {"anl_pliste", {"a=1"}, "select * from anl_pliste where a=1"},
        {"vizedar", {}, "select * from asistan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cursors::selectCommand(*cursors::find(c.name), c.args, midnight), QString::fromLatin1(c.select));

    // Takes a date and a number, in that order. The date is written by midnight() and the number
    // goes in bare, as the checks below show; the condition on CariTip comes from the class
    // itself.
    const QString pt = cursors::selectCommand(*cursors::find("ptsayacac"), {"2026-03-07", "12"}, midnight);
    EXPECT_TRUE(pt.startsWith("SELECT dbo.ad_Cari.ID, dbo.ad_Transec.Tarih, dbo.ad_Transec.VardiyaNo, "
                              "dbo.ad_Transec.Tutar, dbo.ad_Cari.VMID FROM dbo.ad_Transec INNER JOIN dbo.ad_Cari ON "
                              "dbo.ad_Transec.CariID = dbo.ad_Cari.ID"));
    EXPECT_TRUE(pt.contains("Tarih > M(2026-03-07)"));
    EXPECT_TRUE(pt.contains("VardiyaNo > 12"));
    EXPECT_TRUE(pt.contains("CariTip = 'C'"));

    // A month 13, a number with a quote after it, a date with the day first, and no arguments at
    // all. Both values become part of the SQL text, so anything that is not an ISO date or a plain
    // number must raise DbError before a command is built.
    for (const QStringList& bad : {QStringList{"2026-13-01", "1"}, QStringList{"2026-03-07", "1'"},
                                   QStringList{"07.03.2026", "1"}, QStringList{}})
        EXPECT_THROW(cursors::selectCommand(*cursors::find("ptsayacac"), bad, midnight), DbError);
}

} // namespace
