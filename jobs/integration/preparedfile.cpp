/*
 * Writes an integration file and its copy under temporary names on a worker thread and reports the
 * result of each separately.
 */
#include "jobs/integration/preparedfile.h"

#include "jobs/integration/names.h"
#include "platform/durable.h"

#include <QFile>

namespace {

// The header line and the lines, flushed and forced to the disk; a short write (a full disk) is
// no file.
Result<> writeWhole(const QString& path, const QByteArray& body) {
    static const QByteArray header = QByteArray(integrationHeader) + "\r\n";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return failed(f.errorString(), Failure::Then::GoOn);
    // The flush belongs to the test: buffered bytes may meet a full disk only there. The partial
    // file is removed.
    if (f.write(header) != header.size() || f.write(body) != body.size() || !f.flush()) {
        const QString why = f.errorString();
        f.close();
        QFile::remove(path);
        return failed(why, Failure::Then::EndRun);
    }
    f.close();
    syncFile(path);
    return {};
}

} // namespace

void PreparedFile::discard() const {
    QFile::remove(mainTemp);
    QFile::remove(copyTemp);
}

Future<PreparedFile> prepareFile(const QString& mainTemp, const QString& copyTemp, const QByteArray* body) {
    return Executor::run(QStringLiteral("integration file"), [mainTemp, copyTemp, body](const StopToken&) {
        PreparedFile p;
        p.mainTemp = mainTemp;
        p.copyTemp = copyTemp;
        p.main = writeWhole(mainTemp, *body);
        // The copy is tried only after the main file succeeded; otherwise `copy` keeps its default
        // success value, so test `main` first.
        if (p.main) p.copy = writeWhole(copyTemp, *body);
        return p;
    });
}
