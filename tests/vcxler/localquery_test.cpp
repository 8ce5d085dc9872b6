/*
 * Runs in-memory queries over small hand-built record sets and compares what comes out. A query is
 * put together by chained calls that filter, join, group and order, and it reads the records when
 * build or into is called: build hands the result back to the caller, into places it in the
 * process-wide registry under a name. Result columns are read with the helper column, which moves
 * the set's cursor. The collation test changes a process-wide setting and therefore comes last.
 */
#include "vcxler/collation.h"
#include "vcxler/dberror.h"
#include "vcxler/localquery.h"
#include "vcxler/localsets.h"

#include <gtest/gtest.h>

namespace {

using Kind = LocalSet::Kind;
using localquery::Query;
using localquery::Row;

// value() throws when the text is no number, so a typo in the test data fails the test and does
// not turn into 0.
Decimal dec(const char* t) {
    return Decimal::parse(QString::fromLatin1(t)).value();
}

// A set as a fill builds it: stored, unchanged records.
LocalSet make(const QString& name, std::vector<LocalSet::Field> fields, const std::vector<QVariantList>& rows) {
    LocalSet s(name, std::move(fields));
    // Current, old and identity values start out equal, so a later change shows as a difference
    // from old.
    for (const QVariantList& v : rows) {
        LocalSet::Record r;
        r.current = v;
        r.old = v;
        r.identity = v;
        r.stored = true;
        s.records().push_back(r);
    }
    // The records were pushed straight into the list, so the set is placed on its first one before
    // it is handed out.
    s.first();
    return s;
}

QVariant d(const char* t) {
    return QVariant::fromValue(dec(t));
}

// One tipi is padded ("G ") and one tmiktar is null. The five amounts add up to 17.60; the G
// records give 11 for aybag 1 and 0.1 for aybag 2.
LocalSet movements() {
    return make("hareket",
                {{"aybag", Kind::Number}, {"tipi", Kind::Text}, {"tmiktar", Kind::Number}, {"ay", Kind::Number}},
                {{d("1"), "G ", d("10.25"), d("1")},
                 {d("1"), "C", d("2.50"), d("1")},
                 {d("2"), "G", d("0.10"), d("2")},
                 {d("1"), "G", d("0.75"), d("2")},
                 {d("2"), "G", QVariant(), d("2")},
                 {d("3"), "C", d("4"), d("3")}});
}

// Leaves the cursor at the end of the set, so a caller that reads single values afterwards must
// call first again. A null comes out as an empty string.
QStringList column(LocalSet& s, const QString& field) {
    QStringList out;
    for (s.first(); !s.eof(); s.next())
        out << s.text(field);
    return out;
}

TEST(LocalQuery, GroupedSumsAreExactDecimals) {
    LocalSet h = movements();
    Query q(h);
    // The condition sees text without trailing blanks, so the padded "G " passes as well. Aybag 1
    // then has 10.25 + 0.75, and aybag 2 has 0.10 and a null.
    q.where([](const Row& r) { return r.text("tipi") == "G"; })
        .select({"aybag"})
        .sum("tmiktar", "toplam")
        .count("adet")
        .groupBy({"aybag"})
        .orderBy({"aybag"});
    LocalSet& out = q.into("sonuc");
    // Four records meet the condition, but found gives the number of result records, here two
    // groups.
    EXPECT_EQ(q.found(), 2);
    EXPECT_EQ(out.count(), 2);
    EXPECT_EQ(column(out, "toplam"), QStringList({"11", "0.1"}));
    // Records are counted and not values: the null tmiktar adds nothing to the sum of aybag 2, yet
    // its record counts.
    EXPECT_EQ(column(out, "adet"), QStringList({"2", "2"}));
    // column left the set at its end, where number would read a blank 0.
    out.first();
    EXPECT_EQ(out.number("toplam"), dec("11.00"));
    EXPECT_EQ(LocalSets::instance().find("SONUC"), &out);
    EXPECT_EQ(LocalSets::instance().findOwned("sonuc", nullptr), &out); // belongs to no adapter
    // The registry outlives the test, so the set is taken out again; out must not be used after
    // this.
    LocalSets::instance().close("sonuc");
}

TEST(LocalQuery, SumsWithoutGroupingGiveOneRecord) {
    LocalSet h = movements();
    Query q(h);
    q.sum("tmiktar", "toplam");
    auto out = q.build("t");
    ASSERT_EQ(out->count(), 1);
    EXPECT_EQ(out->number("toplam"), dec("17.60"));

    // When no record is left there is no result record either, whereas an SQL sum without grouping
    // returns one row holding null.
    Query none(h);
    none.where([](const Row& r) { return r.integer("aybag") == 99; }).sum("tmiktar", "toplam");
    EXPECT_EQ(none.build("t")->count(), 0);
    EXPECT_EQ(none.found(), 0);
}

TEST(LocalQuery, DeletedRecordsAreNotSeen) {
    LocalSet h = movements();
    h.first();
    h.remove();
    Query q(h);
    q.sum("tmiktar", "toplam");
    // 17.60 less the removed 10.25.
    EXPECT_EQ(q.build("t")->number("toplam"), dec("7.35"));
    EXPECT_EQ(Query(h).build("all")->count(), 5);
}

TEST(LocalQuery, SelectionWithAliasesAndOrderDescending) {
    LocalSet h = movements();
    Query q(h);
    // A field may carry the name of its set in front. The order names the alias m, so it is looked
    // up among the result columns.
    q.select({"aybag as kalem", "hareket.tmiktar as m"}).orderBy({"m desc"});
    auto out = q.build("t");
    EXPECT_EQ(out->fields().size(), 2u);
    EXPECT_EQ(out->fields()[0].name, "kalem");
    EXPECT_EQ(out->fields()[1].kind, Kind::Number);
    // Null ranks below the numbers and so comes last in descending order. Amounts are compared as
    // numbers; as text, 4 would stand before 10.25.
    EXPECT_EQ(column(*out, "m"), QStringList({"10.25", "4", "2.5", "0.75", "0.1", ""}));
}

TEST(LocalQuery, JoinsMatchOnValueAndTextWithoutTrailingBlanks) {
    LocalSet cards = make("kart", {{"kod", Kind::Text}, {"adi", Kind::Text}},
                          {{"A1   ", "Benzin"}, {"B2", "Motorin"}, {QVariant(), "Boş"}});
    LocalSet lines = make("satir", {{"kod", Kind::Text}, {"tutar", Kind::Number}},
                          {{"A1", d("5")}, {"A1 ", d("6")}, {"C3", d("7")}, {QVariant(), d("8")}, {"B2", d("9")}});
    Query q(lines);
    // Only matching pairs are kept: C3 has no card, and a null key does not match another null
    // key, so Boş does not appear. Both spellings of A1 find the padded card.
    q.join(cards, "kod", "kod").select({"kart.adi", "satir.tutar"}).orderBy({"tutar"});
    auto out = q.build("j");
    EXPECT_EQ(column(*out, "adi"), QStringList({"Benzin", "Benzin", "Motorin"}));

    Query g(lines);
    // There is no select: the grouping field enters the result by itself, under its name without
    // the set, which is why the order says adi. Benzin gets 5 + 6.
    g.join(cards, "satir.kod", "kod").sum("tutar", "toplam").groupBy({"kart.adi"}).orderBy({"adi"});
    auto grouped = g.build("g");
    EXPECT_EQ(column(*grouped, "adi"), QStringList({"Benzin", "Motorin"}));
    EXPECT_EQ(column(*grouped, "toplam"), QStringList({"11", "9"}));
}

TEST(LocalQuery, SumsAndConditionsOverTextThatIsNotANumberNameTheField) {
    LocalSet h = make("metin", {{"kod", Kind::Text}}, {{"12.5"}, {" 2 "}, {"x1"}});
    Query sum(h);
    sum.sum("kod", "toplam");
    try {
        // Text is converted while the records are read, so x1 raises the error here and not in the
        // call to sum.
        sum.build("x");
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message.contains("KOD")) << e.message.toStdString();
    }
    Query where(h);
    where.where([](const Row& r) { return r.integer("kod") > 1; });
    EXPECT_THROW(where.build("y"), DbError);
    // Without x1 the rest adds up to 12.5 + 2; the blanks around the 2 are ignored.
    h.last();
    h.remove();
    Query fine(h);
    fine.sum("kod", "toplam");
    auto out = fine.build("z");
    EXPECT_EQ(out->number("toplam"), dec("14.5"));
}

TEST(LocalQuery, UnknownFieldsAreErrors) {
    LocalSet h = movements();
    Query q(h);
    // select and sum check their field when called. orderBy waits for build, as it may also name a
    // result column such as an alias.
    EXPECT_THROW(q.select({"nosuch"}), DbError);
    EXPECT_THROW(q.sum("nosuch", "x"), DbError);
    Query o(h);
    o.orderBy({"nosuch"});
    EXPECT_THROW(o.build("x"), DbError);
    EXPECT_THROW(localquery::update(h, {}, {{"nosuch", 1}}), DbError);
}

TEST(LocalQuery, LocalUpdateChangesEveryRecordMeetingTheCondition) {
    LocalSet h = movements();
    // Records 0, 1 and 3 have aybag 1, and the return value counts them. The plain int 12 is
    // accepted for the number field ay, while text that is no number is refused further down.
    const int n = localquery::update(h, [](const Row& r) { return r.integer("aybag") == 1; },
                                     {{"tipi", QStringLiteral("X")}, {"ay", 12}});
    EXPECT_EQ(n, 3);
    int changed = 0;
    for (const auto& r : h.records())
        changed += r.state == LocalSet::State::Changed;
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(column(h, "tipi"), QStringList({"X", "X", "G", "X", "G", "C"}));
    EXPECT_EQ(h.records()[0].old[1].toString(), "G "); // old values stay as read
    EXPECT_THROW(localquery::update(h, {}, {{"ay", QStringLiteral("not a number")}}), DbError);
}

// Last: nothing but a test switches the Turkish collation back.
TEST(LocalQuery, OrderFollowsTurkishCollationOnceSwitched) {
    collation::reset(); // the opening state, also when the tests run again in this process
    EXPECT_FALSE(collation::isTurkish());
    EXPECT_LT(collation::compare("Z", "Ç"), 0); // code points before the switch
    collation::useTurkish();
    EXPECT_TRUE(collation::isTurkish());
    struct Pair {
        const char* before;
        const char* after;
    };
    // In the Turkish alphabet ç stands between c and d, and the dotless ı follows h and precedes
    // i.
    for (const Pair& p : {Pair{"c", "ç"}, Pair{"ç", "d"}, Pair{"ı", "i"}, Pair{"h", "ı"}, Pair{"s", "ş"},
                          Pair{"ş", "t"}, Pair{"o", "ö"}, Pair{"u", "ü"}, Pair{"g", "ğ"}, Pair{"Çam", "Dal"}})
        EXPECT_LT(collation::compare(QString::fromUtf8(p.before), QString::fromUtf8(p.after)), 0)
            << p.before << " " << p.after;

    LocalSet names = make("adlar", {{"ad", Kind::Text}},
                          {{QString::fromUtf8("Şeker")},
                           {QString::fromUtf8("İnci")},
                           {QString::fromUtf8("Çiçek")},
                           {QString::fromUtf8("Ilgaz")},
                           {QString::fromUtf8("Cem")},
                           {QString::fromUtf8("Sema")},
                           {QString::fromUtf8("Zeki")},
                           {QString::fromUtf8("Dursun  ")}});
    Query q(names);
    // By code point the names starting with Ç, İ and Ş would land behind Zeki. The blanks after
    // Dursun are gone in the output because column reads through text.
    q.orderBy({"ad"});
    auto out = q.build("sirali");
    EXPECT_EQ(column(*out, "ad").join(' ').toStdString(),
              QString::fromUtf8("Cem Çiçek Dursun Ilgaz İnci Sema Şeker Zeki").toStdString());
    // Blanks at the end do not count, blanks in front do.
    EXPECT_TRUE(collation::sameText("abc  ", "abc"));
    EXPECT_FALSE(collation::sameText(" abc", "abc"));
}

} // namespace
