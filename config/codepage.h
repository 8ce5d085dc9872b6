#pragma once

#include <QByteArray>
#include <QString>

// The main product writes its files in Windows-1254 (Turkish).
QString fromWindows1254(const QByteArray& bytes);
QByteArray toWindows1254(const QString& text);
