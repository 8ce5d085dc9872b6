// The settings-file reader against the system's own private-profile reader, on files the main
// product or a person may leave behind. Where the two differ, the reader is wrong.
#include "config/profilereader.h"
#include "tests/support/station.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <windows.h>

namespace {
// The answer both readers give for an entry that is not there. It begins with a control character
// that none of the values below holds, so a missing entry cannot pass for an empty one.
const QString absent = QStringLiteral("\x01yok");

// The system's answer. The file needs its full path, as Windows looks for a bare name in its own
// folder, and the buffer is far larger than the longest value tested (5000 characters), so nothing
// is cut off.
QString system(const QString& file, const QString& section, const QString& entry) {
    std::vector<wchar_t> buffer(70000);
    const std::wstring path = QDir::toNativeSeparators(file).toStdWString();
    GetPrivateProfileStringW(section.toStdWString().c_str(), entry.toStdWString().c_str(),
                             absent.toStdWString().c_str(), buffer.data(), DWORD(buffer.size()), path.c_str());
    return QString::fromWCharArray(buffer.data());
}

QString ours(const QString& file, const QString& section, const QString& entry) {
    return ProfileReader::load(file).value(section, entry).value_or(absent);
}

struct Case {
    const char* what;
    // Written to the file as they stand. The UTF-16 cases hold zero bytes, at which a plain
    // literal would end, so they give their length: in the LE case 16 characters of 2 bytes and
    // the mark make 34.
    QByteArray bytes;
    std::vector<std::pair<const char*, const char*>> asked; // section, entry (UTF-8)
};
} // namespace

TEST(ProfileReaderAgainstWindows, OddFilesReadAsTheSystemReadsThem) {
    const QByteArray longValue(5000, 'x');
    // The cases hold no expected values: what the system reads is the expectation. An entry asked
    // after an odd line, such as "after" behind the long one, tells whether reading goes on from
    // there.
    const std::vector<Case> cases = {
        {"case, blanks, quotes, inline ';', empty, indented, no '='",
         "; yorum\r\norphan=before any section\r\n[CS]\r\nServer = 127.0.0.1,1433  \r\nquoted=\"  spaced  "
         "\"\r\nsingle='x'\r\n"
         "inline=value ; not a comment\r\nnoequals\r\nempty=\r\n  indented = yes\r\nhalf=\"open\r\n",
         {{"cs", "server"},
          {"CS", "SERVER"},
          {"cs", "quoted"},
          {"cs", "single"},
          {"cs", "inline"},
          {"cs", "noequals"},
          {"cs", "empty"},
          {"cs", "indented"},
          {"cs", "half"},
          {"cs", "orphan"},
          {"", "orphan"},
          {"cs", "missing"}}},
        {"duplicate entries and a section repeated later",
         "[cs]\r\nuser=sa\r\nuser=second\r\n[other]\r\na=1\r\n[CS]\r\nuser=third\r\nlate=later\r\n",
         {{"cs", "user"}, {"cs", "late"}, {"other", "a"}}},
        {"a section header without its ']', blanks around the name",
         "[open\r\nk=v\r\n[  spaced  ]\r\ns=1\r\n[x]junk\r\nj=2\r\n",
         {{"open", "k"}, {"spaced", "s"}, {"x", "j"}}},
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF[cs]\r\nuser=\xC3\xA7"
         "a\xC4\x9F\r\n",
         {{"cs", "user"}}},
        {"UTF-16 LE with a byte-order mark (Notepad's Unicode)",
         QByteArray("\xFF\xFE[\0c\0s\0]\0\r\0\n\0u\0s\0e\0r\0=\0\xE7\0a\0\x1F\x01\r\0\n\0", 34),
         {{"cs", "user"}}},
        {"UTF-16 BE with a byte-order mark",
         QByteArray("\xFE\xFF\0[\0c\0s\0]\0\r\0\n\0u\0s\0e\0r\0=\0s\0a\0\r\0\n", 32),
         {{"cs", "user"}}},
        {"LF only, no newline at the end, blank lines",
         "\n\n[cs]\n\nuser = sa \n\nlast=no newline",
         {{"cs", "user"}, {"cs", "last"}}},
        {"a long line", "[cs]\r\nlong=" + longValue + "\r\nafter=1\r\n", {{"cs", "long"}, {"cs", "after"}}},
    };
    TempDir dir;
    int n = 0;
    for (const Case& c : cases) {
        const QString file = dir.file(QStringLiteral("t%1.ini").arg(n++));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        // Closed before the reading, as both readers open the file by its path and would miss
        // bytes still in QFile's buffer.
        f.close();
        for (const auto& [section, entry] : c.asked) {
            const QString s = QString::fromUtf8(section), e = QString::fromUtf8(entry);
            EXPECT_EQ(ours(file, s, e).toStdString(), system(file, s, e).toStdString())
                << c.what << ": [" << section << "] " << entry;
        }
    }
}

// The main product writes its files in Windows-1254; the system reads them in the ANSI code page,
// which is 1254 on a Turkish station only.
TEST(ProfileReaderAgainstWindows, TurkishCodePageOnATurkishStation) {
    if (GetACP() != 1254) GTEST_SKIP() << "ANSI code page " << GetACP() << ", not Turkish";
    TempDir dir;
    const QString file = dir.file(QStringLiteral("tr.ini"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A hex escape takes in every hex digit that follows, so the literal is broken before the
    // letter e: written as \xE7e it would be one escape, not ç and e.
    f.write("[t\xFCrk\xE7"
            "e]\r\n\xFEifre=de\xF0"
            "er \xDD\xFD\r\n");
    f.close();
    const QString s = QString::fromUtf8("türkçe"), e = QString::fromUtf8("şifre");
    EXPECT_EQ(ours(file, s, e).toStdString(), system(file, s, e).toStdString());
    // The comparison above would also hold if neither reader found the entry; the fixed text rules
    // that out.
    EXPECT_EQ(ours(file, s, e), QString::fromUtf8("değer İı"));
}
