// The schedule settings editor of the main window on the station: start-up load, tray reload
// and " KAYDET" with its question and notices.
#include "tests/support/gui_window.h"
#include "ui/scheduleeditor.h"
#include "ui/schedulegroup.h"
#include "ui/togglebutton.h"
#include "vcxler/connection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The order here is the order of the fields in the expected strings below, which are joined with
// "|". Eleven columns belong to maintenance, eleven and the integration time to backup, eleven to
// recalculation, then four general ones. A change here shifts the expected strings of the save
// test.
const QString allColumns = QStringLiteral(
    "duzenleme, d_gunayyil, d_saat, d_gun1, d_gun2, d_gun3, d_gun4, d_gun5, d_gun6, d_gun7, d_ayingunu, "
    "yedekleme, y_gunayyil, y_saat, y_gun1, y_gun2, y_gun3, y_gun4, y_gun5, y_gun6, y_gun7, y_ayingunu, dosyala, "
    "dguncelle, dg_gunayyil, dg_saat, dg_gun1, dg_gun2, dg_gun3, dg_gun4, dg_gun5, dg_gun6, dg_gun7, dg_ayingunu, "
    "firma, online, yol, kredibakiye");

// Every group with values in each of its fields, so that what a save leaves alone shows.
const QString storedRow = QStringLiteral(
    "duzenleme = 0, d_gunayyil = 'A', d_saat = '04:10:00', d_gun1 = 1, d_gun3 = 1, d_ayingunu = 12, "
    "yedekleme = 1, y_gunayyil = 'G', y_saat = '05:20:00', y_gun2 = 1, y_ayingunu = 5, dosyala = '22:45', "
    "dguncelle = 1, dg_gunayyil = 'Y', dg_saat = '06:30:00', dg_gun7 = 1, dg_ayingunu = 28, "
    "firma = 'ABC_2026', online = true, kredibakiye = 15");

} // namespace

// Gives each test a freshly written settings row, an open window that has loaded it and an empty
// prompter record. The station is shared by the tests, so one that changes more than the row has
// to undo it itself.
class ScheduleEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the window opens, because opening is what loads the row into the
        // editor.
        writeSettings(s, storedRow);
        rig = std::make_unique<WindowRig>(s);
        w = &rig->open();
        editor = w->editor();
        // Drops whatever start-up showed, so that the indexes into shown count from the test's own
        // first action.
        rig->prompter.shown.clear();
    }
    void TearDown() override { rig.reset(); }

    QString stored(const QString& columns) { return storedSettings(s, columns); }
    // Clears a time box and types into it.
    static void retype(QLineEdit* box, const QString& digits) {
        box->selectAll();
        box->del();
        // Typing must begin at the first position. The box supplies the colons itself: the digits
        // 111111 end up as 11:11:11.
        box->home(false);
        typeInto(box, digits);
    }

    Station& s = Station::shared();
    // Owns the window; w and editor point into it. A test that replaces the rig must fetch both
    // again before using them.
    std::unique_ptr<WindowRig> rig;
    frmmain* w = nullptr;
    ScheduleEditor* editor = nullptr;
};

TEST_F(ScheduleEditorTest, StartupLoadFillsThePageOfEachStoredMode) {
    ScheduleGroup* d = editor->maintenance();
    EXPECT_EQ(d->toggle()->text(), QStringLiteral("Pasif"));
    // The stored letter selects the option: G is 1 (daily), A is 2 (weekly) and Y is 3 (monthly).
    // Page indexes start at 0, so option 2 shows page 1.
    EXPECT_EQ(d->option(), 2);
    EXPECT_EQ(d->pages()->currentIndex(), 1);
    EXPECT_EQ(d->timeBox(2)->text(), QStringLiteral("04:10:00"));
    // Matches d_gun1 and d_gun3 of the stored row. Day boxes are numbered from 1, the array from
    // 0.
    const bool days[] = {true, false, true, false, false, false, false};
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(d->dayBox(n)->isChecked(), days[n - 1]) << n;
    // Only the stored mode's page is filled.
    EXPECT_EQ(d->timeBox(1)->text(), QStringLiteral("00:00:00"));
    // The stored day is 12, but maintenance is weekly, so the monthly page keeps its initial
    // entry.
    EXPECT_EQ(d->monthDay()->currentText(), QStringLiteral("1"));

    ScheduleGroup* y = editor->backup();
    EXPECT_EQ(y->toggle()->text(), QStringLiteral("Aktif"));
    EXPECT_EQ(y->option(), 1);
    EXPECT_EQ(y->timeBox(1)->text(), QStringLiteral("05:20:00"));
    // y_gun2 is stored as 1, yet backup is daily and its weekly page is therefore not filled.
    EXPECT_FALSE(y->dayBox(2)->isChecked());

    ScheduleGroup* dg = editor->recalculation();
    EXPECT_EQ(dg->toggle()->text(), QStringLiteral("Aktif"));
    EXPECT_EQ(dg->option(), 3);
    EXPECT_EQ(dg->pages()->currentIndex(), 2);
    EXPECT_EQ(dg->timeBox(3)->text(), QStringLiteral("06:30:00"));
    EXPECT_EQ(dg->monthDay()->currentText(), QStringLiteral("28")) << "the stored day's entry is selected";

    EXPECT_EQ(editor->integrationTime()->text(), QStringLiteral("22:45"));
    EXPECT_TRUE(rig->prompter.shown.empty());
}

// Each group on each option once: the mode letter, the time of the option's own page and the
// option's further fields are written; the fields of the other options keep their stored values.
TEST_F(ScheduleEditorTest, SaveWritesEachGroupByItsChosenOption) {
    struct Case {
        // Arranged so that over the three cases each group takes options 1, 2 and 3 once.
        int options[3]; // maintenance, backup, recalculation
        // In the first case maintenance goes daily and keeps its stored days 1 and 3 and month day
        // 12. Backup goes weekly and takes the ticked days 2, 4 and 7 but keeps month day 5.
        // Recalculation goes monthly and takes day 17 but keeps its stored day 7. The blanks after
        // ABC_2026 are part of the value as read back.
        const char* expected;
    } cases[] = {
        {{1, 2, 3},
         "1|G|01:01:01|1|0|1|0|0|0|0|12|"
         "0|A|02:02:02|0|1|0|1|0|0|1|5|23:59|"
         "0|Y|03:03:03|0|0|0|0|0|0|1|17|ABC_2026                                          |t||15"},
        {{2, 3, 1},
         "1|A|01:01:01|0|1|0|1|0|0|1|12|"
         "0|Y|02:02:02|0|1|0|0|0|0|0|17|23:59|"
         "0|G|03:03:03|0|0|0|0|0|0|1|28|ABC_2026                                          |t||15"},
        {{3, 1, 2},
         "1|Y|01:01:01|1|0|1|0|0|0|0|17|"
         "0|G|02:02:02|0|1|0|0|0|0|0|5|23:59|"
         "0|A|03:03:03|0|1|0|1|0|0|1|28|ABC_2026                                          |t||15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.options[0] << c.options[1] << c.options[2]);
        // The save of the previous case changed the row, so each case writes it anew and opens a
        // new window on it.
        writeSettings(s, storedRow);
        rig = std::make_unique<WindowRig>(s);
        w = &rig->open();
        editor = w->editor();

        ScheduleGroup* groups[] = {editor->maintenance(), editor->backup(), editor->recalculation()};
        for (int g = 0; g < 3; ++g) {
            ScheduleGroup* group = groups[g];
            group->optionButton(c.options[g])->click();
            // arg() replaces all three markers at once: the second group gets 02:02:02, typed as
            // 020202. Distinct times show up a value written to the wrong group.
            const QString time = QStringLiteral("0%1:0%1:0%1").arg(g + 1);
            retype(group->timeBox(c.options[g]), QString(time).remove(QLatin1Char(':')));
            // Ticked in every group, whatever its option, so that a save which wrongly wrote the
            // days of a daily or monthly group would show in the row. The month day below serves
            // the same purpose.
            for (int n = 1; n <= 7; ++n)
                group->dayBox(n)->setChecked(n == 2 || n == 4 || n == 7);
            // The entries start at day 1, so index 16 is day 17.
            group->monthDay()->setCurrentIndex(16);
        }
        editor->maintenance()->toggle()->click(); // 0 -> 1
        editor->backup()->toggle()->click();      // 1 -> 0
        editor->recalculation()->toggle()->click();
        retype(editor->integrationTime(), QStringLiteral("2359"));

        rig->prompter.shown.clear();
        w->saveButton()->click();

        EXPECT_EQ(stored(allColumns), QString::fromLatin1(c.expected));
        // The question, the standing notice during the save and the timed one after it. No answer
        // was queued, and the save still goes ahead.
        ASSERT_EQ(rig->prompter.shown.size(), 3u);
        const auto& q = rig->prompter.shown[0];
        EXPECT_EQ(q.text, QStringLiteral("Kayıt edilsin mi?"));
        EXPECT_EQ(q.title, QStringLiteral("Soru"));
        EXPECT_EQ(q.icon, Prompter::Icon::Question);
        EXPECT_FALSE(q.isNotice);
        EXPECT_TRUE(rig->prompter.shown[1].isNotice);
        EXPECT_EQ(rig->prompter.shown[1].text, QStringLiteral("Ruradiz ayarları kayıt ediliyor.."));
        EXPECT_LT(rig->prompter.shown[1].seconds, 0) << "stays until the next notice";
        EXPECT_EQ(rig->prompter.shown[2].text, QStringLiteral("Ruradiz ayarları kayıt edildi."));
        EXPECT_DOUBLE_EQ(rig->prompter.shown[2].seconds, 0.8);
    }
}

TEST_F(ScheduleEditorTest, WeeklySwitchedToDailyWritesThePageOneTimeAndKeepsTheDays) {
    // The daily page was not filled at loading and still shows 00:00:00. That time replaces the
    // stored 04:10:00, while the weekly days and the month day stay as they were.
    editor->maintenance()->optionButton(1)->click();
    w->saveButton()->click();
    EXPECT_EQ(stored(QStringLiteral("d_gunayyil, d_saat, d_gun1, d_gun2, d_gun3, d_ayingunu")),
              QStringLiteral("G|00:00:00|1|0|1|12"));
}

TEST_F(ScheduleEditorTest, InactiveMonthlyWithNoDayShownWritesZero) {
    editor->backup()->toggle()->click(); // 1 -> 0
    editor->backup()->optionButton(3)->click();
    // Index -1 means no entry is selected. An inactive group may be saved like this and stores day
    // 0; the same state in an active group is refused, as the next test shows.
    editor->backup()->monthDay()->setCurrentIndex(-1);
    w->saveButton()->click();
    EXPECT_EQ(stored(QStringLiteral("yedekleme, y_gunayyil, y_saat, y_ayingunu")), QStringLiteral("0|Y|00:00:00|0"));
}

// Boxes with which a schedule could never fire: " KAYDET" names the group and the box, asks
// nothing, stores nothing and puts the cursor in the box.
TEST_F(ScheduleEditorTest, SaveRefusesTimesAndDaysThatCouldNeverFire) {
    struct Case {
        const char* what;
        // Puts one bad value into the editor and returns the widget that should get the cursor.
        // The editor is passed in because each case opens a new window.
        std::function<QWidget*(ScheduleEditor*)> spoil;
        QStringList words; // all in the message
    } cases[] = {
        {"letters in a time",
         [](ScheduleEditor* e) {
             // The box itself accepts letters; they are caught only when saving.
             retype(e->backup()->timeBox(1), QStringLiteral("abcdef"));
             return e->backup()->timeBox(1);
         },
         {"Database Yedekleme", "GÜNLÜK", "Başlangıç", "ab:cd:ef"}},
        {"hour 99 on an inactive group's chosen page",
         [](ScheduleEditor* e) {
             // Maintenance is stored as inactive, yet the time on its chosen page is checked all
             // the same.
             retype(e->maintenance()->timeBox(2), QStringLiteral("990000"));
             return e->maintenance()->timeBox(2);
         },
         {"Database Duzenleme", "HAFTALIK", "99:00:00"}},
        {"a time without two-digit hours",
         [](ScheduleEditor* e) {
             // Set directly, because typing through retype() always starts at the first position
             // of the box.
             e->recalculation()->timeBox(3)->setText(QStringLiteral("7:30:00"));
             return e->recalculation()->timeBox(3);
         },
         {"Dosya Güncelleştirme (Stok - Cari)", "AYLIK", "Başlangıç"}},
        {"integration time 99:99",
         [](ScheduleEditor* e) {
             retype(e->integrationTime(), QStringLiteral("9999"));
             return e->integrationTime();
         },
         {"Entegrasyon Dosya Oluşturma Zamanı", "99:99"}},
        {"active monthly without a day",
         [](ScheduleEditor* e) {
             // The stored row already has recalculation active and monthly, so removing the day is
             // enough.
             e->recalculation()->monthDay()->setCurrentIndex(-1);
             return e->recalculation()->monthDay();
         },
         {"Dosya Güncelleştirme (Stok - Cari)", "AYLIK", "Gün Seçimi"}},
        {"active weekly without a ticked day",
         [](ScheduleEditor* e) {
             // Backup is stored as active but daily, so it has to be switched to weekly first.
             // With no day ticked, the cursor belongs in the first day box.
             e->backup()->optionButton(2)->click();
             for (int n = 1; n <= 7; ++n)
                 e->backup()->dayBox(n)->setChecked(false);
             return e->backup()->dayBox(1);
         },
         {"Database Yedekleme", "HAFTALIK", "PAZARTESİ", "PAZAR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig = std::make_unique<WindowRig>(s);
        w = &rig->open();
        editor = w->editor();
        const QString before = stored(allColumns);
        // Opening from the tray reloads the row into the editor, so it has to happen before the
        // bad value is put in.
        w->trayItem(1)->trigger();
        QWidget* box = c.spoil(editor);
        rig->prompter.shown.clear();
        w->saveButton()->click();

        EXPECT_EQ(stored(allColumns), before);
        // Only the warning: the check comes before the question, so the user is not asked about a
        // save that cannot happen.
        ASSERT_EQ(rig->prompter.shown.size(), 1u) << rig->prompter.texts().join('\n').toStdString();
        const auto& m = rig->prompter.shown[0];
        EXPECT_FALSE(m.isNotice);
        EXPECT_EQ(m.icon, Prompter::Icon::Exclamation);
        EXPECT_EQ(m.title, QStringLiteral("Uyarı"));
        for (const QString& word : c.words)
            EXPECT_TRUE(m.text.contains(word)) << word.toStdString() << " in " << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QStringLiteral("kaydedilmedi"))) << m.text.toStdString();
        // Asks the window for its focus widget, which does not depend on the window being the
        // active one on the desktop.
        EXPECT_EQ(box->window()->focusWidget(), box) << "the cursor is put in the box to correct";
    }
}

// A send that stores nothing: the error instead of "saved", the standing notice gone, the
// editor as typed.
TEST_F(ScheduleEditorTest, RefusedSendShowsTheErrorAndKeepsWhatWasTyped) {
    // Makes the database refuse each UPDATE of the settings row with a known text, which the error
    // box must then pass on.
    s.psql(QStringLiteral("tervansys"),
           QStringLiteral("CREATE OR REPLACE FUNCTION refuse_write() RETURNS trigger LANGUAGE plpgsql AS "
                          "$$ BEGIN RAISE EXCEPTION 'yazma reddedildi'; END $$; "
                          "CREATE TRIGGER refuse_write BEFORE UPDATE ON asistan "
                          "FOR EACH ROW EXECUTE FUNCTION refuse_write()"));
    // Drops the trigger on every way out, including a failed ASSERT that returns early. Left in
    // place, it would go on refusing updates in later tests on the same station.
    struct Drop {
        Station& s;
        ~Drop() { s.psql(QStringLiteral("tervansys"), QStringLiteral("DROP TRIGGER refuse_write ON asistan")); }
    } drop{s};
    const QString before = stored(allColumns);
    editor->maintenance()->toggle()->click();
    retype(editor->maintenance()->timeBox(2), QStringLiteral("111111"));
    w->saveButton()->click();

    EXPECT_EQ(stored(allColumns), before);
    const QStringList texts = rig->prompter.texts();
    // Question, standing notice and error, in that order. The error comes in place of the closing
    // notice, so the standing one has to be taken away separately.
    ASSERT_EQ(texts.size(), 3) << texts.join('\n').toStdString();
    EXPECT_EQ(texts[1], QStringLiteral("Ruradiz ayarları kayıt ediliyor.."));
    EXPECT_FALSE(texts.contains(QStringLiteral("Ruradiz ayarları kayıt edildi.")));
    const auto& error = rig->prompter.shown[2];
    EXPECT_EQ(error.title, QStringLiteral("Hata Uyarısı"));
    EXPECT_EQ(error.icon, Prompter::Icon::Exclamation);
    EXPECT_TRUE(error.text.contains(QStringLiteral("yazma reddedildi"))) << error.text.toStdString();
    EXPECT_FALSE(rig->prompter.noticeStanding) << "the notice went away";
    EXPECT_EQ(editor->maintenance()->toggle()->text(), QStringLiteral("Aktif"));
    EXPECT_EQ(editor->maintenance()->timeBox(2)->text(), QStringLiteral("11:11:11"));
}

// The row deleted by another program while the window is open: nothing can be stored, and the
// window says so instead of "kayıt edildi".
TEST_F(ScheduleEditorTest, RowDeletedMeanwhileIsAnErrorNotASave) {
    // The window still shows the values it loaded earlier; only the save can notice that the row
    // is gone.
    s.psql(QStringLiteral("tervansys"), QStringLiteral("DELETE FROM asistan"));
    retype(editor->backup()->timeBox(1), QStringLiteral("060000"));
    w->saveButton()->click();
    // The save must not bring the deleted row back by inserting one.
    EXPECT_EQ(s.psql(QStringLiteral("tervansys"), QStringLiteral("SELECT count(*) FROM asistan")), QStringLiteral("0"));
    const QStringList texts = rig->prompter.texts();
    ASSERT_EQ(texts.size(), 3) << texts.join('\n').toStdString();
    EXPECT_EQ(rig->prompter.shown[2].title, QStringLiteral("Hata Uyarısı"));
    EXPECT_TRUE(texts[2].contains(QStringLiteral("kaydedilmedi"))) << texts[2].toStdString();
    EXPECT_FALSE(rig->prompter.noticeStanding);
    EXPECT_EQ(editor->backup()->timeBox(1)->text(), QStringLiteral("06:00:00"));
    // Puts a row back into the shared station for whatever runs next.
    writeSettings(s, storedRow);
}

TEST_F(ScheduleEditorTest, NoToTheQuestionChangesNothing) {
    const QString before = stored(allColumns);
    editor->maintenance()->toggle()->click();
    editor->recalculation()->optionButton(1)->click();
    retype(editor->recalculation()->timeBox(1), QStringLiteral("111111"));

    // Queued before the click, because the question is asked and answered within click().
    rig->prompter.answerNext(Prompter::Answer::No);
    w->saveButton()->click();

    EXPECT_EQ(stored(allColumns), before);
    EXPECT_EQ(rig->prompter.texts(), QStringList{QStringLiteral("Kayıt edilsin mi?")}) << "no notice";
    // The editor keeps what the user put there.
    EXPECT_EQ(editor->maintenance()->toggle()->text(), QStringLiteral("Aktif"));
    EXPECT_EQ(editor->recalculation()->option(), 1);
    EXPECT_EQ(editor->recalculation()->timeBox(1)->text(), QStringLiteral("11:11:11"));
}

// Every opening from the tray shows the row as stored: toggles both ways, all three groups.
TEST_F(ScheduleEditorTest, TrayOpeningShowsTheTogglesAsStoredBothWays) {
    // Maintenance stored 0, switched to Aktif; backup stored 1, switched to Pasif; neither saved.
    editor->maintenance()->toggle()->click();
    editor->backup()->toggle()->click();
    editor->recalculation()->toggle()->click();
    // Makes sure the unsaved switch really took place; otherwise the check for "Aktif" after
    // reopening would prove nothing.
    ASSERT_EQ(editor->backup()->toggle()->text(), QStringLiteral("Pasif"));
    w->hideButton()->click();

    w->trayItem(1)->trigger();
    EXPECT_EQ(editor->maintenance()->toggle()->text(), QStringLiteral("Pasif")) << "the stored flag is 0";
    EXPECT_EQ(editor->maintenance()->toggle()->value(), 0);
    EXPECT_EQ(editor->backup()->toggle()->text(), QStringLiteral("Aktif")) << "the stored 1 comes back";
    EXPECT_EQ(editor->recalculation()->toggle()->text(), QStringLiteral("Aktif"));
    // Neither the switching nor the reopening may write to the row.
    EXPECT_EQ(stored(QStringLiteral("duzenleme, yedekleme, dguncelle")), QStringLiteral("0|1|1"));
}

TEST_F(ScheduleEditorTest, TrayOpeningTakesOtherProgramsChangesInEveryGroup) {
    // The user edits without saving and hides the window.
    editor->recalculation()->optionButton(2)->click();
    editor->recalculation()->dayBox(5)->setChecked(true);
    retype(editor->recalculation()->timeBox(2), QStringLiteral("090909"));
    // Typed into the weekly page. The row turns monthly below, so the reload does not touch this
    // page and the typed time is still there afterwards.
    retype(editor->maintenance()->timeBox(2), QStringLiteral("121212"));
    w->hideButton()->click();

    // Another program changes the row; no tick has re-read it yet.
    s.psql(QStringLiteral("tervansys"),
           QStringLiteral("UPDATE asistan SET d_gunayyil = 'Y', d_saat = '03:05:00', d_ayingunu = 30, "
                          "y_gunayyil = 'A', y_gun6 = 1, dosyala = '06:15', dguncelle = 0, dg_gunayyil = 'G', "
                          "dg_saat = '01:00:00'"));

    // Opening has to read the row from the database itself; values kept from the last read would
    // still be the old ones.
    w->trayItem(1)->trigger();
    ScheduleGroup* d = editor->maintenance();
    EXPECT_EQ(d->option(), 3);
    EXPECT_EQ(d->pages()->currentIndex(), 2);
    EXPECT_EQ(d->timeBox(3)->text(), QStringLiteral("03:05:00"));
    EXPECT_EQ(d->monthDay()->currentText(), QStringLiteral("30"));
    EXPECT_EQ(d->timeBox(2)->text(), QStringLiteral("12:12:12")) << "pages of other modes keep their contents";
    ScheduleGroup* y = editor->backup();
    EXPECT_EQ(y->option(), 2);
    EXPECT_TRUE(y->dayBox(6)->isChecked());
    // Only the mode and day 6 of backup were changed, so its unchanged time now appears on the
    // weekly page.
    EXPECT_EQ(y->timeBox(2)->text(), QStringLiteral("05:20:00"));
    EXPECT_EQ(editor->integrationTime()->text(), QStringLiteral("06:15"));
    ScheduleGroup* dg = editor->recalculation();
    EXPECT_EQ(dg->option(), 1);
    EXPECT_EQ(dg->timeBox(1)->text(), QStringLiteral("01:00:00"));
    EXPECT_EQ(dg->toggle()->text(), QStringLiteral("Pasif"));

    // A save writes what the window shows, over a change made elsewhere while it was open.
    s.psql(QStringLiteral("tervansys"), QStringLiteral("UPDATE asistan SET dg_saat = '04:44:00', dguncelle = 1"));
    // The window was loaded before this last outside change and still shows Pasif, so the save
    // turns dguncelle from 1 back to 0 and stores 02:00:00 instead of 04:44:00. Maintenance is
    // written too, with the values taken over at the reload.
    retype(dg->timeBox(1), QStringLiteral("020000"));
    w->saveButton()->click();
    EXPECT_EQ(stored(QStringLiteral("dguncelle, dg_gunayyil, dg_saat, d_gunayyil, d_saat, d_ayingunu")),
              QStringLiteral("0|G|02:00:00|Y|03:05:00|30"));
}

TEST(ScheduleEditorEmpty, EmptySettingsTableLoadsBlanksAndSaysNothingWasStored) {
    // Works without the fixture, whose SetUp would write a row before the window opens.
    Station& s = Station::shared();
    s.psql(QStringLiteral("tervansys"), QStringLiteral("DELETE FROM asistan"));
    {
        // The block closes the window before the row is put back, so it sees an empty table for
        // its whole life.
        WindowRig rig(s);
        frmmain& w = rig.open();
        ScheduleEditor* e = w.editor();
        EXPECT_EQ(e->maintenance()->toggle()->text(), QStringLiteral("Pasif"));
        // Blank times cannot be saved; with proper ones there is still no row to store them in.
        for (ScheduleGroup* g : {e->maintenance(), e->backup(), e->recalculation()})
            g->timeBox(g->option())->setText(QStringLiteral("01:00:00"));
        e->integrationTime()->setText(QStringLiteral("01:00"));
        rig.prompter.shown.clear();
        w.saveButton()->click();
        const QStringList texts = rig.prompter.texts();
        // Valid times get past the check, so the question and the standing notice appear as usual;
        // only the write finds that there is no row.
        ASSERT_EQ(texts.size(), 3) << texts.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(texts[0], QStringLiteral("Kayıt edilsin mi?"));
        EXPECT_EQ(texts[1], QStringLiteral("Ruradiz ayarları kayıt ediliyor.."));
        EXPECT_TRUE(texts[2].contains(QStringLiteral("kaydedilmedi"))) << texts[2].toStdString();
        EXPECT_EQ(rig.prompter.shown[2].title, QStringLiteral("Hata Uyarısı"));
        EXPECT_FALSE(rig.prompter.noticeStanding);
    }
    EXPECT_EQ(s.psql(QStringLiteral("tervansys"), QStringLiteral("SELECT count(*) FROM asistan")), QStringLiteral("0"));
    // Leaves the shared station with a settings row again, with no column values given.
    writeSettings(s, QString());
}
