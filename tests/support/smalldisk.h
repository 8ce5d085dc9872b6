#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

// A small file system of its own over `dir`, so a full disk and a read-only folder are real.
// Mounting needs root; `mounted` says whether it worked.
class SmallDisk {
public:
    SmallDisk(QString path, const char* size) : dir(std::move(path)) {
        QDir().mkpath(dir);
        mounted = run({"mount", "-t", "tmpfs", "-o", QStringLiteral("size=%1").arg(size), "tmpfs", dir});
    }
    ~SmallDisk() {
        if (mounted) run({"umount", "-l", dir});
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool readOnly() { return run({"mount", "-o", "remount,ro", dir}); }
    bool writable() { return run({"mount", "-o", "remount,rw", dir}); }
    bool resize(const char* size) { return run({"mount", "-o", QStringLiteral("remount,size=%1").arg(size), dir}); }

    QString dir;
    bool mounted = false;

private:
    static bool run(const QStringList& args) {
        QProcess p;
        p.start(args.front(), args.mid(1));
        p.waitForFinished();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
};
