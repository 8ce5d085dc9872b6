// The FTP settings dialog on the station's ftpparam table.
#include "tests/support/gui_window.h"
#include "ui/ftp_param.h"
#include "vcxler/connection.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// The tests type into the dialog, press its buttons and then compare three things: the ftpparam
// table read by direct SQL, the dialogs the main window still lists, and the messages kept by the
// prompter. The database is shared between tests, so a test that depends on the row writes it
// before the dialog opens and loads it. The columns here follow the order of box(1) to box(6),
// which lets six typed values be compared with one stored string. After a save, settle() has to
// run before the results are read.
const QString boxColumns = QStringLiteral("sunucu, kullanici, sifre, export, import, hedefyolu");

// Gives each test a main window of its own on the shared station. Tests change the table after
// SetUp() has opened that window, and the dialog must still show the change, so it has to load the
// row at its own opening.
class FtpParamTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig = std::make_unique<WindowRig>(s);
        w = &rig->open();
    }
    // Runs after the test body, so local guards there have already put the schema back when the
    // window goes. The pointer w is invalid from here on.
    void TearDown() override { rig.reset(); }

    // Returns psql's plain output, with columns joined by '|' and an empty value as nothing
    // between two bars: 'a', '' and 'c' read as "a||c".
    QString stored(const QString& columns) {
        return s.psql(QStringLiteral("tervansys"),
                      QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ftpparam"));
    }
    // The dialog as "FTP AYARLARI" opens it.
    ftp_param* openDialog() {
        // The count is taken before the click, because dialogs may already be open; a new one must
        // add exactly one and stand last in the list.
        const auto before = w->ftpDialogs().size();
        w->ftpButton()->click();
        EXPECT_EQ(w->ftpDialogs().size(), before + 1);
        return w->ftpDialogs().back();
    }
    // Boxes are numbered from 1 and the list from 0, so values[0] goes to box(1). The list must
    // hold six values.
    static void fill(ftp_param* d, const QStringList& values) {
        for (int i = 0; i < 6; ++i)
            d->box(i + 1)->setText(values[i]);
    }
    // A save of `server` over the stored 'ilk' that the server side refuses: the error instead of
    // "Kayıt yapıldı.", the notice gone, the dialog open with what was typed, the row unchanged.
    void expectRefusedSave(const QString& server, const QString& error) {
        // The caller must have stored 'ilk' first, as the dialog loads that row and the table is
        // compared with it afterwards.
        ftp_param* d = openDialog();
        QPointer<ftp_param> alive = d;
        d->box(1)->setText(server);
        // Earlier messages are dropped, so that the two counted below both come from this save.
        rig->prompter.shown.clear();
        d->saveButton()->click();
        settle();

        EXPECT_EQ(stored(QStringLiteral("sunucu")), QStringLiteral("ilk"));
        const QStringList texts = rig->prompter.texts();
        // Fatal, because the second message is read by index. A failure here leaves only this
        // helper, not the calling test.
        ASSERT_EQ(texts.size(), 2) << texts.join('\n').toStdString();
        EXPECT_EQ(texts[0], QStringLiteral("Kayıt yapılıyor..."));
        EXPECT_EQ(rig->prompter.shown[1].title, QStringLiteral("Hata Uyarısı"));
        // The cause is looked for inside the message, since the program may put its own words
        // around it.
        EXPECT_TRUE(texts[1].contains(error)) << texts[1].toStdString();
        EXPECT_FALSE(rig->prompter.noticeStanding);
        // Has to come before the lines that use d, which would point to a deleted dialog if it had
        // closed.
        ASSERT_FALSE(alive.isNull()) << "the dialog stays open";
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->box(1)->text(), server);
    }

    Station& s = Station::shared();
    // Owns the main window that w points to.
    std::unique_ptr<WindowRig> rig;
    frmmain* w = nullptr;
};

} // namespace

// Starts from no row at all, so the save has to insert one. Blanks are cut at the ends only: "
// gizli şifre  " is stored as "gizli şifre", with the blank in the middle kept.
TEST_F(FtpParamTest, EmptyTableShowsEmptyBoxesAndSaveCreatesTheTrimmedRow) {
    s.psql(QStringLiteral("tervansys"), QStringLiteral("DELETE FROM ftpparam"));
    ftp_param* d = openDialog();
    QPointer<ftp_param> alive = d;
    settle();
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->isModal());
    EXPECT_FALSE(w->isVisible()) << "the main window stays as it was";
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(d->box(n)->text().isEmpty()) << n;

    rig->prompter.shown.clear();
    fill(d, {QStringLiteral("  ftp.ornek.com.tr "), QStringLiteral(" istasyon"), QStringLiteral("  gizli şifre  "),
             QStringLiteral(" C:\\Entegre\\Export\\ "), QStringLiteral("C:\\Entegre\\Import\\  "), QString()});
    d->saveButton()->click();
    settle();

    EXPECT_EQ(stored(QStringLiteral("count(*)")), QStringLiteral("1"));
    // The string ends in a bar because the sixth box was left empty.
    EXPECT_EQ(stored(boxColumns),
              QStringLiteral("ftp.ornek.com.tr|istasyon|gizli şifre|C:\\Entegre\\Export\\|C:\\Entegre\\Import\\|"));
    EXPECT_EQ(rig->prompter.texts(),
              (QStringList{QStringLiteral("Kayıt yapılıyor..."), QStringLiteral("Kayıt yapıldı.")}));
    // Fatal, since both entries are read by index below.
    ASSERT_EQ(rig->prompter.shown.size(), 2u);
    EXPECT_LT(rig->prompter.shown[0].seconds, 0);
    EXPECT_DOUBLE_EQ(rig->prompter.shown[1].seconds, 1.0);
    EXPECT_TRUE(alive.isNull()) << "the dialog closes after saving";
}

// The row is stored with stray blanks around its values, which shows that trimming happens on
// loading and not only on saving.
TEST_F(FtpParamTest, OpensOnTheTrimmedRowWithThePasswordMasked) {
    s.psql(QStringLiteral("tervansys"),
           QStringLiteral("DELETE FROM ftpparam; INSERT INTO ftpparam (otomatikkod, sunucu, kullanici, sifre, export, "
                          "import, hedefyolu, exbastime) VALUES (7, '  10.0.0.5  ', ' tervan ', ' Gizli.Parola9 ', "
                          "'C:\\TervanSQL\\Entegre\\Export\\ ', ' C:\\TervanSQL\\Entegre\\Import\\', ' /gelen ', "
                          "'08:00:00')"));
    ftp_param* d = openDialog();
    settle();

    EXPECT_EQ(d->windowTitle(), QStringLiteral("FTP Parametreleri"));
    EXPECT_FALSE(d->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(d->windowIcon().isNull());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The distance is the horizontal and vertical offsets added together: 3 and 1 pass, 3 and 2 do
    // not. The small allowance covers rounding of odd sizes.
    EXPECT_LE((d->frameGeometry().center() - screen.center()).manhattanLength(), 4) << "centred on the screen";
    auto* tabs = d->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Bağlantı Ayarları"));

    const char* labels[] = {"FTP Sunucu Adı / IP :", "Kullanıcı Adı :",     "Kullanıcı Şifresi :",
                            "Dosya Export Yolu :",   "Dosya İmport Yolu :", "Ftp Hedef Yolu :"};
    const char* values[] = {
        "10.0.0.5", "tervan", "Gizli.Parola9", "C:\\TervanSQL\\Entegre\\Export\\", "C:\\TervanSQL\\Entegre\\Import\\",
        "/gelen"};
    for (int n = 1; n <= 6; ++n) {
        // The labels are searched for one that is both tied to this box as its buddy and carries
        // the right text; a correct text beside the wrong box does not count.
        bool labelled = false;
        for (const QLabel* l : d->findChildren<QLabel*>())
            labelled |= l->buddy() == d->box(n) && l->text() == QString::fromUtf8(labels[n - 1]);
        EXPECT_TRUE(labelled) << labels[n - 1];
        EXPECT_EQ(d->box(n)->text(), QString::fromLatin1(values[n - 1])) << n;
    }
    EXPECT_EQ(d->saveButton()->text(), QStringLiteral("KAYDET"));
    EXPECT_EQ(d->cancelButton()->text(), QStringLiteral("VAZGEÇ"));

    // The password is never shown readable.
    QLineEdit* password = d->box(3);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(password->displayText().contains(QLatin1String("Gizli")));
    EXPECT_NE(password->displayText(), password->text());
    // One asterisk for each character of the trimmed password: "Gizli.Parola9" has 13, so 13
    // asterisks are shown.
    EXPECT_EQ(password->displayText(), QString(password->text().size(), QLatin1Char('*')));

    QDir().remove(screenshotPath(QStringLiteral("ftp_param.png")));
    ASSERT_TRUE(d->grab().save(screenshotPath(QStringLiteral("ftp_param.png"))));

    // VAZGEÇ closes it and writes nothing.
    const QString before = stored(boxColumns + QStringLiteral(", otomatikkod, exbastime"));
    QPointer<ftp_param> alive = d;
    // A text is changed before cancelling, as otherwise a cancel that saved would leave the same
    // row and go unnoticed.
    d->box(1)->setText(QStringLiteral("baska.sunucu"));
    d->cancelButton()->click();
    settle();
    EXPECT_TRUE(alive.isNull());
    // The key and exbastime are compared too, so a row deleted and inserted again with the same
    // six texts would still show.
    EXPECT_EQ(stored(boxColumns + QStringLiteral(", otomatikkod, exbastime")), before);
    EXPECT_TRUE(rig->prompter.shown.empty());
}

// Saving has to change the six box columns of the existing row and leave the rest of it alone.
TEST_F(FtpParamTest, BlanksAreSavedAsEmptyAndTheOtherColumnsStay) {
    s.psql(QStringLiteral("tervansys"),
           QStringLiteral("DELETE FROM ftpparam; INSERT INTO ftpparam (otomatikkod, sunucu, kullanici, sifre, export, "
                          "import, hedefyolu, exbastime, dosyayap) VALUES (7, 'a', 'b', 'c', 'd', 'e', 'f', "
                          "'08:00:00', false)"));
    ftp_param* d = openDialog();
    fill(d,
         {QStringLiteral("   "), QString(), QStringLiteral(" "), QStringLiteral("x"), QString(), QStringLiteral("  ")});
    d->saveButton()->click();
    settle();
    // Read from the left: three empty texts, x, two empty texts, then the untouched key 7, time
    // and false, which psql prints as f. The last 1 is the number of rows, added to the row by the
    // window function.
    EXPECT_EQ(stored(boxColumns + QStringLiteral(", otomatikkod, exbastime, dosyayap, count(*) over ()")),
              QStringLiteral("|||x|||7|08:00:00|f|1"));
}

// Both dialogs load the row before either saves. The second save must update that row although it
// has changed since, without an error and without adding another.
TEST_F(FtpParamTest, TwoDialogsOnTheSameRowTheLaterSaveWins) {
    s.psql(QStringLiteral("tervansys"),
           QStringLiteral("DELETE FROM ftpparam; INSERT INTO ftpparam (sunucu) VALUES ('ilk')"));
    ftp_param* first = openDialog();
    ftp_param* second = openDialog();
    ASSERT_NE(first, second);
    EXPECT_EQ(w->ftpDialogs().size(), 2u);

    first->box(1)->setText(QStringLiteral("birinci"));
    second->box(1)->setText(QStringLiteral("ikinci"));
    second->box(6)->setText(QStringLiteral("/hedef"));
    first->saveButton()->click();
    second->saveButton()->click();
    settle();
    // The count of 1 shows that neither save inserted a second row.
    EXPECT_EQ(stored(QStringLiteral("sunucu, hedefyolu, count(*) over ()")), QStringLiteral("ikinci|/hedef|1"));
    EXPECT_TRUE(w->ftpDialogs().empty());
}

// A table that cannot be read: the error, and no dialog that looks like an empty configuration.
TEST_F(FtpParamTest, FailedOpeningShowsTheErrorAndCloses) {
    // The main window is already open at this point, so only the dialog's own reading of the table
    // fails.
    s.psql(QStringLiteral("tervansys"), QStringLiteral("ALTER TABLE ftpparam RENAME TO ftpparam_gone"));
    // A local struct cannot reach the fixture's members, so it is given the station by reference.
    // The name has to come back on every way out, as the other tests use the same table.
    struct Restore {
        Station& s;
        ~Restore() {
            s.psql(QStringLiteral("tervansys"), QStringLiteral("ALTER TABLE ftpparam_gone RENAME TO ftpparam"));
        }
    } restore{s};
    rig->prompter.shown.clear();
    w->ftpButton()->click();
    settle();
    EXPECT_TRUE(w->ftpDialogs().empty());
    // A dialog that failed may still exist while it waits to be deleted; only one that is visible
    // counts as a failure.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<ftp_param*>(top) && top->isVisible()) << "no dialog on screen";
    ASSERT_EQ(rig->prompter.shown.size(), 1u) << rig->prompter.texts().join('\n').toStdString();
    EXPECT_EQ(rig->prompter.shown[0].title, QStringLiteral("Hata Uyarısı"));
    EXPECT_TRUE(rig->prompter.shown[0].text.startsWith(QStringLiteral("Error No (")))
        << rig->prompter.texts()[0].toStdString();
}

// A send that stores nothing: the server's trigger refuses the write.
TEST_F(FtpParamTest, RefusedSendShowsTheErrorAndKeepsTheDialog) {
    // The row is inserted before the trigger exists, and the trigger fires on UPDATE alone. The
    // exception aborts the statement, so 'ilk' stays in place.
    s.psql(QStringLiteral("tervansys"),
           QStringLiteral("DELETE FROM ftpparam; INSERT INTO ftpparam (sunucu) VALUES ('ilk'); "
                          "CREATE OR REPLACE FUNCTION refuse_write() RETURNS trigger LANGUAGE plpgsql AS "
                          "$$ BEGIN RAISE EXCEPTION 'yazma reddedildi'; END $$; "
                          "CREATE TRIGGER refuse_write BEFORE UPDATE ON ftpparam "
                          "FOR EACH ROW EXECUTE FUNCTION refuse_write()"));
    // Left behind, the trigger would refuse the updates of later tests. The function may stay,
    // since it does nothing without a trigger and is created with OR REPLACE.
    struct Drop {
        Station& s;
        ~Drop() { s.psql(QStringLiteral("tervansys"), QStringLiteral("DROP TRIGGER refuse_write ON ftpparam")); }
    } drop{s};
    expectRefusedSave(QStringLiteral("yeni.sunucu"), QStringLiteral("yazma reddedildi"));
}

// A character the product's code page lacks would be stored as '?': the program refuses it itself.
TEST_F(FtpParamTest, ATextOutsideTheCodePageIsRefusedWithItsField) {
    s.psql(QStringLiteral("tervansys"),
           QStringLiteral("DELETE FROM ftpparam; INSERT INTO ftpparam (sunucu) VALUES ('ilk')"));
    // Windows-1254 is a single-byte Turkish code page without Chinese characters. The message must
    // name the table, the column and the rejected value, so that the user can find the box.
    expectRefusedSave(QStringLiteral("ftp.中.example"),
                      QStringLiteral("ftpparam.sunucu: 'ftp.中.example' değerinde Windows-1254 ile yazılamayan bir "
                                     "karakter var"));
}

// The row deleted by another program while the dialog is open: the save makes it anew.
TEST_F(FtpParamTest, RowDeletedMeanwhileIsStoredAnew) {
    s.psql(QStringLiteral("tervansys"),
           QStringLiteral("DELETE FROM ftpparam; INSERT INTO ftpparam (sunucu) VALUES ('ilk')"));
    // The dialog has to open before the deletion below; opened afterwards, it would merely repeat
    // the case of an empty table.
    ftp_param* d = openDialog();
    d->box(1)->setText(QStringLiteral("yeni.sunucu"));
    s.psql(QStringLiteral("tervansys"), QStringLiteral("DELETE FROM ftpparam"));
    rig->prompter.shown.clear();
    d->saveButton()->click();
    settle();
    // An update alone would match no row and store nothing; one row with the new text shows that
    // an insert took place.
    EXPECT_EQ(stored(QStringLiteral("sunucu, count(*) over ()")), QStringLiteral("yeni.sunucu|1"));
    EXPECT_EQ(rig->prompter.texts(),
              (QStringList{QStringLiteral("Kayıt yapılıyor..."), QStringLiteral("Kayıt yapıldı.")}));
}
