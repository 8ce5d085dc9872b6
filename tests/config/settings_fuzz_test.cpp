// Seeded fuzzing of the settings-file reader and the hex password: random bytes, NULs, byte-order
// marks, huge lines and duplicate keys never crash, hang or let the password into an error.
#include "config/codepage.h"
#include "config/credentials.h"
#include "config/profilereader.h"
#include "tests/support/station.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>
#include <random>

namespace {
// The secret every generated password entry carries, and its hex form.
const QByteArray secret = "Gizli;Parola\"{}=";

// Each draw comes from the one engine, so the seed and the order of calls fix the whole run. One
// call to below more or less changes all the inputs after it.
class Inputs {
public:
    explicit Inputs(unsigned seed) : rng(seed) {}

    // Gives 0 to n - 1; n must be at least 1, since 0 would ask for the empty range 0 to -1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    QByteArray bytes(int n) {
        QByteArray b(n, '\0');
        for (char& c : b)
            c = char(below(256));
        return b;
    }

    // Pieces an initialisation file is made of, and pieces that break it.
    QByteArray piece() {
        static const char* names[] = {"cs", "CS", "Cs ", " cs", "odbc", "ui", "[cs", "cs]", ""};
        static const char* keys[] = {"server", "USER", "password", " Password ", "user", "=", ";server", "[", ""};
        static const char* ends[] = {"\r\n", "\n", "\r", "", "\n\r", "\0"};
        const int e = below(6);
        // The last ending is a single NUL, which qstrlen would count as length 0, so its length is
        // given by hand.
        QByteArray end(ends[e], e == 5 ? 1 : int(qstrlen(ends[e])));
        switch (below(12)) {
        case 0:
            return "[" + QByteArray(names[below(9)]) + "]" + end;
        case 1:
            return QByteArray(keys[below(9)]) + "=" + bytes(below(40)) + end;
        case 2:
            return "password=" + secret.toHex() + (below(2) ? "" : "Z") + end;
        case 3:
            // The secret has 32 hex digits, and this keeps 0 to 31 of them: an odd count cannot be
            // decoded, an even one is only the beginning of the password.
            return "password=" + secret.toHex().left(below(int(secret.size() * 2))) + end;
        case 4:
            return QByteArray(below(20) == 0 ? 1000000 : 70000, char("x= \t;["[below(6)])) + end;
        case 5:
            return QByteArray("\xEF\xBB\xBF", 3);
        case 6:
            return QByteArray("\xFF\xFE", 2) + QByteArray("[\0c\0s\0]\0\n\0", 12);
        case 7:
            return QByteArray(below(50) + 1, '\0');
        case 8:
            return "server=" + QByteArray(below(3), '\0') + "host" + end;
        case 9:
            return bytes(below(200));
        case 10:
            return "user=" + QByteArray("\xDE\xD0\xFD\xF0\x81\x8D\x9D", 7) + end;
        default:
            return end;
        }
    }

    // One file in ten is raw bytes; the others are 0 to 29 pieces in free order, so a file may be
    // empty, repeat its keys or carry a byte-order mark in its middle.
    QByteArray file() {
        if (below(10) == 0) return bytes(below(4000));
        QByteArray f;
        for (int n = below(30); n > 0; --n)
            f += piece();
        return f;
    }

    QString hexText() {
        static const char digits[] = "0123456789abcdefABCDEFgG \t\0";
        QString s;
        // A drawn character is a hex digit 22 times in 27, so a string of thousands nearly surely
        // holds a wrong one; the short strings are those that can decode.
        for (int n = below(3) == 0 ? below(5000) : below(40); n > 0; --n)
            s += QChar(digits[below(int(sizeof digits) - 1)]);
        // 1 to 0xD7FF stays below the surrogates, so the added character is whole by itself.
        if (below(5) == 0) s += QChar(char16_t(below(0xD7FF) + 1));
        return s;
    }

private:
    std::mt19937 rng;
};
} // namespace

TEST(SettingsFuzz, ProfileReaderTakesAnything) {
    Inputs in(20260307);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 3000; ++i) {
        const QByteArray f = in.file();
        const ProfileReader r = ProfileReader::parse(f);
        for (const char* section : {"cs", "odbc", "ui", ""})
            for (const char* key : {"server", "user", "password", ""}) {
                const std::optional<QString> v = r.value(section, key);
                if (v) {
                    ASSERT_EQ(*v, v->trimmed()) << "values come without surrounding blanks";
                }
            }
        // Whatever follows, the first of two equal entries wins.
        const ProfileReader d = ProfileReader::parse("[fz]\r\nk=first\r\nK = second\r\n" + f);
        // Section and key match in either case, and the blanks around '=' do not count. The number
        // shown leads back to the input, as the seed is fixed.
        ASSERT_EQ(d.value("FZ", "k"), std::optional<QString>("first")) << i;
    }
    // Measured over all 3000 rounds together, which allows 20 ms for each on average.
    EXPECT_LT(t.elapsed(), 60000) << "no input takes long";
}

namespace {
// Qt's message handler is a plain function with no object to write to, so the messages gather
// here.
QStringList logged;
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    logged << text;
}
} // namespace

TEST(SettingsFuzz, CredentialsNeverShowThePassword) {
    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepMessage);
    Inputs in(7);
    TempDir dir;
    const QString path = dir.file("giris.ini");
    const QString shownSecret = fromWindows1254(secret);
    for (int i = 0; i < 1500; ++i) {
        {
            // The inner block closes the file, which writes out what QFile still buffers, before
            // the reader opens the same path.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(in.file());
        }
        const CredentialRead r = readCredentials(path);
        EXPECT_TRUE(r.fileExists);
        EXPECT_FALSE(r.error.contains(shownSecret)) << i;
        EXPECT_FALSE(r.error.contains(QString::fromLatin1(secret.toHex()), Qt::CaseInsensitive)) << i;
        // Eight hex digits are the password's first four characters, so an error quoting only its
        // beginning is caught too.
        EXPECT_FALSE(r.error.contains(QString::fromLatin1(secret.toHex().left(8)), Qt::CaseInsensitive)) << i;
        if (!r.error.isEmpty()) {
            // Beside an error the password may be missing or complete, but not cut short or
            // garbled.
            EXPECT_TRUE(r.credentials.pas.isEmpty() || r.credentials.pas == shownSecret) << i;
        }
    }
    qInstallMessageHandler(before);
    for (const QString& m : logged)
        EXPECT_FALSE(m.contains(shownSecret) || m.contains(QString::fromLatin1(secret.toHex()), Qt::CaseInsensitive))
            << "nothing the reader logs shows the password";
}

TEST(SettingsFuzz, HexPasswordDecodesOrRefuses) {
    Inputs in(11);
    for (int i = 0; i < 5000; ++i) {
        const QString hex = in.hexText();
        const std::optional<QString> pas = decodeHexPassword(hex);
        if (!pas) continue;
        EXPECT_EQ(hex.size() % 2, 0) << hex.toStdString();
        EXPECT_EQ(pas->size(), hex.size() / 2) << "one character per byte";
    }
    // Every byte value decodes to one character, and back for the bytes the code page defines.
    for (int b = 0; b < 256; ++b) {
        // Padded to two digits, as 10 gives "0A"; a single digit would be no whole byte.
        const QString hex = QString::asprintf("%02X", b);
        const std::optional<QString> pas = decodeHexPassword(hex);
        ASSERT_TRUE(pas) << b;
        ASSERT_EQ(pas->size(), 1) << b;
        // Bytes that decode to the replacement character have lost their value and cannot be
        // turned back; control characters are left out of the way back as well.
        if (pas->at(0) != QChar::ReplacementCharacter && b >= 0x20) {
            EXPECT_EQ(toWindows1254(*pas), QByteArray(1, char(b))) << b;
        }
    }
}
