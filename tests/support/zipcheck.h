#pragma once

#include <QByteArray>
#include <QString>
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
