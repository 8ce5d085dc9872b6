#pragma once

#include <QSet>
#include <QString>
#include <functional>

// Runs `work` unless the job `name` is already running in an outer frame of this thread (a nested
// event loop of a message box or notice); `running` holds the thread's running jobs. True when it ran.
bool runGuarded(QSet<QString>& running, const QString& name, const std::function<void()>& work);
