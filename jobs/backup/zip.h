#pragma once

#include "config/result.h"

#include <QString>
#include <functional>

class Archiver;
class JobContext;
class Prompter;

// Packs the file into an archive beside it: the file's path with ".zip" in place of its
// four-character extension. The file stays. Trouble is reported to the user here (a notice when
// no archiver is installed, a message box when archiving fails); the result only says whether
// the archive was written, for a caller that wants to act on it; the failure carries the text shown.
Result<> zip(const JobContext& c, const QString& path);
Result<> zip(Prompter& prompter, Archiver& archiver, const QString& path);

// The archive `zip` writes for the file: its path with ".zip" in place of its last four characters.
QString archivePathOf(const QString& path);

// Called with each archive `zip` has just written, before anything reads it back: where tests
// damage an archive on its disk. Empty by default.
void setArchiveWrittenHook(std::function<void(const QString& archivePath)> hook);
