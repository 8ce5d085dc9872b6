#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The main product writes its files in Windows-1254 (Turkish).
QString fromWindows1254(const QByteArray& bytes);
QByteArray toWindows1254(const QString& text);

// Nothing when the text holds a character that Windows-1254 cannot hold (never a silent "?").
std::optional<QByteArray> toWindows1254Exact(const QString& text);
