#pragma once

#include "config/credentials.h"
#include "config/installsettings.h"
#include "config/result.h"
#include "jobs/activitylog.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/prompter.h"

#include <QStringList>
#include <memory>

// What every job gets whatever it works on: where things are, the installation's settings, the
// prompts, the clock, the credentials with the connections they open, and the activity list.
// A job's own state, the system tables and the timers come to it as parameters of their own.
class Connection;

class JobContext {
public:
    JobContext(Paths paths, InstallSettings install, Prompter& prompter, Clock& clock,
               std::shared_ptr<ActivityLog> log);
    // A worker thread's context: the same paths, settings, clock, credentials and activity list;
    // `prompter` carries its prompts to the window's thread.
    JobContext(const JobContext& resident, Prompter& prompter);
    JobContext(const JobContext&) = delete;
    JobContext& operator=(const JobContext&) = delete;
    ~JobContext();

    // Activity list: append only, shared with every thread's context. A bare line is information.
    // Jobs append to activityLog() itself, so a line's stack holds no step of its own here.
    void add(const Activity& entry) { log->add(entry); }
    void addLine(const QString& line) { log->add(line); }
    QStringList lines() const { return log->lines(); }
    ActivityLog& activityLog() const { return *log; }

    // Re-reads srv, us, pas from the settings file; all three empty when it is missing. What can
    // be read is taken even when an entry cannot be used; the failure names that entry.
    Result<> rereadCredentials();

    // New connections with the current credentials; throw DbError.
    std::unique_ptr<Connection> openOdbc(const QString& database) const;

    // Today's date as dd/mm/yyyy, and the current hh:mm.
    QString today() const;
    QString hhmm() const;

    Paths paths;
    InstallSettings install;
    Prompter& prompter;
    Clock& clock;
    Credentials creds; // srv, us, pas

private:
    std::shared_ptr<ActivityLog> log;
};
