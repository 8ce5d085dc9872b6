/*
 * Takes offered file names and version texts apart by their separators, so that both sides yield a
 * plain build number that can be compared. Text without a usable number gives 0 rather than an
 * error.
 */
#include "jobs/renewal/names.h"

#include <QStringList>

namespace renewalnames {

QString cut(const QString& name) {
    return name.left(maxName);
}

static long long leadingNumber(const QString& s) {
    long long n = 0;
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        // Tested before multiplying, so at most 15 digits are taken and the rest of the text is
        // ignored.
        if (n > 99999999999999LL) // far beyond any build; stop before overflow
            break;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

long long buildNumber(const QString& fileName) {
    const QString stem = fileName.section(QLatin1Char('.'), 0, 0);
    // TERVAN_123_4.ex splits into TERVAN, 123 and 4, and gives 123.
    const QStringList words = stem.split(QLatin1Char('_'));
    return words.size() < 2 ? 0 : leadingNumber(words.at(1));
}

QString stagedName(const QString& fileName) {
    return fileName.section(QLatin1Char('_'), 0, 0) + QStringLiteral(".exe");
}

long long installedBuild(const ProgramVersion& v) {
    if (!v.productVersion.contains(QLatin1Char('.'))) return v.hasFixed ? v.fixedProduct[2] : 0;
    const QStringList parts = v.productVersion.split(QLatin1Char('.'));
    return parts.size() < 3 ? 0 : leadingNumber(parts.at(2).trimmed());
}

bool safeRemoteName(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1String(".."))) return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20 ||
            c.unicode() == 0x7F)
            return false;
    return true;
}

} // namespace renewalnames
