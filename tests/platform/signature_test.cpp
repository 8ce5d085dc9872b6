/*
 * Signs a 200000-byte program under a name, checks that the file on disk verifies with the public
 * key, then walks a table of cases that each spoil one input (bytes, length, name, key, signature
 * or file) and must be refused. The files are written first, since the check reads from a path
 * while signing takes the bytes in memory.
 */
#include "platform/signature.h"
#include "tests/support/station.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST(Signature, CoversTheNameAndEveryByteUnderOneKey) {
    TempDir dir;
    const auto [pk, sk] = signature::newKeyPair();
    const auto [otherPk, otherSk] = signature::newKeyPair();
    // Larger than one read block, so the streamed check sees several.
    QByteArray program(200000, 'x');
    program[123456] = 'y';
    write(dir.file("TERVAN.exe"), program);
    // The signed name differs from the one on disk (TERVAN.exe): what counts is the name passed
    // in, not the path.
    const QByteArray sig = signature::sign(sk, QStringLiteral("TERVAN_124.ex"), program);
    ASSERT_EQ(sig.size(), signature::signatureBytes);

    const Result<> verified = signature::verifyFile(pk, QStringLiteral("TERVAN_124.ex"), dir.file("TERVAN.exe"), sig);
    EXPECT_TRUE(verified) << qPrintable(verified ? QString() : verified.error().text);

    QByteArray altered = program;
    // Index 199999 is the last byte, so a check that stopped short of the end would accept this
    // file.
    altered[199999] = 'z';
    write(dir.file("altered.exe"), altered);
    write(dir.file("longer.exe"), program + '\0');
    QByteArray badSig = sig;
    // Flipping the lowest bit changes the byte for certain and keeps the length.
    badSig[0] = char(badSig[0] ^ 1);
    struct Case {
        const char* what;
        QByteArray key;
        QString name;
        QString file;
        QByteArray sig;
    } cases[] = {
        {"altered byte", pk, "TERVAN_124.ex", dir.file("altered.exe"), sig},
        {"appended byte", pk, "TERVAN_124.ex", dir.file("longer.exe"), sig},
        {"other name", pk, "TERVANSYS_124.ex", dir.file("TERVAN.exe"), sig},
        {"name moved into the bytes", pk, "TERVAN_124.e", dir.file("TERVAN.exe"), sig},
        {"other key", otherPk, "TERVAN_124.ex", dir.file("TERVAN.exe"), sig},
        {"signed by other key", pk, "TERVAN_124.ex", dir.file("TERVAN.exe"),
         signature::sign(otherSk, QStringLiteral("TERVAN_124.ex"), program)},
        {"changed signature", pk, "TERVAN_124.ex", dir.file("TERVAN.exe"), badSig},
        {"short signature", pk, "TERVAN_124.ex", dir.file("TERVAN.exe"), sig.left(63)},
        {"no key", QByteArray(), "TERVAN_124.ex", dir.file("TERVAN.exe"), sig},
        {"missing file", pk, "TERVAN_124.ex", dir.file("yok.exe"), sig},
    };
    for (const Case& c : cases) {
        const Result<> verified = signature::verifyFile(c.key, c.name, c.file, c.sig);
        // A case that verifies must stop here, as the next line reads the error, which a success
        // does not hold.
        ASSERT_FALSE(verified) << c.what;
        EXPECT_FALSE(verified.error().text.isEmpty()) << c.what;
    }
}
