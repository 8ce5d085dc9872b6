// The README's pictures as scripts/demo makes them: ruradiz_pictures on a station, under Xvfb.
#include "tests/support/station.h"
#include "tests/support/xdisplay.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

// Runs the picture program as a separate process on a prepared station and checks three things:
// the image files, the paths it prints, and the database afterwards. The backup row is an expected
// trace of the run, while the settings row must come out exactly as it went in.
TEST(Pictures, DrawnFromTheStationTheyAreGivenAndStoreNothing) {
    Station& s = Station::shared();
    s.addCompany(QStringLiteral("KUZEY PETROL_2026"));
    s.psql(QStringLiteral("tervansys"),
           QStringLiteral("DELETE FROM firmalar; DELETE FROM backups;"
                          "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (1, 'KUZEY PETROL', 2026, true);"
                          "UPDATE asistan SET yol = '%1/yedek/', yedekleme = 1, y_gunayyil = 'A', y_saat = '04:40:00',"
                          " y_gun3 = 1, dosyala = '21:10'")
               .arg(s.dir()));
    // The whole row is taken as one text, so a change in any column shows up in the comparison at
    // the end, with no list of columns to keep up to date.
    const QString before = s.psql(QStringLiteral("tervansys"), QStringLiteral("SELECT asistan::text FROM asistan"));
    XDisplay x;
    ASSERT_FALSE(x.name().isEmpty()) << "Xvfb did not start";
    TempDir out;

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RURADIZ_PICTURES), {s.dir(), out.path()});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString said = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << said.toStdString() << p.readAllStandardError().toStdString();

    // These are lower limits, not exact sizes: they catch an empty or cut-off picture without
    // tying the test to the fonts of one machine.
    const struct {
        const char* file;
        QSize atLeast;
    } pictures[] = {{"frmmain.png", {820, 560}},
                    {"ftp_param.png", {300, 200}},
                    {"tray_menu.png", {100, 60}},
                    {"message_box.png", {100, 50}}};
    for (const auto& picture : pictures) {
        const QString file = out.path() + QLatin1Char('/') + QLatin1String(picture.file);
        // A file that is missing or unreadable gives a null image of width and height 0, so the
        // checks below fail for that picture and the loop goes on to the next.
        const QImage image(file);
        EXPECT_FALSE(image.isNull()) << picture.file;
        EXPECT_GE(image.width(), picture.atLeast.width()) << picture.file;
        EXPECT_GE(image.height(), picture.atLeast.height()) << picture.file;
        // The program has to print the full path of each picture it writes.
        EXPECT_TRUE(said.contains(file)) << said.toStdString();
    }
    // The window's activity list is that station's own: its company was backed up for the picture.
    EXPECT_EQ(s.psql(QStringLiteral("tervansys"), QStringLiteral("SELECT db FROM backups")),
              QStringLiteral("KUZEY PETROL_2026"));
    // The question of " KAYDET" is answered No.
    EXPECT_EQ(s.psql(QStringLiteral("tervansys"), QStringLiteral("SELECT asistan::text FROM asistan")), before);
}
