#pragma once

#include "jobs/outcome.h"

#include <optional>

#include <QString>

class JobContext;

// What an installation step did. Every file that failed has shown its message already.
struct InstallOutcome {
    int installed = 0;
    bool failed = false;  // a staged program failed verification or could not be put in place
    bool running = false; // the main product was running; nothing was tried
};

// Whether the installation step installs a staged file of this name (TERVAN.exe, TERVANSYS.exe).
bool isProgramName(const QString& fileName);

// The installation step: unless the main product runs, the staged TERVAN.exe and then
// TERVANSYS.exe, each verified, put in place whole and then removed from the staging folder.
// A file that fails verification is removed with its signature; one that cannot be put in
// place stays staged and the installed program stays as it was. Both are reported.
InstallOutcome installationStep(JobContext& c);
// The same without the running test, for a caller that has just made it.
InstallOutcome installStaged(JobContext& c);

void showRenewed(JobContext& c);

// Tick of exeyenileme: the installation step, and the renewed message when it installed a file.
std::optional<Outcome> exeyenilemeTick(JobContext& c);
// One --run of exeyenileme; false when a staged program failed.
bool runExeyenileme(JobContext& c);
