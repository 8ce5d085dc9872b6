#include "app/servicecodegate.h"

#include "config/installsettings.h"
#include "platform/console.h"
#include "platform/paths.h"
#include "platform/quietconsole.h"
#include "platform/servicecode.h"

#include <cstdio>
#include <string>

QString readServiceCode() {
    std::string line;
    {
        const QuietConsole quiet;
        if (quiet.console()) writeErr(QStringLiteral("Servis kodu: "));
        for (int c; (c = std::fgetc(stdin)) != EOF && c != '\n';)
            if (c != '\r') line.push_back(char(c));
        if (quiet.console()) writeErr(QStringLiteral("\n"));
    }
    QString code = QString::fromUtf8(line.data(), qsizetype(line.size())).trimmed();
    std::fill(line.begin(), line.end(), '\0');
    return code;
}

int serviceCodeGate(const QString& job, const Paths& paths) {
    // Only the renewal fetches from the update server; the installation step installs signed files alone.
    if (job != QLatin1String("exyenile")) return 0;
    // A file that cannot be read may hold a code: the renewal stays locked.
    const Result<InstallSettings> install = InstallSettings::read(paths.installSettingsFile());
    if (!install) {
        writeErr(install.error().text + QStringLiteral("\nServis kodu okunamadı; yenileme yapılmadı.\n"));
        return 2;
    }
    const QString hash = install->serviceCodeHash;
    if (hash.isEmpty()) return 0;
    if (servicecode::matches(hash, readServiceCode())) return 0;
    writeErr(QStringLiteral("Servis kodu yanlış ya da girilmedi; yenileme yapılmadı.\n"));
    return 2;
}
