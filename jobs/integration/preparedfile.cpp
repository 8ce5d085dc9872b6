#include "jobs/integration/preparedfile.h"

#include "jobs/integration/names.h"
#include "platform/durable.h"

#include <QFile>

namespace {

// The header line and the lines, flushed and forced to the disk; a short write (a full disk) is
// no file.
PreparedFile::Outcome writeWhole(const QString& path, const QByteArray& body, QString* why) {
    static const QByteArray header = QByteArray(integrationHeader) + "\r\n";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return PreparedFile::Outcome::NotCreated;
    if (f.write(header) != header.size() || f.write(body) != body.size() || !f.flush()) {
        *why = f.errorString();
        f.close();
        QFile::remove(path);
        return PreparedFile::Outcome::ShortWrite;
    }
    f.close();
    syncFile(path);
    return PreparedFile::Outcome::Ok;
}

} // namespace

void PreparedFile::discard() const {
    QFile::remove(mainTemp);
    QFile::remove(copyTemp);
}

std::future<PreparedFile> prepareFile(const QString& mainTemp, const QString& copyTemp, const QByteArray* body) {
    return std::async(std::launch::async, [mainTemp, copyTemp, body] {
        PreparedFile p;
        p.mainTemp = mainTemp;
        p.copyTemp = copyTemp;
        p.main = writeWhole(mainTemp, *body, &p.why);
        if (p.main == PreparedFile::Outcome::Ok) p.copy = writeWhole(copyTemp, *body, &p.why);
        return p;
    });
}
