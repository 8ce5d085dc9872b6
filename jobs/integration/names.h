#pragma once

#include <QDate>
#include <QString>

// The fixed first line of every integration file (ASCII).
extern const char integrationHeader[];

// A name used only inside a folder: true when it is a plain file name. A folder separator, a
// drive, "." or ".." would place the file elsewhere.
bool isPlainFileName(const QString& name);
// A name the main product chose for an integration file: plain, with a four-character
// extension, and not a ".zip" name, which its own archive would overwrite.
bool isIntegrationFileName(const QString& name);

// "E-" + code + "-" + the previous day as ddmmyyyy + ".csv".
QString emptyDayName(long long code, const QDate& today);

// The archive beside a file: its four-character extension replaced by ".zip"; and back.
QString archiveOf(const QString& path);
QString sourceOf(const QString& archivePath);

// "S" + the sent name from its second character on, surrounding blanks removed.
QString answerName(const QString& sentName);
