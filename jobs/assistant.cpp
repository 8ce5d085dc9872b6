#include "jobs/assistant.h"

#include "config/connectiontext.h"

Assistant::Assistant(Paths paths, InstallSettings install, Prompter& prompter, Clock& clock, QObject* parent)
    : QObject(parent), paths(std::move(paths)), install(std::move(install)), prompter(prompter), clock(clock) {
    Timer1.setObjectName(QStringLiteral("Timer1"));
    filedone.setObjectName(QStringLiteral("filedone"));
    ftp_exp.setObjectName(QStringLiteral("ftp_exp"));
    ftp_imp.setObjectName(QStringLiteral("ftp_imp"));
    tmr_kredibakiye.setObjectName(QStringLiteral("tmr_kredibakiye"));
    exeyenileme.setObjectName(QStringLiteral("exeyenileme"));
}

Assistant::~Assistant() {
    // Adapters go before the connection they read through.
    vizedar.reset();
    backups.reset();
    firmalar.reset();
    kullanici.reset();
    ftpbilgi.reset();
    ftpicerik.reset();
    ftpparam.reset();
    lfconn.reset();
    aconn.reset();
}

void Assistant::addLine(const QString& line) {
    activity.append(line);
    Q_EMIT lineAdded(line);
}

QString Assistant::rereadCredentials() {
    const CredentialRead r = readCredentials(paths.settingsFile());
    creds = r.credentials;
    return r.error;
}

std::unique_ptr<Connection> Assistant::openOledb(const QString& database) const {
    return Connection::open(odbcForDriver(creds, database, install), creds.pas);
}

std::unique_ptr<Connection> Assistant::openOdbc(const QString& database) const {
    return Connection::open(odbcForDriver(creds, database, install), creds.pas);
}

QString Assistant::today() const { return clock.now().date().toString(QStringLiteral("dd/MM/yyyy")); }

QString Assistant::hhmm() const { return clock.now().time().toString(QStringLiteral("HH:mm")); }

QString companyDatabase(const QString& firma, long long year) {
    return firma.trimmed() + QLatin1Char('_') + QString::number(year);
}
