#include "jobs/integration/unwritten.h"

#include "config/codepage.h"
#include "jobs/integration/statements.h"
#include "jobs/integration/systemrows.h"
#include "vcxler/connection.h"
#include "vcxler/serverquery.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {

// Only the end is cut: leading blanks stay, as they are part of the stored spelling kept for each
// group of rows.
QString withoutTrailingBlanks(QString s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    if (n < s.size()) s.truncate(n);
    return s;
}

// Appends the line and its CR LF; false when it holds a control character or one outside
// Windows-1254.
bool appendLine(QByteArray& body, const QString& text, bool* control) {
    const std::optional<QByteArray> bytes = toWindows1254Exact(text);
    if (!bytes) {
        *control = false;
        return false;
    }
    // Tested on the encoded bytes before anything is appended, so a refused line leaves the body
    // untouched. A tab inside a line counts as a control character too.
    for (const char c : *bytes)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            *control = true;
            return false;
        }
    body += *bytes;
    body += "\r\n";
    return true;
}

} // namespace

Result<std::vector<UnwrittenFile>> readUnwritten(QSqlDatabase db) {
    ServerQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(unwrittenStatement())) return statementFailed(q);
    std::vector<UnwrittenFile> files;
    QHash<std::pair<QString, QString>, qsizetype> index;
    qsizetype last = -1;
    while (q.next()) {
        const QVariant firmaValue = q.value(0), nameValue = q.value(1);
        QString firmaStored = withoutTrailingBlanks(firmaValue.toString());
        QString nameStored = withoutTrailingBlanks(nameValue.toString());
        const long long sno = q.value(3).toLongLong();
        // Rows of one file mostly come together: the last file is tried first.
        if (last < 0 || files[last].stored.back().firma != firmaStored ||
            files[last].stored.back().dosyaadi != nameStored) {
            std::pair<QString, QString> key{firmaStored.trimmed(), nameStored.trimmed()};
            auto it = index.constFind(key);
            if (it == index.constEnd()) {
                it = index.insert(key, qsizetype(files.size()));
                UnwrittenFile f;
                f.firma = std::move(key.first);
                f.dosyaadi = std::move(key.second);
                f.firstSno = sno;
                files.push_back(std::move(f));
            }
            last = *it;
            UnwrittenFile& f = files[last];
            auto s = std::find_if(f.stored.begin(), f.stored.end(), [&](const UnwrittenFile::Stored& x) {
                return x.firma == firmaStored && x.dosyaadi == nameStored;
            });
            if (s == f.stored.end())
                f.stored.push_back({std::move(firmaStored), std::move(nameStored), {}});
            else
                std::rotate(s, s + 1, f.stored.end()); // the one in use goes last
        }
        UnwrittenFile& f = files[last];
        f.nullName = f.nullName || firmaValue.isNull() || nameValue.isNull();
        f.stored.back().snos.push_back(sno);
        ++f.lines;
        if (!f.refused) {
            bool control = false;
            if (!appendLine(f.body, q.value(2).toString().trimmed(), &control)) {
                f.refused = UnwrittenFile::Refusal{sno, control};
                f.body = QByteArray();
            }
        }
    }
    if (q.lastError().isValid()) return statementFailed(q);

    // Companies in the order of their first rows; within one, the order files came in.
    QHash<QString, qsizetype> companyRank;
    for (const UnwrittenFile& f : files)
        companyRank.insert(f.firma, companyRank.value(f.firma, qsizetype(companyRank.size())));
    std::stable_sort(files.begin(), files.end(), [&](const UnwrittenFile& x, const UnwrittenFile& y) {
        return companyRank.value(x.firma) < companyRank.value(y.firma);
    });
    return files;
}
