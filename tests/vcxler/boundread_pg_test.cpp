// Fills through bound arrays and, forced, value by value: the same records either way, and the
// values the server holds at the edges of each type.
#include "tests/support/locales.h"
#include "tests/support/station.h"
#include "vcxler/adapter.h"
#include "vcxler/boundread.h"
#include "vcxler/connection.h"
#include "vcxler/localsets.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <clocale>

namespace {

// Writes rows into the ahareket table through the station's psql, fills an Adapter over the
// fixture's own connection, and compares what lands in its LocalSet with what was written. The
// switch between bound and forced value-by-value reading lives in boundread, outside the fixture,
// so it outlasts a fill that throws and has to be set back. After a fill, lastReadBound tells
// which way was really taken, since a read asked to be bound may still fall back. The later tests
// cover rowset edges, the process locale, re-reads, and failures, which must leave either no set
// or the earlier one untouched.
const QString company = QStringLiteral("BOUND_2026");

QString sql(const QString& text) {
    return Station::shared().psql(company, text);
}

// Expected values are parsed from text, so they carry the exact decimal digits and never pass
// through a double.
Decimal dec(const char* t) {
    return Decimal::parse(QString::fromLatin1(t)).value();
}

class BoundRead : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Station::shared().addCompany(company);
        // Types ahareket lacks, so that one fill meets every kind the adapters read.
        // A second run in the same process (--gtest_repeat) finds them added already.
        sql("ALTER TABLE ahareket ADD IF NOT EXISTS bayrak boolean, ADD IF NOT EXISTS gun date, "
            "ADD IF NOT EXISTS saat time, ADD IF NOT EXISTS iri bigint, ADD IF NOT EXISTS kucuk smallint, "
            "ADD IF NOT EXISTS buyuk numeric(38,0), ADD IF NOT EXISTS ince numeric(38,18), "
            "ADD IF NOT EXISTS oran double precision, ADD IF NOT EXISTS uzun text");
        // release() hands ownership to the static raw pointer; TearDownTestSuite deletes it after
        // the last test.
        conn = Station::shared().connect(company).release();
    }
    static void TearDownTestSuite() {
        // The registered sets are cleared while the connection still exists, and only then is it
        // deleted.
        LocalSets::instance().clear();
        delete conn;
    }
    // A fill that throws skips the reset inside fill(), and one test sets the flag itself without
    // undoing it; without this the next test could inherit forced value-by-value reading.
    void TearDown() override { boundread::forceValueByValue(false); }

    // The set as the fill builds it, bound or value by value.
    static std::vector<QVariantList> fill(bool bound, bool* wasBound = nullptr) {
        boundread::forceValueByValue(!bound);
        Adapter a("ahareket", conn->db());
        a.fill();
        // Asked straight after the fill, because the answer describes the last read only.
        if (wasBound) *wasBound = boundread::lastReadBound();
        boundread::forceValueByValue(false);
        std::vector<QVariantList> rows;
        // The current values are copied out, as the adapter goes out of scope when this returns.
        for (const auto& r : a.rows().records())
            rows.push_back(r.current);
        // Shared by at() and expectSame(), and overwritten by each fill. Comparing two fills works
        // because both read the same columns in the same order.
        fields = a.rows().fields();
        return rows;
    }

    // Looks the column up by name without regard to case. An unknown name is recorded as a failure
    // and yields a null value, so the test goes on; the row index is not checked, which is why
    // callers assert the row count first.
    static QVariant at(const std::vector<QVariantList>& rows, int row, const char* field) {
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0) return rows[row][int(i)];
        ADD_FAILURE() << "no field " << field;
        return {};
    }

    // Compares by position, row by row. Type and null state are checked besides the value, so that
    // an empty text against a null, or a number of another type, also shows as a difference. The
    // ASSERT leaves only this helper, not the calling test.
    static void expectSame(const std::vector<QVariantList>& a, const std::vector<QVariantList>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t r = 0; r < a.size(); ++r)
            for (int c = 0; c < a[r].size(); ++c) {
                EXPECT_TRUE(LocalSet::same(a[r][c], b[r][c]))
                    << "row " << r << " " << fields[size_t(c)].name.toStdString() << ": "
                    << a[r][c].toString().toStdString() << " / " << b[r][c].toString().toStdString();
                EXPECT_EQ(a[r][c].metaType(), b[r][c].metaType()) << fields[size_t(c)].name.toStdString();
                EXPECT_EQ(a[r][c].isNull(), b[r][c].isNull()) << fields[size_t(c)].name.toStdString();
            }
    }

    static inline Connection* conn = nullptr;
    static inline std::vector<LocalSet::Field> fields;
};

// Fifteen characters but 28 bytes in UTF-8: it fits char(20) counted in characters and would not
// fit counted in bytes.
const QString turkish = QString::fromUtf8("ĞÜŞİÖÇığüşöç Iı");

TEST_F(BoundRead, EdgesOfEveryTypeArriveAlikeBoundAndValueByValue) {
    sql("DELETE FROM ahareket");
    // 1: null in every column; 2: the edges; 3: zeros, empty text, false.
    sql("INSERT INTO ahareket SELECT (NULL::ahareket).*");
    // The long numbers have 18 to 38 digits, more than a double can hold exactly, so any detour
    // through double would change the last digits. The milliseconds .997 and .003 would likewise
    // show rounding of the timestamps.
    sql(QStringLiteral(
            "INSERT INTO ahareket (signature, aykodu, aciklama, tipi, miktar, fiyat, tarih, odtarih, bayrak, gun, "
            "saat, iri, kucuk, buyuk, ince, oran, aybag, uzun) VALUES (repeat('ş', 50), '%1', repeat('Ğü', 125), 'İ', "
            "9999999999999999.99, -99999999999999.9999, '2026-02-28 23:59:59.997', '1999-12-31 00:00:00.003', true, "
            "'2026-03-01', '13:45:07', 9223372036854775807, -32768, 99999999999999999999999999999999999999, "
            "-12345678901234567890.123456789012345678, 0.1, -2147483648, '%1')")
            .arg(turkish));
    sql("INSERT INTO ahareket (signature, aykodu, miktar, fiyat, bayrak, iri, buyuk, ince, oran, uzun) VALUES "
        "('', '', 0, 0.0001, false, 0, 0, 0.000000000000000001, 0, '')");

    bool wasBound = false;
    const auto bound = fill(true, &wasBound);
    EXPECT_TRUE(wasBound);
    const auto plain = fill(false, &wasBound);
    EXPECT_FALSE(wasBound);
    // Once both ways agree, the checks below need to look at the bound rows only.
    expectSame(bound, plain);
    // The rows are then taken by position, in the order they were inserted above.
    ASSERT_EQ(bound.size(), 3u);

    for (size_t c = 0; c < fields.size(); ++c)
        EXPECT_TRUE(bound[0][int(c)].isNull()) << fields[c].name.toStdString();

    EXPECT_EQ(at(bound, 1, "signature").toString(), QString(50, QChar(0x15F)));            // longest of varchar(50)
    EXPECT_EQ(at(bound, 1, "aciklama").toString(), QString::fromUtf8("Ğü").repeated(125)); // of varchar(250)
    // Fifteen characters and five spaces: the server pads char(20), and the padding is kept.
    EXPECT_EQ(at(bound, 1, "aykodu").toString(), turkish.leftJustified(20));               // char(20) padded
    EXPECT_EQ(at(bound, 1, "uzun").toString(), turkish);
    EXPECT_EQ(at(bound, 1, "tipi").toString(), QString::fromUtf8("İ"));
    EXPECT_EQ(at(bound, 1, "miktar").value<Decimal>(), dec("9999999999999999.99"));
    EXPECT_EQ(at(bound, 1, "fiyat").value<Decimal>(), dec("-99999999999999.9999"));
    EXPECT_EQ(at(bound, 1, "buyuk").value<Decimal>().toString(), "99999999999999999999999999999999999999");
    EXPECT_EQ(at(bound, 1, "ince").value<Decimal>().toString(), "-12345678901234567890.123456789012345678");
    // The double nearest to 0.1 is slightly larger than 0.1; the value has to arrive as the short
    // decimal 0.1, not as the long binary expansion.
    EXPECT_EQ(at(bound, 1, "oran").value<Decimal>(), dec("0.1"));
    EXPECT_EQ(at(bound, 1, "iri").value<Decimal>().toString(), "9223372036854775807");
    EXPECT_EQ(at(bound, 1, "kucuk").value<Decimal>(), Decimal(-32768));
    EXPECT_EQ(at(bound, 1, "aybag").value<Decimal>(), Decimal(-2147483648LL));
    EXPECT_EQ(at(bound, 1, "tarih").toDateTime(), QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59, 997)));
    EXPECT_EQ(at(bound, 1, "odtarih").toDateTime(), QDateTime(QDate(1999, 12, 31), QTime(0, 0, 0, 3)));
    // A date without a time compares equal to midnight of that day.
    EXPECT_EQ(at(bound, 1, "gun").toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_EQ(at(bound, 1, "saat").toString(), QVariant(QTime(13, 45, 7)).toString()); // as Qt writes a time
    EXPECT_EQ(at(bound, 1, "bayrak"), QVariant(true));

    EXPECT_EQ(at(bound, 2, "signature"), QVariant(QStringLiteral("")));
    EXPECT_FALSE(at(bound, 2, "signature").toString().isNull()); // empty text, not null
    EXPECT_EQ(at(bound, 2, "aykodu").toString(), QString(20, QLatin1Char(' ')));
    // One unit in the last of the eighteen decimal places; any loss of scale would turn it into
    // zero.
    EXPECT_EQ(at(bound, 2, "ince").value<Decimal>(), dec("0.000000000000000001"));
    EXPECT_EQ(at(bound, 2, "fiyat").value<Decimal>(), dec("0.0001"));
    EXPECT_EQ(at(bound, 2, "bayrak"), QVariant(false));
    EXPECT_TRUE(at(bound, 2, "miktar").value<Decimal>().isZero());
}

// The sizes sit on both sides of a rowset's edge. For a rowset of n, 2n + 1 records need three
// fetches: two full ones and a last one with a single record.
TEST_F(BoundRead, EmptyResultExactlyOneRowsetAndOneMore) {
    for (int rows : {0, 1, boundread::defaultRowset - 1, boundread::defaultRowset, boundread::defaultRowset + 1,
                     2 * boundread::defaultRowset + 1}) {
        SCOPED_TRACE(rows);
        sql("DELETE FROM ahareket");
        // Each value is derived from i, so a lost or repeated record shows at once: record 3 has
        // evrakno E3, miktar 0.03 and a time 30 ms after midnight. For 0 the series is empty and
        // nothing is inserted.
        sql(QStringLiteral("INSERT INTO ahareket (girsira, evrakno, miktar, tarih) SELECT i, 'E' || i, i / 100.0, "
                           "timestamp '2026-01-01' + i * interval '10 milliseconds' FROM generate_series(1, %1) i")
                .arg(rows));
        boundread::forceValueByValue(false);
        Adapter a("ahareket", conn->db());
        a.fill();
        EXPECT_TRUE(boundread::lastReadBound());
        LocalSet& s = a.rows();
        ASSERT_EQ(s.count(), rows);
        // An empty result has no current record, which is the case the loop below must also pass
        // without a turn.
        EXPECT_EQ(s.hasCurrent(), rows > 0);
        // Every record in order, none twice, none lost at a rowset's edge.
        int i = 0;
        for (s.first(); !s.eof(); s.next()) {
            ++i;
            ASSERT_EQ(s.integer("girsira"), i);
            ASSERT_EQ(s.text("evrakno"), QStringLiteral("E%1").arg(i));
            ASSERT_EQ(s.dateTime("tarih"), QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addMSecs(10 * i));
        }
        // The loop checks only the records it meets; this catches one that ends too early.
        EXPECT_EQ(i, rows);
        if (rows > 0) {
            s.last();
            EXPECT_EQ(s.number("miktar"), Decimal::parse(QString::number(rows / 100.0, 'f', 2)).value());
        }
    }
}

TEST_F(BoundRead, TextLongerThanTheBoundBufferIsReadValueByValueIntact) {
    sql("DELETE FROM ahareket");
    // Longer than the driver's declared size of text columns: the bound buffer cuts it.
    sql(QStringLiteral("INSERT INTO ahareket (girsira, uzun) VALUES (1, 'a'), (2, repeat('%1', 1000))").arg(turkish));
    // Starts as true, so the check below passes only if the fill really reported falling back.
    bool wasBound = true;
    const auto rows = fill(true, &wasBound);
    EXPECT_FALSE(wasBound);
    ASSERT_EQ(rows.size(), 2u);
    // All 15000 characters, with nothing missing where the bound buffer ended.
    EXPECT_EQ(at(rows, 1, "uzun").toString(), turkish.repeated(1000));
}

// The process locale, or false when this machine lacks it and cannot build it.
bool useLocale(const char* locale) {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the process locale is what this test varies.
    return provideLocale(locale) && std::setlocale(LC_ALL, locale) != nullptr;
}

TEST_F(BoundRead, TurkishTextAndDecimalsWhateverTheProcessLocale) {
    sql("DELETE FROM ahareket");
    sql(QStringLiteral(
            "INSERT INTO ahareket (evrakno, signature, aykodu, miktar, fiyat, oran, tarih) VALUES ('E1', '%1', "
            "'%1', -1234567.25, 0.0001, 2.5, '2026-05-06 07:08:09.123')")
            .arg(turkish));
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied before the loop changes the locale.
    const std::string before = std::setlocale(LC_ALL, nullptr); // NOLINT(concurrency-mt-unsafe): as useLocale
    // C has no Turkish letters, C.UTF-8 has the encoding with a decimal point, and tr_TR.UTF-8
    // adds the decimal comma.
    for (const char* locale : {"C", "C.UTF-8", "tr_TR.UTF-8"}) {
        SCOPED_TRACE(locale);
        ASSERT_TRUE(useLocale(locale));
        for (bool bound : {true, false}) {
            // Preset to the wrong answer, so that a fill which did not report would fail the
            // check.
            bool wasBound = !bound;
            const auto rows = fill(bound, &wasBound);
            EXPECT_EQ(wasBound, bound); // a decimal comma of the locale does not push it off bound arrays
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(at(rows, 0, "signature").toString(), turkish);
            EXPECT_EQ(at(rows, 0, "aykodu").toString().trimmed(), turkish);
            EXPECT_EQ(at(rows, 0, "miktar").value<Decimal>(), dec("-1234567.25"));
            EXPECT_EQ(at(rows, 0, "fiyat").value<Decimal>(), dec("0.0001"));
            EXPECT_EQ(at(rows, 0, "oran").value<Decimal>(), dec("2.5"));
            EXPECT_EQ(at(rows, 0, "tarih").toDateTime(), QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9, 123)));
        }
        // And back: a decimal sent reaches the server with its point.
        Adapter a("ahareket", conn->db());
        a.fill();
        a.rows().setValue("miktar", dec("-1234567.25"));
        a.rows().setValue("fiyat", dec("7.0625"));
        EXPECT_TRUE(a.send(Adapter::Scope::Current));
        // Read back through psql, so the comparison sees the server's own text and not the set's
        // copy.
        EXPECT_EQ(sql("SELECT miktar || ' ' || fiyat FROM ahareket"), "-1234567.25 7.0625");
        // Puts back the price that the next locale's fills expect; miktar was sent with the value
        // it already had.
        sql("UPDATE ahareket SET fiyat = 0.0001");
    }
    std::setlocale(LC_ALL, before.c_str()); // NOLINT(concurrency-mt-unsafe): as useLocale
}

TEST_F(BoundRead, AReReadReplacesTheRecordsAndDropsPendingChanges) {
    sql("DELETE FROM ahareket; INSERT INTO ahareket (girsira, evrakno) VALUES (1, 'A'), (2, 'B')");
    Adapter a("ahareket", conn->db());
    a.fill();
    LocalSet& s = a.rows();
    // A changed field and an appended record are both left unsent, and the re-read has to discard
    // the two of them.
    s.setValue("evrakno", QStringLiteral("changed"));
    s.append();
    sql("UPDATE ahareket SET evrakno = 'C' WHERE girsira = 2");
    a.reread();
    // The re-read refills the same object, so a reference taken earlier stays valid.
    EXPECT_EQ(&a.rows(), &s);
    EXPECT_EQ(s.count(), 2);
    EXPECT_EQ(s.currentIndex(), 0);
    // In the server's order, which an update may change.
    QStringList texts;
    for (s.first(); !s.eof(); s.next())
        texts << s.text("evrakno");
    texts.sort();
    // A shows that the local edit is gone, C that the server's update was read.
    EXPECT_EQ(texts, QStringList({"A", "C"}));
    EXPECT_EQ(s.records()[0].state, LocalSet::State::Unchanged);
}

TEST_F(BoundRead, ANumberColumnHoldingNoNumberIsAnErrorNamingIt) {
    // In the first rowset, and in a later one, copied while the next is fetched.
    for (const auto& [bad, bound] : {std::pair{2, true}, std::pair{2, false}, std::pair{2500, true}}) {
        SCOPED_TRACE(testing::Message() << bad << (bound ? " bound" : " value by value"));
        // The NaN is always the last of the rows, so everything before it has been read when the
        // error arises. A double precision column accepts NaN, but it has no decimal value.
        sql(QStringLiteral("DELETE FROM ahareket; INSERT INTO ahareket (girsira, oran) SELECT i, CASE WHEN i = %1 "
                           "THEN 'NaN'::numeric ELSE 0.5 END FROM generate_series(1, %1) i")
                .arg(bad));
        boundread::forceValueByValue(!bound);
        Adapter a("ahareket", conn->db());
        try {
            a.fill();
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message.contains("ORAN")) << e.message.toStdString();
        }
        EXPECT_EQ(a.set(), nullptr);
    }
}

TEST_F(BoundRead, FailuresRaiseTheServersErrorAndBuildNoSet) {
    sql("DELETE FROM ahareket; INSERT INTO ahareket (girsira) VALUES (1)");
    // The class is a valid one; only the condition names a column the server does not know, so the
    // error comes from the server.
    Adapter a("kslsafisi", conn->db(), {QStringLiteral("where nosuchcolumn = 1")});
    try {
        a.fill();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_NE(e.message.indexOf("nosuchcolumn"), -1) << e.message.toStdString();
    }
    EXPECT_EQ(a.set(), nullptr);
}

TEST_F(BoundRead, ADroppedConnectionRaisesAndLeavesNoHalfBuiltSet) {
    sql("DELETE FROM ahareket; INSERT INTO ahareket (girsira) VALUES (1), (2)");
    // A connection of its own, because its server session is killed below and the shared one must
    // survive for the other tests.
    auto own = Station::shared().connect(company);
    Adapter a("ahareket", own->db());
    a.fill();
    QSqlQuery pid(own->db());
    ASSERT_TRUE(pid.exec("SELECT pg_backend_pid()") && pid.next());
    const QString backend = pid.value(0).toString();
    pid.finish();
    sql(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(backend));
    // The re-read fails whole: the records read before stay as they were.
    EXPECT_THROW(a.reread(), DbError);
    ASSERT_NE(a.set(), nullptr);
    EXPECT_EQ(a.rows().count(), 2);
    Adapter b("ahareket", own->db());
    // The second adapter, under another local name, has never been filled: unlike the first it has
    // no earlier records to keep, so its set must stay null.
    b.setLocalName(QStringLiteral("ikinci"));
    EXPECT_THROW(b.fill(), DbError);
    EXPECT_EQ(b.set(), nullptr);
}

} // namespace
