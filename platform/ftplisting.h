#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace ftp {

// One entry of a folder listing.
struct Entry {
    QString name;
    QString kind; // "N" plain file, "D" folder, "L" link, "?" other
};

// Entries of a listing text matching the mask ("*" and "?"; case ignored, as on Windows servers):
// a machine listing (MLSD) or a plain one in the Unix or the Windows form. Lines of neither form
// and the folder's own entries are passed over.
std::vector<Entry> parseListing(const QByteArray& text, bool machine, const QString& mask);

} // namespace ftp
