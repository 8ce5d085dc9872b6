/*
 * Checks the zip() step against a prompter that records what it shows, with either the real
 * ZipArchiver on files in a temporary folder or a stub that notes its calls. Each test looks at
 * both sides of a run: the result with the messages shown, and what the folder holds afterwards. A
 * success is silent and leaves the archive beside the file, a failure shows one message made of a
 * fixed text and the archiver's error, and a missing archiver gives a short notice. For the full
 * disk, the process's own file size limit is lowered for the length of one call.
 */
#include "jobs/assistant.h"
#include "jobs/backup/zip.h"
#include "platform/archiver.h"
#include "platform/prompter.h"
#include "tests/support/zipcheck.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

// Ends with a line break, so the archiver's error, appended directly after it, starts on a line of
// its own.
const QString failureText = QStringLiteral("Yedekleme işlemi yapılamadı.!\r\n");

// The ASSERT macros return from this helper alone: a failed write marks the test as failed, but
// the caller still runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty, the same as an empty file, so compare the result
// with bytes known not to be empty.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The same row count gives the same bytes, so a test can call this again for its expected value
// instead of keeping a copy. Row 30, for example, ends in 110.125, because 30 * 37 = 1110 and 1110
// % 1000 = 110.
QByteArray backupLike(int rows) {
    QByteArray b;
    for (int i = 0; i < rows; ++i)
        b += "INSERT INTO satis VALUES (" + QByteArray::number(i) + ", 'Kurşunsuz 95', " +
             QByteArray::number(i * 37 % 1000) + ".125);\n";
    return b;
}

// The size must be a multiple of 4: the buffer starts uninitialized and is filled in whole 32-bit
// words, so 4096 bytes take 1024 words and a remainder would stay unset. The fixed seed repeats
// the same bytes on each run.
QByteArray randomBytes(qsizetype n) {
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator gen(42);
    gen.fillRange(reinterpret_cast<quint32*>(b.data()), n / 4);
    return b;
}

// Hidden entries are listed too, so a leftover temporary file shows up even if its name starts
// with a dot. Sorting by name lets the result be compared with a fixed list.
QStringList entriesOf(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Stands in for the real archiver without touching the disk, so tests can use paths that do not
// exist and choose the outcome through the public fields.
class StubArchiver : public Archiver {
public:
    bool present = true;
    bool succeed = true;
    QString error;
    QStringList calls; // "base|file"

    bool installed() const override { return present; }
    Result<> addFile(const QString& archiveBase, const QString& filePath) override {
        // Recorded before the outcome is chosen, so failing calls are seen as well.
        calls << archiveBase + QLatin1Char('|') + filePath;
        if (!succeed) return failed(error);
        return {};
    }
};

// Limits the size of files this process may write, as a full disk would; restored on scope exit.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        // Must come before the limit is lowered: by default SIGXFSZ ends the process, while with
        // the signal ignored the oversized write just fails with an error the archiver can report.
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = saved;
        // Lowering the soft limit alone leaves the hard limit as it was, so the destructor may
        // raise the soft one again without special rights.
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        // The limit goes back first and the signal handler second, so the low limit is never in
        // force with the default handler.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }

private:
    rlimit saved{};
    void (*oldHandler)(int) = nullptr;
};

// Both names are UTF-8 and relative to the test's temporary folder.
struct NameCase {
    const char* file;
    const char* archive;
};

class ZipNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ZipNames, ArchiveBesideTheFileHoldsExactlyThatFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QString::fromUtf8(GetParam().file));
    // Rows that compress well followed by bytes that do not, so one file takes the compressor
    // through both kinds of data.
    const QByteArray bytes = backupLike(5000) + randomBytes(4096);
    writeFile(file, bytes);

    RecordingPrompter prompter;
    ZipArchiver archiver;
    EXPECT_TRUE(zip(prompter, archiver, file));
    EXPECT_TRUE(prompter.shown.empty()) << qPrintable(prompter.texts().join(QLatin1Char('\n')));

    const QString archive = dir.filePath(QString::fromUtf8(GetParam().archive));
    QStringList expected{QFileInfo(file).fileName(), QFileInfo(archive).fileName()};
    // Sorted because entriesOf returns names in order, and which of the two comes first depends on
    // their extensions.
    expected.sort();
    EXPECT_EQ(entriesOf(dir.path()), expected);
    EXPECT_EQ(readFile(file), bytes) << "the file stays as it was";

    const auto entries = readZip(archive);
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->at(0).name, QFileInfo(file).fileName());
    EXPECT_TRUE(entries->at(0).utf8Name);
    EXPECT_EQ(entries->at(0).data, bytes);
    QString out;
    EXPECT_TRUE(unzipTest(archive, &out)) << qPrintable(out);
}

// Besides plain names these cover Turkish letters, quotes and substitutions that a shell would act
// on, a leading dash with a wildcard, and an inner dot. For two.dots.bak only the last four
// characters give way to .zip, so the first dot stays.
INSTANTIATE_TEST_SUITE_P(
    Names, ZipNames,
    ::testing::Values(NameCase{"ABC_2026_2026_3_7.bak", "ABC_2026_2026_3_7.zip"},
                      NameCase{"entegre.csv", "entegre.zip"},
                      NameCase{"Şirket Ğüzel İçöz_2026_2026_3_7.bak", "Şirket Ğüzel İçöz_2026_2026_3_7.zip"},
                      NameCase{"it's \"quoted\"; rm -rf x $(id) `id`.bak", "it's \"quoted\"; rm -rf x $(id) `id`.zip"},
                      NameCase{"-x *.bak", "-x *.zip"}, NameCase{"two.dots.bak", "two.dots.zip"}));

TEST(Zip, ReplacesAnExistingArchive) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ABC_2026_2026_3_7.bak"));
    const QString archive = dir.filePath(QStringLiteral("ABC_2026_2026_3_7.zip"));
    // Not a readable zip, so the first run has to replace it rather than open it and add to it.
    writeFile(archive, "not an archive at all");
    writeFile(file, backupLike(100));

    RecordingPrompter prompter;
    ZipArchiver archiver;
    ASSERT_TRUE(zip(prompter, archiver, file));
    writeFile(file, backupLike(300)); // a second run on the same day
    ASSERT_TRUE(zip(prompter, archiver, file));

    const auto entries = readZip(archive);
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 1u);
    // The 300 rows of the second run, in a single entry, show that the archive was written anew
    // and not extended.
    EXPECT_EQ(entries->at(0).data, backupLike(300));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(entriesOf(dir.path()).size(), 2);
}

TEST(Zip, DiskFullLeavesTheOldArchiveWholeAndSaysWhy) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ABC_2026_2026_3_7.bak"));
    const QString archive = dir.filePath(QStringLiteral("ABC_2026_2026_3_7.zip"));
    writeFile(file, backupLike(100));
    RecordingPrompter prompter;
    ZipArchiver archiver;
    ASSERT_TRUE(zip(prompter, archiver, file));
    const QByteArray oldArchive = readFile(archive);

    // 3 MiB that stay about 3 MiB when deflated, so the archive is bound to pass the 1 MiB limit
    // set below.
    const QByteArray big = randomBytes(3 << 20); // does not compress
    // Written before the limit is set, or this write would itself fail.
    writeFile(file, big);
    Result<> zipped;
    {
        // Lives for this block alone, so the limit is lifted before the checks; the result is
        // declared outside to outlast it.
        FileSizeLimit limit(1 << 20);
        zipped = zip(prompter, archiver, file);
    }
    ASSERT_FALSE(zipped);
    EXPECT_EQ(readFile(archive), oldArchive) << "the old archive is neither cut nor removed";
    EXPECT_EQ(entriesOf(dir.path()),
              (QStringList{QStringLiteral("ABC_2026_2026_3_7.bak"), QStringLiteral("ABC_2026_2026_3_7.zip")}))
        << "no temporary file left behind";
    EXPECT_EQ(readFile(file), big);

    ASSERT_EQ(prompter.shown.size(), 1u);
    const auto& shown = prompter.shown.front();
    EXPECT_FALSE(shown.isNotice);
    EXPECT_EQ(shown.title, QStringLiteral("Dikkat"));
    EXPECT_EQ(shown.icon, Prompter::Icon::Information);
    EXPECT_EQ(shown.text, failureText + zipped.error().text);
    EXPECT_TRUE(zipped.error().text.contains(archive)) << qPrintable(zipped.error().text);
}

// Failures that root cannot be kept from by permissions: each gives one message and no archive.
TEST(Zip, FailuresShowTheArchiverErrorAndWriteNothing) {
    struct Case {
        const char* what;
        // Runs in a fresh folder for each case and may leave files or folders there before zip()
        // is called.
        std::function<QString(const QString& dir)> setUp; // returns the path to archive
        // A part of the path that the message must name, so the user can tell which file or
        // archive was the trouble.
        QString expectInError;
    };
    const std::vector<Case> cases = {
        {"missing file", [](const QString& d) { return d + QStringLiteral("/yok.bak"); }, QStringLiteral("yok.bak")},
        {"a folder with a file's name",
         [](const QString& d) {
             QDir(d).mkdir(QStringLiteral("klasor.bak"));
             return d + QStringLiteral("/klasor.bak");
         },
         QStringLiteral("klasor.bak")},
        {"no four-character extension",
         [](const QString& d) {
             writeFile(d + QStringLiteral("/ABC_2026"), "x");
             return d + QStringLiteral("/ABC_2026");
         },
         QStringLiteral("ABC_2026")},
        {"archive name taken by a folder",
         [](const QString& d) {
             writeFile(d + QStringLiteral("/a.bak"), backupLike(10));
             QDir(d).mkdir(QStringLiteral("a.zip"));
             return d + QStringLiteral("/a.bak");
         },
         QStringLiteral("a.zip")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = c.setUp(dir.path());
        // Taken after setUp, so the case's own files count as already there and any further entry
        // is something zip() left behind.
        const QStringList before = entriesOf(dir.path());
        RecordingPrompter prompter;
        ZipArchiver archiver;
        EXPECT_FALSE(zip(prompter, archiver, path));
        EXPECT_EQ(entriesOf(dir.path()), before);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Dikkat"));
        EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Information);
        EXPECT_TRUE(prompter.shown[0].text.startsWith(failureText)) << qPrintable(prompter.shown[0].text);
        EXPECT_TRUE(prompter.shown[0].text.contains(c.expectInError)) << qPrintable(prompter.shown[0].text);
    }
}

// The stub never looks at the paths, so a Windows path serves here on any platform. The base is
// the path less its last four characters, and the error must reach the message unchanged,
// backslashes included.
TEST(Zip, PassesTheNameWithoutItsExtensionAndShowsTheErrorVerbatim) {
    RecordingPrompter prompter;
    StubArchiver archiver;
    archiver.succeed = false;
    archiver.error = QStringLiteral("Disk dolu: D:\\YEDEK\\ABC_2026_2026_3_7.zip");
    EXPECT_FALSE(zip(prompter, archiver, QStringLiteral("D:\\YEDEK\\ABC_2026_2026_3_7.bak")));
    EXPECT_EQ(archiver.calls,
              QStringList{QStringLiteral("D:\\YEDEK\\ABC_2026_2026_3_7|D:\\YEDEK\\ABC_2026_2026_3_7.bak")});
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("Yedekleme işlemi yapılamadı.!\r\nDisk dolu: D:\\YEDEK\\ABC_2026_2026_3_7.zip"));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Dikkat"));
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Information);
    EXPECT_FALSE(prompter.shown[0].isNotice);

    archiver.succeed = true;
    prompter.shown.clear();
    EXPECT_TRUE(zip(prompter, archiver, QStringLiteral("/srv/entegre/fis.csv")));
    // The stub's list still holds the call from the first half, hence last(); the prompter was
    // cleared, so its emptiness speaks for this call alone.
    EXPECT_EQ(archiver.calls.last(), QStringLiteral("/srv/entegre/fis|/srv/entegre/fis.csv"));
    EXPECT_TRUE(prompter.shown.empty());
}

// With no archiver installed, addFile must not be reached: the user gets a timed notice in place
// of the failure message, and no archive appears.
TEST(Zip, WithoutArchiverShowsTheTwoSecondNoticeOnly) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ABC_2026_2026_3_7.bak"));
    writeFile(file, "x");
    RecordingPrompter prompter;
    StubArchiver archiver;
    archiver.present = false;
    EXPECT_FALSE(zip(prompter, archiver, file));
    EXPECT_FALSE(zip(prompter, archiver, file)) << "every call says it again";
    EXPECT_TRUE(archiver.calls.isEmpty());
    ASSERT_EQ(prompter.shown.size(), 2u);
    for (const auto& s : prompter.shown) {
        EXPECT_TRUE(s.isNotice);
        EXPECT_EQ(s.text, QStringLiteral("WinZip programı kurulu değil.!"));
        EXPECT_EQ(s.seconds, 2);
    }
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("ABC_2026_2026_3_7.bak")});
}

TEST(Zip, AssistantUsesTheBuiltInArchiverAndItsPrompter) {
    QTemporaryDir dir;
    RecordingPrompter prompter;
    FakeClock clock;
    Assistant a(Paths(dir.path()), InstallSettings{}, prompter, clock);
    const QString file = dir.filePath(QStringLiteral("ABC_2026_2026_3_7.bak"));
    writeFile(file, backupLike(10));
    // Goes through the assistant's context, with no archiver passed in; the zip file on disk shows
    // that a real one did the work.
    EXPECT_TRUE(zip(a.context, file));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("ABC_2026_2026_3_7.zip"))));
    EXPECT_FALSE(zip(a.context, dir.filePath(QStringLiteral("yok.bak"))));
    // One message after two calls: the success was silent, and the failure reached the prompter
    // given to the assistant.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(failureText));
}

} // namespace
