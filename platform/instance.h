#pragma once

#include <QString>
#include <memory>

class QLockFile;

// A top-level window of that title anywhere on the desktop, hidden ones included.
// False when there is no desktop to look at.
bool topLevelWindowExists(const QString& title);

// The named lock every running copy holds, so that a copy without a display still sees a
// resident one. A lock left by a killed process is taken over.
class InstanceLock {
public:
    explicit InstanceLock(const QString& lockFile);
    ~InstanceLock();
    // False when another live copy holds it.
    bool acquire();

private:
    std::unique_ptr<QLockFile> lock;
};
