#include "jobs/jobcontext.h"

#include "config/connectiontext.h"
#include "vcxler/connection.h"

JobContext::JobContext(Paths paths, InstallSettings install, Prompter& prompter, Clock& clock,
                       std::shared_ptr<ActivityLog> log)
    : paths(std::move(paths)), install(std::move(install)), prompter(prompter), clock(clock), log(std::move(log)) {}

JobContext::JobContext(const JobContext& resident, Prompter& prompter)
    : paths(resident.paths), install(resident.install), prompter(prompter), clock(resident.clock),
      creds(resident.creds), log(resident.log) {}

JobContext::~JobContext() = default;

Result<> JobContext::rereadCredentials() {
    const CredentialRead r = readCredentials(paths.settingsFile());
    creds = r.credentials;
    if (!r.error.isEmpty()) return failed(r.error);
    return {};
}

std::unique_ptr<Connection> JobContext::openOdbc(const QString& database) const {
    return Connection::open(odbcForDriver(creds, database, install), creds.pas);
}

QString JobContext::today() const {
    return clock.now().date().toString(QStringLiteral("dd/MM/yyyy"));
}

QString JobContext::hhmm() const {
    return clock.now().time().toString(QStringLiteral("HH:mm"));
}
