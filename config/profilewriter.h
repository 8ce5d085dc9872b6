#pragma once

#include <QByteArray>
#include <QString>

// Sets one entry of an initialisation file, keeping every other line as it was. The file is
// written whole through a temporary file and left readable and writable by its owner only,
// since it may hold secrets. `value` is written as given (ASCII keeps the file's code page).
bool writeProfileValue(const QString& path, const QString& section, const QString& entry, const QByteArray& value,
                       QString* error);
