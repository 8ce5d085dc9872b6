#include "app/setservicecode.h"

#include "config/installsettings.h"
#include "platform/paths.h"
#include "platform/quietconsole.h"
#include "platform/servicecode.h"

#include <QString>
#include <cstdio>
#include <string>

namespace {
std::string readLine() {
    std::string line;
    {
        const QuietConsole quiet;
        if (quiet.console())
            std::fprintf(stderr, "Servis kodu: ");
        for (int c; (c = std::fgetc(stdin)) != EOF && c != '\n';)
            if (c != '\r') line.push_back(char(c));
        if (quiet.console())
            std::fprintf(stderr, "\n");
    }
    return line;
}
} // namespace

int setServiceCode(const QString& root) {
    std::string line = readLine();
    const QString code = QString::fromUtf8(line.data(), qsizetype(line.size())).trimmed();
    std::fill(line.begin(), line.end(), '\0');
    if (code.isEmpty()) {
        std::fprintf(stderr, "Servis kodu boş olamaz.\n");
        return 2;
    }
    const QString hash = servicecode::hash(code);
    QString error;
    const QString file = Paths(root).installSettingsFile();
    if (hash.isEmpty() || !InstallSettings::storeServiceCodeHash(file, hash, &error)) {
        std::fprintf(stderr, "Servis kodu kaydedilemedi: %s\n",
                     qUtf8Printable(hash.isEmpty() ? QStringLiteral("özet alınamadı") : error));
        return 1;
    }
    std::printf("Servis kodu kaydedildi: %s\n", qUtf8Printable(file));
    return 0;
}
