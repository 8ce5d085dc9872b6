/*
 * Follows the stored login from bytes to credentials: ProfileReader finds the entries and decodes
 * their text, decodeHexPassword turns the password's hex digits into characters, and
 * readCredentials joins the two for one file. The tests go in that order and end with the code
 * page conversion the others rest on. An absent entry, an empty one and a malformed one are kept
 * apart throughout.
 */
#include "config/codepage.h"
#include "config/credentials.h"
#include "config/profilereader.h"
#include "tests/support/station.h"

#include <QFile>
#include <gtest/gtest.h>

// Section and key names match in any case, the first of two equal keys wins, and blanks around a
// value are dropped unless quotes enclose them.
TEST(ProfileReader, ReadsAsTheWindowsReaderDoes) {
    const QByteArray file = "; written by the product\r\n"
                            "[other]\r\nserver=wrong\r\n"
                            "[CS]\r\n"
                            "  Server =  HOST\\SQL2008  \r\n"
                            "server=second\r\n"
                            ";user=commented\n"
                            "USER=sa\n"
                            "quoted=\"  padded  \"\n"
                            "empty=\n"
                            "noequals\n";
    const ProfileReader r = ProfileReader::parse(file);
    EXPECT_EQ(r.value("cs", "server"), QString("HOST\\SQL2008"));
    EXPECT_EQ(r.value("Cs", "User"), QString("sa"));
    EXPECT_EQ(r.value("cs", "quoted"), QString("  padded  "));
    EXPECT_EQ(r.value("cs", "empty"), QString(""));
    // An entry that is not there gives no value, while "empty=" gives an empty one.
    EXPECT_FALSE(r.value("cs", "password").has_value());
    EXPECT_FALSE(r.value("missing", "server").has_value());
}

// The literal is cut after \xDE and \xFD because a hex escape would otherwise swallow the letters
// "e" and "da" that follow.
TEST(ProfileReader, DecodesWindows1254UnlessUtf8Bom) {
    // "Şeker Ğıda" in Windows-1254, then the same as UTF-8 with a byte-order mark.
    EXPECT_EQ(ProfileReader::parse("[cs]\nuser=\xDE"
                                   "eker \xD0\xFD"
                                   "da\n")
                  .value("cs", "user"),
              QString::fromUtf8("Şeker Ğıda"));
    EXPECT_EQ(ProfileReader::parse("\xEF\xBB\xBF[cs]\nuser=" + QString::fromUtf8("Şeker Ğıda").toUtf8() + "\n")
                  .value("cs", "user"),
              QString::fromUtf8("Şeker Ğıda"));
}

TEST(HexPassword, DecodesTwoDigitsPerByte) {
    struct Case {
        const char* hex;
        std::optional<QString> expected;
    } cases[] = {
        {"", QString("")},
        {"616263", QString("abc")},
        {"3B227B7D", QString(";\"{}")},
        {"2061", QString(" a")},
        {"dEaD", QString::fromUtf8("Ş\u00AD")},
        {"DD", QString::fromUtf8("İ")},
        {"FD", QString::fromUtf8("ı")},
        {"616", std::nullopt},
        {"6G", std::nullopt},
        {"61 62", std::nullopt},
    };
    // 3B227B7D is read in pairs: 3B is ;, 22 is ", 7B is { and 7D is }. An odd count, a letter
    // past F or a blank refuses the whole text.
    for (const auto& c : cases)
        EXPECT_EQ(decodeHexPassword(QString::fromLatin1(c.hex)), c.expected) << c.hex;
}

TEST(Credentials, ReadFromSection) {
    TempDir dir;
    const QString path = dir.file("giris.ini");
    // Truncates, so each step below sees only the entries it wrote itself.
    auto write = [&](const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };

    EXPECT_FALSE(readCredentials(path).fileExists);

    write("[cs]\r\nserver= srv1 \r\nuser= sa \r\npassword= 3B7D \r\n");
    CredentialRead r = readCredentials(path);
    EXPECT_TRUE(r.fileExists && r.serverRead && r.error.isEmpty());
    EXPECT_EQ(r.credentials.srv, "srv1");
    EXPECT_EQ(r.credentials.us, "sa");
    EXPECT_EQ(r.credentials.pas, ";}");

    write("[cs]\r\nuser=sa\r\n");
    r = readCredentials(path);
    // A missing server or password is no error here; the caller learns of the server through
    // serverRead.
    EXPECT_FALSE(r.serverRead);
    EXPECT_TRUE(r.credentials.pas.isEmpty() && r.error.isEmpty());

    // Five digits are half a byte short. The error names the entry but must not repeat its value.
    write("[cs]\r\nserver=s\r\npassword=41424\r\n");
    r = readCredentials(path);
    EXPECT_TRUE(r.credentials.pas.isEmpty());
    EXPECT_TRUE(r.error.contains("password"));
    EXPECT_FALSE(r.error.contains("41424"));
}

TEST(Codepage, RoundTripsTurkishLetters) {
    const QString text = QString::fromUtf8("çÇğĞıİöÖşŞüÜ€");
    EXPECT_EQ(fromWindows1254(toWindows1254(text)), text);
}
