#include "jobs/assistant.h"

#include "config/connectiontext.h"
#include "jobs/jobtable.h"

Assistant::Assistant(Paths paths, InstallSettings install, Prompter& prompter, Clock& clock, QObject* parent)
    : QObject(parent), paths(std::move(paths)), install(std::move(install)), prompter(prompter), clock(clock),
      timers(std::make_shared<JobTimers>(jobTable())), log(std::make_shared<ActivityLog>()) {
    // Lines made on a worker reach this thread's receivers in order, queued.
    connect(log.get(), &ActivityLog::lineAdded, this, &Assistant::lineAdded);
}

Assistant::Assistant(Assistant& resident, Prompter& prompter)
    : paths(resident.paths), install(resident.install), prompter(prompter), clock(resident.clock),
      creds(resident.creds), tipp(resident.tipp), kbakiye(resident.kbakiye), timers(resident.timers),
      log(resident.log) {}

Assistant::~Assistant() = default;

void Assistant::addLine(const QString& line) {
    log->add(line);
}

QString Assistant::rereadCredentials() {
    const CredentialRead r = readCredentials(paths.settingsFile());
    creds = r.credentials;
    return r.error;
}

std::unique_ptr<Connection> Assistant::openOdbc(const QString& database) const {
    return Connection::open(odbcForDriver(creds, database, install), creds.pas);
}

QString Assistant::today() const {
    return clock.now().date().toString(QStringLiteral("dd/MM/yyyy"));
}

QString Assistant::hhmm() const {
    return clock.now().time().toString(QStringLiteral("HH:mm"));
}

QString companyDatabase(const QString& firma, long long year) {
    return firma.trimmed() + QLatin1Char('_') + QString::number(year);
}
