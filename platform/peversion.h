#pragma once

#include "config/result.h"

#include <QString>
#include <array>
#include <optional>

// What a Windows program's version resource (VS_VERSIONINFO) says about it.
struct ProgramVersion {
    QString productName;    // "ProductName" of the first string table, as written
    QString productVersion; // "ProductVersion" of the first string table, as written
    // The fixed product version numbers (major, minor, build, private); all 0 when absent.
    std::array<quint16, 4> fixedProduct{};
    bool hasFixed = false;
};

// Reads the version resource of a PE program (PE32 or PE32+). Never trusts the file's offsets.
// A Failure says why there is none.
Result<ProgramVersion> readVersionResource(const QString& path);
Result<ProgramVersion> parseVersionResource(const QByteArray& image);
