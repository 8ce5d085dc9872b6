#pragma once

#include "config/result.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QFileDevice;

// Makes an open, still empty file readable and writable by its owner alone; the caller hands in
// the system's way of doing so (platform/owneronly.h), which the settings layer cannot reach.
using OwnerOnly = std::function<Result<>(QFileDevice& file)>;

// Sets one entry of an initialisation file, keeping every other line as it was. The file is
// written whole through a temporary file made `ownerOnly` before anything is written, since it
// may hold secrets. `value` is written as given (ASCII keeps the file's code page).
Result<> writeProfileValue(const QString& path, const QString& section, const QString& entry, const QByteArray& value,
                           const OwnerOnly& ownerOnly);
