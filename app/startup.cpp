/*
 * Runs a chain of checks in which the first refusal shows its message and returns false, so later
 * steps can rely on the earlier ones. The assistant receives its system connection only at the
 * very end, after credentials have been read and put in its context.
 */
#include "app/startup.h"

#include "config/connectiontext.h"
#include "jobs/assistant.h"
#include "vcxler/connection.h"
#include "vcxler/failure.h"

#include <QFileInfo>

bool startAssistant(Assistant& a, const std::function<bool()>& otherCopyRunning) {
    a.context.creds = Credentials();
    if (otherCopyRunning()) {
        a.context.prompter.message(QStringLiteral("Tervan Ruradiz Programı şuan çalışmakta..!"),
                                   QStringLiteral("Dikkat.!"), Prompter::Icon::Exclamation);
        return false;
    }
    const QString settings = a.context.paths.settingsFile();
    if (!QFileInfo(settings).isFile()) {
        a.context.prompter.message(
            QStringLiteral("Bağlantı ayarlarını yapılmamış. Lütfen önce bağlantı ayarlarını yapınız."),
            QStringLiteral("KONTROL"), Prompter::Icon::Information);
        return false;
    }
    const CredentialRead read = readCredentials(settings);
    // Tested before the read error: if the server was read but the data file is absent, this
    // message wins even when the read also failed.
    if (read.serverRead && !QFileInfo(a.context.paths.systemDataFile()).isFile()) {
        a.context.prompter.message(QStringLiteral("Ruradiz programı sadece veritabanı sunucusunda çalışır !"),
                                   QStringLiteral("Dikkat !!!"), Prompter::Icon::Stop);
        return false;
    }
    if (!read.error.isEmpty()) {
        a.context.prompter.message(read.error, QStringLiteral("KONTROL"), Prompter::Icon::Exclamation);
        return false;
    }
    // Must precede the opening below, which is passed only a name and no credentials.
    a.context.creds = read.credentials;
    Result<std::unique_ptr<Connection>> connection =
        shownAttempt([&] { return a.context.openOdbc(QStringLiteral("tervansys")); });
    if (!connection) {
        a.context.prompter.message(connection.error().text, QStringLiteral("Hata Uyarısı"),
                                   Prompter::Icon::Exclamation);
        return false;
    }
    // Ownership moves to the tables here; every earlier return leaves aconn as it was.
    a.tables.aconn = std::move(*connection);
    return true;
}
