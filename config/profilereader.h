#pragma once

#include "config/result.h"

#include <QString>
#include <expected>
#include <optional>
#include <vector>

// One line of an initialisation file as the Windows private-profile service sees it: a section
// header runs to the last ']' (a '[' line without one is no header), an entry is `key=value` with
// blanks around both dropped and one pair of enclosing quotes removed; ';' lines are comments.
// The reader and the writer both go by it, so that what one writes the other finds.
struct ProfileLine {
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    QString name;  // the section's name or the entry's key, lowercased
    QString value; // the entry's value
};
ProfileLine classifyProfileLine(const QString& line);

// Reads an initialisation file as the Windows private-profile service does: section and entry
// names without regard to case, values without surrounding blanks, the first of two equal entries
// wins, only the first of two equal sections counts, ';' comment lines, CRLF or LF. The bytes are
// read as profiletext.h says (UTF-16 and UTF-8 with or without a mark, else Windows-1254).
class ProfileReader {
public:
    // A missing file reads as empty; one that cannot be opened or decoded is refused with a text
    // naming it.
    static Result<ProfileReader> read(const QString& path);
    // As read, with an unusable file taken as empty.
    static ProfileReader load(const QString& path);
    // Empty when the bytes cannot be decoded.
    static ProfileReader parse(const QByteArray& bytes);
    static ProfileReader parseText(const QString& text);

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
