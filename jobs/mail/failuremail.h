#pragma once

#include "jobs/history/backupstate.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

struct InstallSettings;

// The station's name in messages: [station] name, else the computer's name.
QString stationName(const InstallSettings& s);

// The subject of a failure: "Ruradiz: <station> – <job> hata ile bitti".
QString failureSubject(const QString& station, const QString& job);

// The body of a failure: the run's error lines, the last good backup of each marked company, and
// the command that tells more.
QString failureBody(const QString& station, const QString& job, const QStringList& errorLines,
                    const std::vector<CompanyBackup>& companies, const QDateTime& when);

// The last good backup of each company, one line each, as the bodies list them.
QStringList backupLines(const std::vector<CompanyBackup>& companies, const QDate& today);
