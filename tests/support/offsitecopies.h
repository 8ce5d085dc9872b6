#pragma once

// Two marked companies backed up on 07/03/2026, one whose archive went off the machine that day
// and one whose last copy there is five days old: the fresh and the stale standing.

#include "jobs/activitylog.h"
#include "jobs/backup/offsite.h"
#include "jobs/backup/offsiteledger.h"
#include "jobs/jobcontext.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "tests/support/filebytes.h"
#include "tests/support/station.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

// ABC and XYZ in the company list, each with a verified backup of 07/03/2026 in `folder` (a
// .zip); ABC's copied to `away` at 03:05 that day, XYZ's last on 02/03 at 23:00. The record of
// copies is the one of the program under `root`, with `install`'s settings and target `away`.
inline void plantOffsiteCopies(Station& s, const QString& root, InstallSettings install, const QString& folder,
                               const QString& away) {
    s.addCompany(QStringLiteral("ABC_2026"));
    s.addCompany(QStringLiteral("XYZ_2026"));
    QDir().mkpath(folder);
    QDir().mkpath(away);
    install.offsite.target = away + QLatin1Char('/');
    RecordingPrompter prompter;
    FakeClock clock{QDateTime(QDate(2026, 3, 2), QTime(23, 0))};
    const auto pass = [&](const QString& database, const QString& day) {
        const QString archive = folder + QLatin1Char('/') + database + QLatin1Char('_') + day + QStringLiteral(".zip");
        writeFile(archive, QByteArray(4096, 'z'));
        JobContext c(Paths(root), install, prompter, clock, std::make_shared<ActivityLog>());
        ASSERT_TRUE(oweOffsite(c, database, archive));
        ASSERT_TRUE(copyOffsite(c)) << c.lines().join('\n').toStdString();
    };
    pass(QStringLiteral("XYZ_2026"), QStringLiteral("2026_3_2"));
    clock.set(QDateTime(QDate(2026, 3, 7), QTime(3, 5)));
    pass(QStringLiteral("ABC_2026"), QStringLiteral("2026_3_7"));
    writeFile(folder + QStringLiteral("/XYZ_2026_2026_3_7.zip"), QByteArray(4096, 'z'));
    s.psql(QStringLiteral("tervansys"),
           QStringLiteral("DELETE FROM firmalar; DELETE FROM backups;"
                          "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES"
                          " (1, 'ABC', 2026, true), (2, 'XYZ', 2026, true);"
                          "INSERT INTO backups (tarih, dosya, db, dogrulandi) VALUES"
                          " ('2026-03-07 03:00', '%1/ABC_2026_2026_3_7.zip', 'ABC_2026', 1),"
                          " ('2026-03-07 03:01', '%1/XYZ_2026_2026_3_7.zip', 'XYZ_2026', 1)")
               .arg(folder));
}
