#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

// A folder nothing can be created in or removed from while the object lives, for root too
// (chmod alone does not stop root; the immutable attribute does on ext4).
class ReadOnlyDir {
public:
    explicit ReadOnlyDir(QString path) : dir(std::move(path)) {
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dir});
    }
    ~ReadOnlyDir() {
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), dir});
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ReadOnlyDir(const ReadOnlyDir&) = delete;
    ReadOnlyDir& operator=(const ReadOnlyDir&) = delete;

private:
    QString dir;
};
