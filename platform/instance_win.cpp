#include "platform/instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <windows.h>

bool topLevelWindowExists(const QString& title) {
    return FindWindowW(nullptr, reinterpret_cast<const wchar_t*>(title.utf16())) != nullptr;
}

// The file opened without sharing: the system closes the handle when the process ends,
// however it ends, so a killed copy leaves no lock.
struct InstanceLock::Held {
    HANDLE file = INVALID_HANDLE_VALUE;
    ~Held() {
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
};

InstanceLock::InstanceLock(const QString& lockFile) : path(lockFile) {
    QDir().mkpath(QFileInfo(lockFile).absolutePath());
}

// The handle is left for the system to close when the process has ended: the setup program waits
// on this file before it writes the program's files, and the DLLs are in use until then.
InstanceLock::~InstanceLock() {
    (void)held.release();
}

bool InstanceLock::acquire() {
    if (held) return true;
    const QString native = QDir::toNativeSeparators(path);
    auto h = std::make_unique<Held>();
    h->file = CreateFileW(reinterpret_cast<LPCWSTR>(native.utf16()), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h->file == INVALID_HANDLE_VALUE) return false;
    // For people looking: which process holds it.
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + "\r\n";
    DWORD written = 0;
    SetFilePointer(h->file, 0, nullptr, FILE_BEGIN);
    SetEndOfFile(h->file);
    WriteFile(h->file, pid.constData(), DWORD(pid.size()), &written, nullptr);
    held = std::move(h);
    return true;
}
