#include "app/setservicecode.h"

#include "app/servicecodegate.h"
#include "config/installsettings.h"
#include "platform/console.h"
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
        writeErr(QStringLiteral("Kök klasör yok: %1\n").arg(QDir::toNativeSeparators(root)));
        return 2;
    }
    const QString code = readServiceCode();
    if (code.isEmpty()) {
        writeErr(QStringLiteral("Servis kodu boş olamaz.\n"));
        return 2;
    }
    if (code.toUcs4().size() < minimumLength) {
        writeErr(QStringLiteral("Servis kodu en az %1 karakter olmalı; kaydedilmedi.\n").arg(minimumLength));
        return 2;
    }
    const QString hash = servicecode::hash(code);
    const QString file = Paths(root).installSettingsFile();
    const Result<> stored = hash.isEmpty() ? failed(QStringLiteral("özet alınamadı"))
                                           : InstallSettings::storeServiceCodeHash(file, hash, makeOwnerOnly);
    if (!stored) {
        writeErr(QStringLiteral("Servis kodu kaydedilemedi: %1\n").arg(stored.error().text));
        return 1;
    }
    writeOut(QStringLiteral("Servis kodu kaydedildi: %1\n").arg(QDir::toNativeSeparators(file)));
    // The file holds the update server's password too: say so when the system did not keep it ours alone.
    if (!isOwnerOnly(file))
        writeErr(QStringLiteral("Uyarı: %1 yalnız sahibine açık değil; içindeki parolalar başkalarınca okunabilir.\n")
                     .arg(QDir::toNativeSeparators(file)));
    return 0;
}
