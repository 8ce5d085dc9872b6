#include "config/codepage.h"
#include "config/installsettings.h"
#include "config/profilereader.h"
#include "config/profiletext.h"
#include "config/profilewriter.h"
#include "platform/owneronly.h"
#include "tests/support/filebytes.h"
#include "tests/support/resulttext.h"
#include "tests/support/station.h"

#include <gtest/gtest.h>

// The rules the system's own reader follows (checked against it by the Windows build's tests).
TEST(ProfileReader, SectionsAsTheSystemReadsThem) {
    const ProfileReader r = ProfileReader::parse("orphan=1\r\n[cs]\r\nuser=sa\r\nuser=ikinci\r\n[diger]\r\na=1\r\n"
                                                 "[open\r\nk=v\r\n[CS]\r\nuser=uc\r\nlate=2\r\n[x]junk]\r\nj=3\r\n");
    const struct {
        const char* section;
        const char* entry;
        std::optional<QString> value;
    } cases[] = {
        {"", "orphan", QStringLiteral("1")},  // before any section: the section ""
        {"cs", "user", QStringLiteral("sa")}, // the first of equal entries
        {"cs", "late", std::nullopt},         // a section repeated later counts no more
        {"open", "k", std::nullopt},          // '[' without ']' is no header...
        {"diger", "k", QStringLiteral("v")},  // ...so the line stays in the section before
        {"x]junk", "j", QStringLiteral("3")}, // the name runs to the last ']'
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.value(c.section, c.entry), c.value) << c.section << "/" << c.entry;
}

namespace {
// One settings file as Notepad saves it in each of its encodings.
const QString notepadText =
    QString::fromUtf8("[update]\r\nhost=güncelleme\r\nport=2121\r\n[renewal]\r\nservice_code_hash=eski\r\n");

QByteArray savedAs(const char* encoding) {
    const QByteArray e(encoding);
    if (e == "utf16le")
        return QByteArray("\xFF\xFE", 2) +
               QByteArray(reinterpret_cast<const char*>(notepadText.utf16()), notepadText.size() * 2);
    if (e == "utf16be") {
        QByteArray out("\xFE\xFF", 2);
        for (const QChar ch : notepadText)
            out += char(ch.unicode() >> 8), out += char(ch.unicode() & 0xFF);
        return out;
    }
    if (e == "utf16le-nomark") return savedAs("utf16le").mid(2);
    if (e == "utf8bom") return "\xEF\xBB\xBF" + notepadText.toUtf8();
    if (e == "utf8") return notepadText.toUtf8();
    return toWindows1254(notepadText);
}
const char* const encodings[] = {"utf16le", "utf16be", "utf16le-nomark", "utf8bom", "utf8", "cp1254"};
} // namespace

TEST(ProfileReader, EveryEncodingNotepadSavesReadsTheSame) {
    TempDir dir;
    for (const char* e : encodings) {
        SCOPED_TRACE(e);
        const QString path = dir.file(QStringLiteral("%1.ini").arg(QLatin1String(e)));
        writeFile(path, savedAs(e));
        const auto r = ProfileReader::read(path);
        ASSERT_TRUE(r.has_value()) << qPrintable(whyNot(r));
        EXPECT_EQ(r->value("update", "host"), QString::fromUtf8("güncelleme"));
        EXPECT_EQ(r->value("update", "port"), QStringLiteral("2121"));
        EXPECT_EQ(r->value("renewal", "service_code_hash"), QStringLiteral("eski"));
    }
    EXPECT_TRUE(ProfileReader::read(dir.file("yok.ini")).has_value()) << "a missing file is an empty one";
}

TEST(ProfileReader, AFileNoEncodingReadsIsRefusedByName) {
    TempDir dir;
    const QByteArray cases[] = {
        QByteArray("\xFF\xFE[\0u\0p", 7),                    // UTF-16 cut in the middle of a character
        QByteArray("\xEF\xBB\xBF[cs]\r\nuser=\xC3\x28\r\n"), // a UTF-8 mark over broken UTF-8
    };
    for (const QByteArray& bytes : cases) {
        const QString path = dir.file("ruradiz.ini");
        writeFile(path, bytes);
        const auto r = ProfileReader::read(path);
        ASSERT_FALSE(r.has_value()) << bytes.toHex().constData();
        EXPECT_TRUE(r.error().text.contains(QStringLiteral("ruradiz.ini"))) << qPrintable(r.error().text);
        EXPECT_FALSE(InstallSettings::read(path).has_value());
    }
}

// What the writer stores the reader finds, in the file's own encoding, every other line kept.
TEST(ProfileWriter, WritesInTheFilesOwnEncodingAndReadsItBack) {
    TempDir dir;
    for (const char* e : encodings) {
        SCOPED_TRACE(e);
        const QString path = dir.file(QStringLiteral("%1.ini").arg(QLatin1String(e)));
        const QByteArray before = savedAs(e);
        writeFile(path, before);
        const Result<> hash = writeProfileValue(path, "renewal", "service_code_hash", "yeni", makeOwnerOnly);
        ASSERT_TRUE(hash) << qPrintable(whyNot(hash));
        const Result<> to = writeProfileValue(path, "mail", "to", "a@b", makeOwnerOnly);
        ASSERT_TRUE(to) << qPrintable(whyNot(to));
        const QByteArray after = readFile(path);
        EXPECT_EQ(after.left(2), before.left(2)) << "the mark and the encoding stay";
        const auto r = ProfileReader::read(path);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->value("renewal", "service_code_hash"), QStringLiteral("yeni"));
        EXPECT_EQ(r->value("mail", "to"), QStringLiteral("a@b"));
        EXPECT_EQ(r->value("update", "host"), QString::fromUtf8("güncelleme"));
        const QString text = decodeProfileText(after)->text;
        EXPECT_EQ(text.count(QStringLiteral("[renewal]")), 1) << qPrintable(text);
        EXPECT_FALSE(text.contains(QStringLiteral("eski")));
    }
}

TEST(ProfileWriter, RefusesAFileItCannotReadAndLeavesItAsItWas) {
    TempDir dir;
    const QString path = dir.file("ruradiz.ini");
    const QByteArray broken("\xFF\xFE[\0u\0p", 7);
    writeFile(path, broken);
    const Result<> written = writeProfileValue(path, "renewal", "service_code_hash", "yeni", makeOwnerOnly);
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.error().text.isEmpty());
    EXPECT_EQ(readFile(path), broken);
}

// A value the reader would not give back as written is no success.
TEST(ProfileWriter, AValueTheReaderWouldChangeIsRefused) {
    TempDir dir;
    const QString path = dir.file("ruradiz.ini");
    const Result<> written = writeProfileValue(path, "renewal", "service_code_hash", "\"quoted\"", makeOwnerOnly);
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.error().text.isEmpty());
}

// Without a way to protect the file the secret is not written, and the file stays as it was.
TEST(ProfileWriter, WithoutOwnerOnlyNothingIsWritten) {
    TempDir dir;
    const QString path = dir.file("ruradiz.ini");
    writeFile(path, "[renewal]\r\nservice_code_hash=eski\r\n");
    const Result<> refused = writeProfileValue(path, "renewal", "service_code_hash", "yeni", OwnerOnly());
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.error().text.isEmpty());
    EXPECT_EQ(readFile(path), QByteArray("[renewal]\r\nservice_code_hash=eski\r\n"));
    // A protection that fails stops the write as well.
    const Result<> failing = writeProfileValue(path, "renewal", "service_code_hash", "yeni",
                                               [](QFileDevice&) -> Result<> { return failed("izin yok"); });
    ASSERT_FALSE(failing);
    EXPECT_EQ(failing.error().text, QStringLiteral("izin yok"));
    EXPECT_EQ(readFile(path), QByteArray("[renewal]\r\nservice_code_hash=eski\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ruradiz.ini"});
}
