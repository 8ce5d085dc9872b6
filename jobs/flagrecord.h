#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

class Paths;

// A durable note under the installation folder that this process changed a flag of the settings
// row and must set it back: written whole before the change, removed after the setting-back, so
// that a crash, a kill or a lost server never leaves the flag changed for good.

// Writes the record `key` with `data` and this process's id; false when it could not be written.
bool writeFlagRecord(const Paths& paths, const QString& key, const QJsonObject& data);
void removeFlagRecord(const Paths& paths, const QString& key);
// The record `key` when the process that wrote it no longer runs (or it names none); an
// unreadable record counts as stale with empty data.
std::optional<QJsonObject> staleFlagRecord(const Paths& paths, const QString& key);

// The record `key` as written (its "pid" included), whoever wrote it; an unreadable record gives
// empty data.
std::optional<QJsonObject> readFlagRecord(const Paths& paths, const QString& key);

// Keys of the records present whose key starts with `prefix`.
QStringList flagRecordKeys(const Paths& paths, const QString& prefix);
