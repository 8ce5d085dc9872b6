// The README tells the truth about this build: its job list is the job table, and the pictures it
// shows are there.
#include "jobs/jobtable.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
QString readme() {
    QFile f(QStringLiteral(RURADIZ_SOURCE_DIR "/README.md"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

TEST(Readme, ListsExactlyTheJobsOfTheTableAndShowsPicturesThatExist) {
    const QString text = readme();
    ASSERT_FALSE(text.isEmpty());
    const qsizetype from = text.indexOf(QStringLiteral("## What it does today"));
    // The section ends at the next heading of the same level; a "### " heading inside it does not
    // match, because the third character must be a space.
    const qsizetype to = text.indexOf(QStringLiteral("\n## "), from + 1);
    ASSERT_GE(from, 0);
    QStringList listed;
    // Takes the job name from a row's first cell: "| `yedekle` |" gives yedekle. Header and
    // separator rows have no backtick there and are skipped.
    static const QRegularExpression row(QStringLiteral("^\\| `([a-z]+)` \\|"), QRegularExpression::MultilineOption);
    for (auto it = row.globalMatch(text.mid(from, to - from)); it.hasNext();)
        listed << it.next().captured(1);
    QStringList table;
    for (const Job& j : jobTable())
        table << j.name;
    // Comparing whole lists makes the order count too, and a job listed twice fails.
    EXPECT_EQ(listed, table);

    // Captures the path of a Markdown image, ![text](path), anywhere in the README; it is then
    // looked up relative to the source folder.
    static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\(([^)]+)\\)"));
    int pictures = 0;
    for (auto it = picture.globalMatch(text); it.hasNext(); ++pictures) {
        const QString file = it.next().captured(1);
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(RURADIZ_SOURCE_DIR "/") + file)) << file.toStdString();
    }
    EXPECT_EQ(pictures, 5) << "the window, the FTP dialog, the tray menu, a message box and the tray tip";
}
