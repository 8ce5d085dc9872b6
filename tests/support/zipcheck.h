#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// Reading archives back in tests, with libzip and with the independent unzip program.
struct ZipEntry {
    QString name;
    bool utf8Name = false; // the name carries the UTF-8 flag or is plain ASCII
    int method = -1;       // ZIP_CM_*
    quint64 size = 0;
    quint64 compressedSize = 0;
    QByteArray data; // empty unless asked for
};

std::optional<std::vector<ZipEntry>> readZip(const QString& path, bool withData = true);

// `unzip -t`: true when every entry tests good; the tool's output goes to *output.
bool unzipTest(const QString& path, QString* output = nullptr);

// `unzip -t`, Python's zipfile and `7z t` all test the archive good; otherwise *why names the
// first that did not, with its output.
bool toolsAccept(const QString& path, QString* why);

// Streams the one entry through libzip (which checks its CRC) and hands it over in pieces.
bool readEntry(const QString& path, const std::function<bool(const char*, qint64)>& piece);
