#include "app/setservicecode.h"

#include "app/servicecodegate.h"
#include "config/installsettings.h"
#include "platform/owneronly.h"
#include "platform/paths.h"
#include "platform/servicecode.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <cstdio>

namespace {
// Short codes are guessed in a few tries at the button.
constexpr int minimumLength = 6;
} // namespace

int setServiceCode(const QString& root) {
    // Before the code is asked for: a mistyped root must not grow a folder tree of its own.
    if (!QFileInfo(root).isDir()) {
        std::fprintf(stderr, "Kök klasör yok: %s\n", qUtf8Printable(root));
        return 2;
    }
    const QString code = readServiceCode();
    if (code.isEmpty()) {
        std::fprintf(stderr, "Servis kodu boş olamaz.\n");
        return 2;
    }
    if (code.toUcs4().size() < minimumLength) {
        std::fprintf(stderr, "Servis kodu en az %d karakter olmalı; kaydedilmedi.\n", minimumLength);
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
    std::printf("Servis kodu kaydedildi: %s\n", qUtf8Printable(QDir::toNativeSeparators(file)));
    // The file holds the update server's password too: say so when the system did not keep it ours alone.
    if (!isOwnerOnly(file))
        std::fprintf(stderr, "Uyarı: %s yalnız sahibine açık değil; içindeki parolalar başkalarınca okunabilir.\n",
                     qUtf8Printable(QDir::toNativeSeparators(file)));
    return 0;
}
