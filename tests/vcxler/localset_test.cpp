#include "vcxler/dberror.h"
#include "vcxler/localset.h"
#include "vcxler/localsets.h"

#include <gtest/gtest.h>

namespace {

using Kind = LocalSet::Kind;
using State = LocalSet::State;

Decimal dec(const char* t) {
    return Decimal::parse(QString::fromLatin1(t)).value();
}

LocalSet sample() {
    LocalSet s("sample",
               {{"Firma", Kind::Text}, {"tutar", Kind::Number}, {"drm", Kind::Logical}, {"tarih", Kind::DateTime}});
    for (int i = 0; i < 3; ++i) {
        LocalSet::Record r;
        r.current = {QStringLiteral("F%1  ").arg(i), QVariant::fromValue(Decimal(i)), i % 2 == 1, QVariant()};
        r.old = r.current;
        r.stored = true;
        s.records().push_back(r);
    }
    s.first();
    return s;
}

TEST(LocalSet, FieldNamesIgnoreCase) {
    LocalSet s = sample();
    EXPECT_EQ(s.fieldIndex("firma"), 0);
    EXPECT_EQ(s.fieldIndex("FIRMA"), 0);
    EXPECT_EQ(s.fieldIndex("Tutar"), 1);
    EXPECT_EQ(s.fieldIndex("none"), -1);
    EXPECT_THROW(s.value("none"), DbError);
    EXPECT_THROW(s.setValue("none", 1), DbError);
}

TEST(LocalSet, WalksSkipDeletedRecords) {
    LocalSet s = sample();
    EXPECT_EQ(s.count(), 3);
    s.next();
    s.remove(); // F1, moves on to F2
    EXPECT_EQ(s.text("firma"), "F2");
    EXPECT_EQ(s.count(), 2);
    QStringList seen;
    for (s.first(); !s.eof(); s.next())
        seen << s.text("firma");
    EXPECT_EQ(seen, QStringList({"F0", "F2"}));
    s.last();
    EXPECT_EQ(s.text("firma"), "F2");
    s.next();
    EXPECT_TRUE(s.eof());
    s.next();
    EXPECT_TRUE(s.eof());
}

TEST(LocalSet, BlankValuesWithoutACurrentRecord) {
    LocalSet s("empty", {{"a", Kind::Text}, {"n", Kind::Number}, {"l", Kind::Logical}, {"d", Kind::DateTime}});
    s.first();
    EXPECT_FALSE(s.hasCurrent());
    EXPECT_EQ(s.count(), 0);
    EXPECT_EQ(s.text("a"), QString());
    EXPECT_EQ(s.number("n"), Decimal());
    EXPECT_EQ(s.value("n").value<Decimal>(), Decimal());
    EXPECT_FALSE(s.logical("l"));
    EXPECT_TRUE(s.dateTime("d").isNull());
    EXPECT_THROW(s.setValue("a", "x"), DbError);
}

TEST(LocalSet, AccessorsAndNulls) {
    LocalSet s = sample();
    s.last();
    EXPECT_EQ(s.value("firma").toString(), "F2  "); // as the server padded it
    EXPECT_EQ(s.text("firma"), "F2");
    EXPECT_EQ(s.integer("tutar"), 2);
    EXPECT_TRUE(s.isNull("tarih"));
    s.setValue("tutar", dec("-12.345"));
    EXPECT_EQ(s.number("tutar"), dec("-12.345"));
    EXPECT_EQ(s.integer("tutar"), -12);
    s.setValue("tutar", QVariant());
    EXPECT_TRUE(s.isNull("tutar"));
    EXPECT_EQ(s.number("tutar"), Decimal());
}

TEST(LocalSet, ValuesAreConvertedToTheFieldsKind) {
    LocalSet s = sample();
    s.setValue("tutar", QStringLiteral("7.50"));
    EXPECT_EQ(s.value("tutar").metaType(), QMetaType::fromType<Decimal>());
    EXPECT_EQ(s.number("tutar"), dec("7.5"));
    s.setValue("tutar", 3);
    EXPECT_EQ(s.number("tutar"), Decimal(3));
    s.setValue("drm", 1);
    EXPECT_TRUE(s.logical("drm"));
    s.setValue("tarih", QDate(2026, 5, 4));
    EXPECT_EQ(s.dateTime("tarih"), QDateTime(QDate(2026, 5, 4), QTime(0, 0)));
    s.setValue("firma", 12);
    EXPECT_EQ(s.text("firma"), "12");
    EXPECT_THROW(s.setValue("tutar", QStringLiteral("abc")), DbError);
    EXPECT_THROW(s.setValue("tarih", QStringLiteral("yesterday")), DbError);
    EXPECT_EQ(s.number("tutar"), Decimal(3)); // a refused value changes nothing
}

TEST(LocalSet, StatesOfChangedAppendedAndDeletedRecords) {
    LocalSet s = sample();
    s.setValue("firma", QStringLiteral("X"));
    EXPECT_EQ(s.records()[0].state, State::Changed);
    EXPECT_EQ(s.records()[0].old[0].toString(), "F0  ");
    s.append();
    EXPECT_EQ(s.currentIndex(), 3);
    EXPECT_EQ(s.records()[3].state, State::Appended);
    EXPECT_EQ(s.value("firma").toString(), QString(""));
    EXPECT_FALSE(s.value("firma").toString().isNull()); // empty text, which travels as empty, not null
    EXPECT_EQ(s.number("tutar"), Decimal());
    EXPECT_FALSE(s.logical("drm"));
    EXPECT_TRUE(s.isNull("tarih"));
    s.setValue("firma", QStringLiteral("N"));
    EXPECT_EQ(s.records()[3].state, State::Appended);
    EXPECT_EQ(s.count(), 4);
    s.remove();
    EXPECT_EQ(s.records()[3].state, State::Deleted);
    EXPECT_FALSE(s.records()[3].stored);
    EXPECT_EQ(s.count(), 3);
}

TEST(LocalSets, ANameInUseClosesTheSetThatHadIt) {
    auto& reg = LocalSets::instance();
    int ownerA = 0, ownerB = 0;
    reg.create("Shared", {{"a", Kind::Text}}, &ownerA);
    EXPECT_NE(reg.findOwned("shared", &ownerA), nullptr);
    LocalSet& b = reg.create("SHARED", {{"b", Kind::Text}}, &ownerB);
    EXPECT_EQ(reg.findOwned("shared", &ownerA), nullptr);
    EXPECT_EQ(reg.find("shared"), &b);
    reg.closeOwned("shared", &ownerA); // no longer A's: stays
    EXPECT_EQ(reg.find("shared"), &b);
    reg.closeOwned("shared", &ownerB);
    EXPECT_EQ(reg.find("shared"), nullptr);
    reg.create("other", {});
    reg.close("OTHER");
    EXPECT_EQ(reg.find("other"), nullptr);
}

} // namespace
