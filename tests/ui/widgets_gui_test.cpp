// The editor's controls on their own: toggles, options and pages, masks, the month-day list,
// and the activity list model.
#include "jobs/assistant.h"
#include "tests/support/gui_app.h"
#include "ui/activitymodel.h"
#include "ui/scheduleeditor.h"
#include "ui/schedulegroup.h"
#include "ui/togglebutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Collects the text of each QLabel below the widget, at whatever depth, since findChildren
// searches recursively. Comparing the whole list therefore also proves that no further label
// exists, while contains() leaves room for others.
QStringList labelTexts(const QWidget* w) {
    QStringList out;
    for (const QLabel* l : w->findChildren<QLabel*>())
        out << l->text();
    return out;
}

} // namespace

// The stored value and the face are two things: value() gives back what was set, but the face
// knows only two states, and just 1 turns it to the active one.
TEST(ToggleButton, FaceFollowsValueAndClicks) {
    guiApp();
    ToggleButton t;
    EXPECT_EQ(t.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(t.isCheckable());

    struct Case {
        int value;
        const char* caption;
        const char* colour;
    } cases[] = {{1, "Aktif", "rgb(0, 255, 0)"}, {0, "Pasif", "rgb(255, 0, 0)"}, {2, "Pasif", "rgb(255, 0, 0)"}};
    // The 2 is kept as 2 by value() although it looks the same as 0, so reading a setting into the
    // button and back does not alter it.
    for (const Case& c : cases) {
        t.setValue(c.value);
        EXPECT_EQ(t.value(), c.value);
        EXPECT_EQ(t.text(), QString::fromLatin1(c.caption)) << c.value;
        EXPECT_TRUE(t.styleSheet().contains(QLatin1String(c.colour))) << c.value;
    }

    // Starting from 0, the two clicks run 0, 1, 0, so both directions are seen on the value and on
    // the face.
    t.setValue(0);
    t.click();
    EXPECT_EQ(t.value(), 1);
    EXPECT_EQ(t.text(), QStringLiteral("Aktif"));
    t.click();
    EXPECT_EQ(t.value(), 0);
    EXPECT_TRUE(t.styleSheet().contains(QLatin1String("rgb(255, 0, 0)")));
    // A stored value other than 0 and 1 becomes 1 at the first click.
    t.setValue(2);
    t.click();
    EXPECT_EQ(t.value(), 1);
}

// The three groups are built alike and differ in caption and toggle name, so one loop checks them.
// Options, days and time boxes count from 1, the pages from 0.
TEST(ScheduleEditor, GroupsPagesAndCaptions) {
    guiApp();
    ScheduleEditor e;
    // The comparison is exact: the third caption ends in a space and must keep it.
    const char* captions[] = {"Database Duzenleme", "Database Yedekleme", "Dosya Güncelleştirme (Stok - Cari) "};
    ScheduleGroup* groups[] = {e.maintenance(), e.backup(), e.recalculation()};
    for (int g = 0; g < 3; ++g) {
        ScheduleGroup* group = groups[g];
        EXPECT_EQ(group->title(), QString::fromUtf8(captions[g]));
        EXPECT_EQ(group->toggle()->objectName(), QStringLiteral("Check%1").arg(g + 1));
        EXPECT_EQ(group->optionButton(1)->text(), QStringLiteral("GÜNLÜK"));
        EXPECT_EQ(group->optionButton(2)->text(), QStringLiteral("HAFTALIK"));
        EXPECT_EQ(group->optionButton(3)->text(), QStringLiteral("AYLIK"));
        EXPECT_EQ(group->option(), 1);
        // Stops here when a page is missing: the lines below ask for widget(2), which would be
        // null and is dereferenced by labelTexts.
        ASSERT_EQ(group->pages()->count(), 3);
        EXPECT_EQ(group->pages()->widget(0)->objectName(), QStringLiteral("Günlük"));
        EXPECT_EQ(group->pages()->widget(1)->objectName(), QStringLiteral("Haftalık"));
        EXPECT_EQ(group->pages()->widget(2)->objectName(), QStringLiteral("Aylık"));
        EXPECT_EQ(group->pages()->currentIndex(), 0);

        // The daily page's caption carries a colon and spaces, the other two pages' captions do
        // not; the first two pages hold exactly one label each.
        EXPECT_EQ(labelTexts(group->pages()->widget(0)), QStringList{QStringLiteral("Başlangıç : ")});
        EXPECT_EQ(labelTexts(group->pages()->widget(1)), QStringList{QStringLiteral("Başlangıç")});
        EXPECT_TRUE(labelTexts(group->pages()->widget(2)).contains(QStringLiteral("Başlangıç")));
        EXPECT_TRUE(labelTexts(group->pages()->widget(2)).contains(QStringLiteral("Gün Seçimi")));

        const char* days[] = {"PAZARTESİ", "SALI", "ÇARŞAMBA", "PERŞEMBE", "CUMA", "CUMARTESİ", "PAZAR"};
        for (int n = 1; n <= 7; ++n) {
            EXPECT_EQ(group->dayBox(n)->text(), QString::fromUtf8(days[n - 1]));
            EXPECT_FALSE(group->dayBox(n)->isChecked());
        }
        for (int p = 1; p <= 3; ++p) {
            // An empty time reads as midnight with seconds. The parent check ties box p to page p
            // - 1, so a time entered for one option cannot appear under another.
            EXPECT_EQ(group->timeBox(p)->text(), QStringLiteral("00:00:00"));
            EXPECT_EQ(group->timeBox(p)->parentWidget(), group->pages()->widget(p - 1)) << "each page its own box";
        }

        QComboBox* list = group->monthDay();
        EXPECT_FALSE(list->isEditable());
        // The list ends at day 30, so entry i reads i + 1 from "1" to "30".
        ASSERT_EQ(list->count(), 30);
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(list->itemText(i), QString::number(i + 1));

        // Choosing option n brings page n to the front.
        for (int n : {3, 2, 1}) {
            // Option 1 is chosen already, so the walk begins at 3 and ends at 1: each click is a
            // real change, and the group is left as it was found.
            group->optionButton(n)->click();
            EXPECT_EQ(group->option(), n);
            EXPECT_EQ(group->pages()->currentIndex(), n - 1);
        }
    }
    // This box has hours and minutes only, unlike the groups' boxes with seconds.
    EXPECT_EQ(e.integrationTime()->text(), QStringLiteral("00:00"));
    EXPECT_TRUE(labelTexts(e.integrationRow()).contains(QStringLiteral("Entegrasyon Dosya Oluşturma Zamanı :")));
}

TEST(ScheduleEditor, TimeBoxesTakeAnyCharacterWithFixedColonsAndSkipTypedColons) {
    guiApp();
    ScheduleEditor e;
    // Empties the box and types from its first place. The cursor goes home without selecting;
    // otherwise the keys could start in the middle of the mask.
    const auto retype = [](QLineEdit* box, const char* keys) {
        box->setFocus();
        box->selectAll();
        box->del();
        box->home(false);
        QTest::keyClicks(box, QString::fromLatin1(keys));
        return box->text();
    };
    // Typed key by key: a colon is the separator the user means, never a character of a place.
    const struct {
        QLineEdit* box;
        const char* keys;
        const char* text;
    } cases[] = {
        {e.backup()->timeBox(1), "013000", "01:30:00"},
        {e.backup()->timeBox(1), "01:30:00", "01:30:00"},
        {e.maintenance()->timeBox(2), "23:5:07", "23:5:07"},
        {e.recalculation()->timeBox(3), "7:30", "7:30:"}, // kept as typed; never matches a minute
        {e.recalculation()->timeBox(3), "12::34", "12:34:"},
        {e.integrationTime(), "2359", "23:59"},
        {e.integrationTime(), "23:59", "23:59"},
        {e.integrationTime(), "23x5", "23:x5"},
        {e.integrationTime(), "23:59:", "23:59"},
    };
    // A colon typed early leaves the rest of its pair blank, and text() drops blanks: "23:5:07"
    // keeps a lone 5 as minutes. A second colon in a row, or one at the end, adds nothing, so
    // "12::34" gives "12:34:" and "23:59:" gives "23:59".
    for (const auto& c : cases)
        EXPECT_EQ(retype(c.box, c.keys), QString::fromLatin1(c.text)) << c.keys;

    // Letters, Turkish letters and signs go in; the colons stay where they are.
    QLineEdit* time = e.backup()->timeBox(1);
    // The box still holds "01:30:00" from the second case and is not cleared: the six typed
    // characters replace its six digits pair by pair.
    time->home(false);
    typeInto(time, QStringLiteral("aÇ.b?ş"));
    EXPECT_EQ(time->text(), QStringLiteral("aÇ:.b:?ş"));
}

// The model takes over the lines already in the log and then reports each new one, with a view
// attached so that the signals have a real receiver.
TEST(ActivityModel, FollowsAppendedLinesOfALongList) {
    guiApp();
    RecordingPrompter prompter;
    FakeClock clock;
    Assistant a(Paths(QDir::tempPath()), InstallSettings{}, prompter, clock);
    a.context.addLine(QStringLiteral("before the window"));

    ActivityModel model(a.context.activityLog());
    QListView view;
    // With uniform sizes the view need not measure each row, which matters with 50,000 of them.
    view.setUniformItemSizes(true);
    view.setModel(&model);
    EXPECT_EQ(model.rowCount(), 1);

    int inserted = 0;
    // Counts rows, not signals: a batch from 1 to 10 adds 10, so the sum holds whether lines are
    // announced singly or in groups.
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
    for (int i = 0; i < 50000; ++i)
        a.context.addLine(QStringLiteral("[07/03/2026 ] line %1").arg(i));
    EXPECT_EQ(inserted, 50000);
    ASSERT_EQ(model.rowCount(), 50001);
    EXPECT_EQ(model.data(model.index(0)).toString(), QStringLiteral("before the window"));
    // Row 0 is the line from before the window, so line i sits in row i + 1 and the last, 49999,
    // in row 50000.
    EXPECT_EQ(model.data(model.index(50000)).toString(), QStringLiteral("[07/03/2026 ] line 49999"));
    // One past the end must give an empty value, not a read beyond the log.
    EXPECT_FALSE(model.data(model.index(50001)).isValid());
}
