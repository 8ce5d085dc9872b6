#pragma once

#include <QString>
#include <memory>

// A top-level window of that title anywhere on the desktop, hidden ones included.
// False when there is no desktop to look at.
bool topLevelWindowExists(const QString& title);

// The named lock every running copy holds, so that a copy without a display still sees a
// resident one. The system holds the lock for the process and drops it when the process ends,
// however it ends; what the file holds (this copy's id, for people) plays no part, so an empty,
// broken or old file never blocks a start.
class InstanceLock {
public:
    explicit InstanceLock(const QString& lockFile);
    ~InstanceLock();
    // False when another live copy holds it.
    bool acquire();

private:
    struct Held;
    QString path;
    std::unique_ptr<Held> held;
};
