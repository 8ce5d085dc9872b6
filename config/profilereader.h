#pragma once

#include <QString>
#include <optional>

// Reads an initialisation file as the Windows private-profile service does: section and entry
// names without regard to case, values without surrounding blanks, the first of two equal entries
// wins, only the first of two equal sections counts, ';' comment lines, CRLF or LF. Bytes are Windows-1254 unless the
// file starts with a UTF-8 BOM.
class ProfileReader {
public:
    static ProfileReader load(const QString& path);
    static ProfileReader parse(const QByteArray& bytes);

    // Empty when the section or the entry is not there.
    std::optional<QString> value(const QString& section, const QString& entry) const;

private:
    struct Entry {
        QString section;
        QString key;
        QString value;
    };
    std::vector<Entry> entries;
};
