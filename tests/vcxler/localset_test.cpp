/*
 * Follows a record set through reading, walking, changing, appending, deleting and settling after
 * a send. Values start either in records pushed in by hand, as in sample, or in a shared column
 * store handed over by reset, and the same accessors read both. A change keeps the old values
 * beside the new ones and moves the record's state. Calls without a position act on the current
 * record, so the order of first, next, last and setCurrentIndex matters. The last test covers the
 * registry that holds sets by name and owner.
 */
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

// Three stored records, i from 0 to 2: text padded with two blanks, the number i, a flag that is
// true only for 1, and a null date. The tests rely on these values and on the cursor standing at
// the first record.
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
    // A lookup answers an unknown name with -1, while reading or writing by that name throws, so a
    // misspelt field cannot pass as a blank.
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
    // The deleted record is passed over, so the walk goes from F0 straight to F2.
    for (s.first(); !s.eof(); s.next())
        seen << s.text("firma");
    EXPECT_EQ(seen, QStringList({"F0", "F2"}));
    s.last();
    EXPECT_EQ(s.text("firma"), "F2");
    s.next();
    EXPECT_TRUE(s.eof());
    // Moving on from the end stays at the end, so a call to next too many does no harm.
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
    // Without a current record the value still has the field's kind, a Decimal 0 and not an
    // invalid variant. Writing has no record to go to and throws.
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
    // integer cuts toward zero and does not round.
    EXPECT_EQ(s.integer("tutar"), -12);
    // An invalid QVariant sets the field to null. number then reads 0, so code that must tell null
    // from a real 0 has to ask isNull.
    s.setValue("tutar", QVariant());
    EXPECT_TRUE(s.isNull("tutar"));
    EXPECT_EQ(s.number("tutar"), Decimal());
}

TEST(LocalSet, ValuesAreConvertedToTheFieldsKind) {
    LocalSet s = sample();
    // Conversion happens when the value is set, so the text is held as a Decimal from then on.
    // Ints and dates are brought to the field's kind in the same way; a date without a time gets
    // midnight.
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
    // The conversion fails before anything is written, which leaves the 3 set earlier in tutar.
    EXPECT_THROW(s.setValue("tutar", QStringLiteral("abc")), DbError);
    EXPECT_THROW(s.setValue("tarih", QStringLiteral("yesterday")), DbError);
    EXPECT_EQ(s.number("tutar"), Decimal(3)); // a refused value changes nothing
}

// Text read as a number: an error naming the field, never a silent 0 (blank text still reads as 0).
TEST(LocalSet, TextThatIsNotANumberIsAnErrorNamingTheField) {
    LocalSet s = sample();
    struct Case {
        const char* text;
        const char* number; // null: an error
    };
    for (const Case& c : {Case{"12.50  ", "12.5"}, Case{"-3", "-3"}, Case{"   ", "0"}, Case{"", "0"},
                          Case{"12a", nullptr}, Case{"1e3", nullptr}, Case{"ABC", nullptr}}) {
        SCOPED_TRACE(c.text);
        // firma is a text field, so each of these texts is accepted here; only reading it as a
        // number can fail.
        s.setValue("firma", QString::fromLatin1(c.text));
        if (c.number) {
            EXPECT_EQ(s.number("firma"), dec(c.number));
            EXPECT_EQ(s.integer("firma"), dec(c.number).toLongLong());
            continue;
        }
        // The plus turns each lambda into a plain function pointer. Two lambdas have different
        // types and could not stand in one list otherwise.
        for (auto read : {+[](const LocalSet& x) { (void)x.number("firma"); },
                          +[](const LocalSet& x) { (void)x.integer("firma"); }}) {
            try {
                read(s);
                ADD_FAILURE() << "no error";
            } catch (const DbError& e) {
                // The message gives the name in capitals, although the field was declared as
                // Firma.
                EXPECT_TRUE(e.message.contains("FIRMA")) << e.message.toStdString();
            }
        }
    }
}

// A set as a fill builds it: its records in the column store until one is changed.
TEST(LocalSet, RecordsOfAFillKeepTheirValuesWhenChangedAndAppended) {
    // One column for each field, in the order of the field list given to reset. The 2 is the scale
    // of the number column, so 4097.25 counts as 409725 hundredths.
    std::vector<StoreColumn> cols;
    cols.emplace_back(Kind::Text);
    cols.emplace_back(Kind::Number, 2);
    cols.emplace_back(Kind::Logical);
    cols.emplace_back(Kind::DateTime);
    for (int i = 0; i < 5000; ++i) { // beyond one text block
        cols[0].appendText(QString::fromUtf8("Şİ%1").arg(i));
        cols[2].appendLogical(i % 2);
        // 1 + i % 28 keeps the day between 1 and 28, so each date is valid.
        cols[3].appendDateTime(2026, 1, 1 + i % 28, 23, 59, 59, 999);
        const QByteArray t = QByteArray::number(i) + ".25";
        // Each seventh amount is null, beginning with row 0; the checks on rows 0 and 7 depend on
        // it.
        if (i % 7 == 0)
            cols[1].appendNull();
        else
            ASSERT_TRUE(cols[1].appendNumberText(t.constData(), size_t(t.size())));
    }
    // In hundredths this is -1234567890123456789050, far past the 64-bit limit of about 9.2e18.
    // The rows appended before it must still read correctly after the widening.
    const QByteArray huge = "-12345678901234567890.5"; // more than 64 bits at scale 2: the column widens
    ASSERT_TRUE(cols[1].appendNumberText(huge.constData(), size_t(huge.size())));
    // The huge amount made column 1 one row longer, so the other three get a null to bring them to
    // 5001 rows as well.
    for (int c : {0, 2, 3})
        cols[size_t(c)].appendNull();
    // Refused text is reported by the return value; nothing is thrown.
    ASSERT_FALSE(cols[1].appendNumberText("12x", 3));

    LocalSet s("filled");
    // The columns are moved into the shared store, so cols is not used after this. reset also
    // brings the fields, which is why the set could be made with a name only.
    s.reset({{"ad", Kind::Text}, {"tutar", Kind::Number}, {"drm", Kind::Logical}, {"tarih", Kind::DateTime}},
            std::make_shared<ColumnStore>(std::move(cols)));
    ASSERT_EQ(s.count(), 5001);
    // 4097 % 7 is 2, so the amount is not null; the row is odd, so the flag is true; 4097 % 28 is
    // 9, so the day is the 10th.
    s.setCurrentIndex(4097);
    EXPECT_EQ(s.text("ad"), QString::fromUtf8("Şİ4097"));
    EXPECT_EQ(s.number("tutar"), dec("4097.25"));
    EXPECT_TRUE(s.logical("drm"));
    EXPECT_EQ(s.dateTime("tarih"), QDateTime(QDate(2026, 1, 1 + 4097 % 28), QTime(23, 59, 59, 999)));
    s.setCurrentIndex(7);
    EXPECT_TRUE(s.isNull("tutar"));
    s.last();
    EXPECT_EQ(s.number("tutar"), dec("-12345678901234567890.5"));
    EXPECT_TRUE(s.isNull("ad"));
    s.first();
    EXPECT_EQ(s.number("tutar"), Decimal()); // null reads as 0
    s.next();
    s.setValue("tutar", dec("1.5"));
    // By position, as the accessors read: stored, null, widened, changed, and the other kinds.
    EXPECT_EQ(s.numberAt(4097, 1), dec("4097.25"));
    EXPECT_EQ(s.numberAt(7, 1), Decimal());
    EXPECT_EQ(s.numberAt(5000, 1), dec("-12345678901234567890.5"));
    EXPECT_EQ(s.numberAt(1, 1), dec("1.5"));
    // Row 3 is odd, so its logical value reads as 1. Its text Şİ3 is no number and throws in the
    // next check.
    EXPECT_EQ(s.numberAt(3, 2), Decimal(1));
    EXPECT_THROW(s.numberAt(3, 0), DbError);
    EXPECT_EQ(s.records()[1].state, State::Changed);
    // Row 1 was filled with 1.25, which stays readable as the old value beside the new 1.5. Row 2
    // was only passed by and remains unchanged.
    EXPECT_EQ(s.records()[1].old[1].value<Decimal>(), dec("1.25"));
    EXPECT_EQ(s.records()[1].identity[0].toString(), QString::fromUtf8("Şİ1"));
    EXPECT_EQ(s.records()[2].state, State::Unchanged);
    EXPECT_TRUE(s.records()[2].stored);
    // The cursor moves on to row 2. count leaves the deleted record out and recordCount keeps it,
    // so after the append below they give 5001 and 5002.
    s.remove();
    EXPECT_EQ(s.count(), 5000);
    EXPECT_EQ(s.text("ad"), QString::fromUtf8("Şİ2"));
    s.append();
    EXPECT_EQ(s.count(), 5001);
    EXPECT_EQ(s.recordCount(), 5002);
    LocalSet copy = s; // copies share the records read
    // The new field belongs to the copy alone: the source keeps its four fields. In records read
    // before the field existed it gives a blank, here 0.
    copy.addField({"yeni", Kind::Number});
    copy.setCurrentIndex(3);
    EXPECT_EQ(copy.number("yeni"), Decimal());
    EXPECT_EQ(copy.text("ad"), QString::fromUtf8("Şİ3"));
    EXPECT_EQ(s.fields().size(), 4u);
    s.setCurrentIndex(3);
    EXPECT_EQ(s.text("ad"), QString::fromUtf8("Şİ3"));
}

// A stored row changed through setValue holds only what was set; sent, it stays that way.
TEST(LocalSet, ChangedStoredRowsKeepOnlyTheValuesSetUntilSentOrEdited) {
    std::vector<StoreColumn> cols;
    cols.emplace_back(Kind::Number);
    cols.emplace_back(Kind::Number, 2);
    cols.emplace_back(Kind::Text);
    for (int i = 0; i < 4; ++i) {
        cols[0].appendInteger(i);
        cols[1].appendDecimal(Decimal(i));
        cols[2].appendText(QStringLiteral("t%1").arg(i));
    }
    LocalSet s("patched");
    s.reset({{"vmid", Kind::Number}, {"tutar", Kind::Number}, {"ad", Kind::Text}},
            std::make_shared<ColumnStore>(std::move(cols)));
    // Row 0 is left alone for comparison. The null given to ad is a value that was set, so it must
    // hide the stored text.
    for (int r : {1, 2, 3}) {
        s.setCurrentIndex(r);
        s.setValue("tutar", dec("9.5"));
        s.setValue("ad", QVariant());
        s.setValue("tutar", dec("7.25")); // set again: one value kept
    }
    for (int r : {1, 2, 3}) {
        ASSERT_TRUE(s.isPatched(r));
        EXPECT_EQ(s.state(r), State::Changed);
        // record puts the whole record together: in current the values set lie over the stored
        // row, while old and identity still show the stored row, for r = 1 the number 1 and the
        // text t1.
        const LocalSet::Record rec = s.record(r);
        EXPECT_EQ(rec.current[1].value<Decimal>(), dec("7.25"));
        EXPECT_TRUE(rec.current[2].isNull());
        EXPECT_TRUE(s.isNullAt(r, 2));
        EXPECT_EQ(rec.old[1].value<Decimal>(), Decimal(r));
        EXPECT_EQ(rec.identity[2].toString(), QStringLiteral("t%1").arg(r));
    }
    EXPECT_FALSE(s.isPatched(0));

    // Sent as it was: unchanged, still a patch, its stored row now holding the values set.
    LocalSet::Record sent = s.record(1);
    // Old and identity made equal to current say that the stored row now holds what was sent. The
    // row can then stay a patch.
    sent.old = sent.identity = sent.current;
    sent.state = State::Unchanged;
    s.settle(1, sent);
    EXPECT_TRUE(s.isPatched(1));
    EXPECT_EQ(s.state(1), State::Unchanged);
    EXPECT_EQ(s.record(1).old[1].value<Decimal>(), dec("7.25"));
    // Sent, but its row not as written: a record of its own.
    LocalSet::Record half = s.record(2);
    // Identity keeps the stored values here and so differs from current and old. settle answers
    // this with a full record, whose identity still gives the 2 of the fill.
    half.old = half.current;
    half.state = State::Unchanged;
    s.settle(2, half);
    EXPECT_FALSE(s.isPatched(2));
    EXPECT_EQ(s.record(2).identity[1].value<Decimal>(), Decimal(2));
    // Edited, or removed, it becomes a record of its own with the same values.
    s.setCurrentIndex(3);
    s.remove();
    EXPECT_FALSE(s.isPatched(3));
    EXPECT_EQ(s.record(3).current[1].value<Decimal>(), dec("7.25"));
    // One flag for each record, true for those to drop. Only row 3 goes, the others keep their
    // positions, and row 1 must come through as a patch.
    s.purge({false, false, false, true});
    ASSERT_EQ(s.recordCount(), 3);
    EXPECT_TRUE(s.isPatched(1));
    EXPECT_EQ(s.at(1, 1).value<Decimal>(), dec("7.25"));
    EXPECT_EQ(s.at(2, 1).value<Decimal>(), dec("7.25"));
}

TEST(LocalSet, StatesOfChangedAppendedAndDeletedRecords) {
    LocalSet s = sample();
    s.setValue("firma", QStringLiteral("X"));
    EXPECT_EQ(s.records()[0].state, State::Changed);
    EXPECT_EQ(s.records()[0].old[0].toString(), "F0  ");
    s.append();
    // append moves the cursor to the new record, so the reads below see its blanks: empty text, 0,
    // false and a null date.
    EXPECT_EQ(s.currentIndex(), 3);
    EXPECT_EQ(s.records()[3].state, State::Appended);
    EXPECT_EQ(s.value("firma").toString(), QString(""));
    EXPECT_FALSE(s.value("firma").toString().isNull()); // empty text, which travels as empty, not null
    EXPECT_EQ(s.number("tutar"), Decimal());
    EXPECT_FALSE(s.logical("drm"));
    EXPECT_TRUE(s.isNull("tarih"));
    s.setValue("firma", QStringLiteral("N"));
    // Setting a value leaves an appended record Appended; only a stored one becomes Changed.
    EXPECT_EQ(s.records()[3].state, State::Appended);
    EXPECT_EQ(s.count(), 4);
    s.remove();
    EXPECT_EQ(s.records()[3].state, State::Deleted);
    // stored is still false, which tells this record from a deleted one that had been read from
    // storage.
    EXPECT_FALSE(s.records()[3].stored);
    EXPECT_EQ(s.count(), 3);
}

TEST(LocalSets, ANameInUseClosesTheSetThatHadIt) {
    auto& reg = LocalSets::instance();
    // Owners are told apart by address; the values of these ints play no part.
    int ownerA = 0, ownerB = 0;
    reg.create("Shared", {{"a", Kind::Text}}, &ownerA);
    EXPECT_NE(reg.findOwned("shared", &ownerA), nullptr);
    // Names ignore case, so this takes the name away from the set of owner A, who no longer finds
    // anything under it.
    LocalSet& b = reg.create("SHARED", {{"b", Kind::Text}}, &ownerB);
    EXPECT_EQ(reg.findOwned("shared", &ownerA), nullptr);
    EXPECT_EQ(reg.find("shared"), &b);
    reg.closeOwned("shared", &ownerA); // no longer A's: stays
    EXPECT_EQ(reg.find("shared"), &b);
    reg.closeOwned("shared", &ownerB);
    EXPECT_EQ(reg.find("shared"), nullptr);
    // Created without an owner, so it is closed by name alone.
    reg.create("other", {});
    reg.close("OTHER");
    EXPECT_EQ(reg.find("other"), nullptr);
}

} // namespace
