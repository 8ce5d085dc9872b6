/*
 * Replaces an installed program with a staged one on a real file system and checks what is left on
 * disk, after success and after failure. Each test builds its own temporary folder with the new
 * program in "stage" and the target outside it, then calls replaceFile through a helper that turns
 * the result into a flag and a text. The files are read back and the target's folder is listed, so
 * a leftover copy shows up as surely as wrong bytes.
 */
#include "platform/filereplace.h"
#include "tests/support/filebytes.h"
#include "tests/support/smalldisk.h"
#include "tests/support/station.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {
// The replacement's result as a flag, its reason in `error`.
bool replaceInto(const QString& from, const QString& to, const QString& backup, const CopyCheck& check,
                 QString* error) {
    const Result<> r = replaceFile(from, to, backup, check);
    // Written only on failure: after a success the caller's string still holds what an earlier
    // call left there.
    if (!r) *error = r.error().text;
    return r.has_value();
}
} // namespace

namespace {
// Only the files a test made itself: no temporary copy may be left behind.
QStringList namesIn(const QString& dir) {
    // Hidden is included so that a dot-named temporary shows too. Folders are left out, so "stage"
    // never appears, and the name order makes the list comparable with a fixed one.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The sizes matter: the old program's 10 008 bytes fit under both limits used below, 100 000 bytes
// per file and a 64k disk, while the new one's 300 008 exceed both.
const QByteArray oldProgram = QByteArray("MZ eski ") + QByteArray(10000, 'o');
const QByteArray newProgram = QByteArray("MZ yeni ") + QByteArray(300000, 'n');
} // namespace

TEST(ReplaceFile, NewFileInPlaceOldOneKeptNothingLeftOver) {
    TempDir dir;
    QDir().mkpath(dir.file("stage"));
    writeFile(dir.file("stage/TERVAN.exe"), newProgram);
    writeFile(dir.file("TERVAN.exe"), oldProgram);
    QFile::setPermissions(dir.file("TERVAN.exe"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    writeFile(dir.file("TERVAN.exe.eski"), "older backup");
    QString seen;
    // Compares the temporary copy with the whole new program, so it passes only if the copy is
    // complete by the time the check is called.
    const CopyCheck check = [&](const QString& copy) -> Result<> {
        seen = copy;
        if (readFile(copy) != newProgram) return failed(QStringLiteral("başka bayt"));
        return {};
    };
    QString error;
    ASSERT_TRUE(
        replaceInto(dir.file("stage/TERVAN.exe"), dir.file("TERVAN.exe"), dir.file("TERVAN.exe.eski"), check, &error))
        << qPrintable(error);
    EXPECT_EQ(readFile(dir.file("TERVAN.exe")), newProgram);
    EXPECT_EQ(readFile(dir.file("TERVAN.exe.eski")), oldProgram);
    EXPECT_EQ(readFile(dir.file("stage/TERVAN.exe")), newProgram);
    // The test gave the execute right to the old file, so the new one must take over the
    // permissions of the file it replaces.
    EXPECT_TRUE(QFileInfo(dir.file("TERVAN.exe")).permissions() & QFileDevice::ExeOwner);
    EXPECT_EQ(QFileInfo(seen).absolutePath(), dir.path()) << "the copy lies beside the target";
    EXPECT_EQ(namesIn(dir.path()), QStringList({"TERVAN.exe", "TERVAN.exe.eski"}));

    // Without an installed file there is nothing to keep.
    ASSERT_TRUE(replaceInto(dir.file("stage/TERVAN.exe"), dir.file("TERVANSYS.exe"), dir.file("TERVANSYS.exe.eski"), {},
                            &error));
    EXPECT_EQ(readFile(dir.file("TERVANSYS.exe")), newProgram);
    EXPECT_FALSE(QFile::exists(dir.file("TERVANSYS.exe.eski")));
}

TEST(ReplaceFile, EveryFailureLeavesTheInstalledFileAsItWas) {
    TempDir dir;
    QDir().mkpath(dir.file("stage"));
    writeFile(dir.file("stage/TERVAN.exe"), newProgram);
    // Called before each case, so that a target damaged in one case cannot fail the next one as
    // well.
    auto installed = [&] { writeFile(dir.file("TERVAN.exe"), oldProgram); };
    auto unchanged = [&](const char* what) {
        EXPECT_EQ(readFile(dir.file("TERVAN.exe")), oldProgram) << what;
        EXPECT_EQ(readFile(dir.file("stage/TERVAN.exe")), newProgram) << what;
        // The list holds one name, so a failed attempt may leave neither a temporary copy nor a
        // backup.
        EXPECT_EQ(namesIn(dir.path()), QStringList({"TERVAN.exe"})) << what;
    };
    QString error;

    installed();
    EXPECT_FALSE(replaceInto(
        dir.file("stage/TERVAN.exe"), dir.file("TERVAN.exe"), dir.file("TERVAN.exe.eski"),
        [](const QString&) -> Result<> { return failed(QStringLiteral("imza geçersiz")); }, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("imza geçersiz")));
    unchanged("copy fails its check");

    installed();
    EXPECT_FALSE(
        replaceInto(dir.file("stage/yok.exe"), dir.file("TERVAN.exe"), dir.file("TERVAN.exe.eski"), {}, &error));
    unchanged("staged file missing");

    installed();
    // A POSIX rename needs write access to the folder, not to the file it replaces, so the refusal
    // has to come from looking at the file's own permissions.
    QFile::setPermissions(dir.file("TERVAN.exe"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_FALSE(
        replaceInto(dir.file("stage/TERVAN.exe"), dir.file("TERVAN.exe"), dir.file("TERVAN.exe.eski"), {}, &error));
    EXPECT_EQ(error, QStringLiteral("kurulu dosya salt okunur"));
    unchanged("read-only installed file");
    QFile::setPermissions(dir.file("TERVAN.exe"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A write that stops part-way: the process may write no more than 100 000 bytes to one file.
    installed();
    // The signal's default action ends the process; once ignored, the write fails with an error
    // instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    // Only the soft limit drops. The hard one stays, so the process may raise the limit again
    // afterwards.
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok =
        replaceInto(dir.file("stage/TERVAN.exe"), dir.file("TERVAN.exe"), dir.file("TERVAN.exe.eski"), {}, &error);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(ok);
    unchanged("write stopped part-way");
}

TEST(ReplaceFile, FullDiskAndReadOnlyFolderLeaveTheInstalledFileAsItWas) {
    TempDir dir;
    QDir().mkpath(dir.file("stage"));
    writeFile(dir.file("stage/TERVAN.exe"), newProgram);
    SmallDisk disk(dir.file("TervanSQL"), "64k");
    ASSERT_TRUE(disk.mounted) << "mounting a small tmpfs needs root";
    writeFile(dir.file("TervanSQL/TERVAN.exe"), oldProgram);
    QString error;
    EXPECT_FALSE(replaceInto(dir.file("stage/TERVAN.exe"), dir.file("TervanSQL/TERVAN.exe"),
                             dir.file("TervanSQL/TERVAN.exe.eski"), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(dir.file("TervanSQL/TERVAN.exe")), oldProgram);
    EXPECT_EQ(namesIn(dir.file("TervanSQL")), QStringList({"TERVAN.exe"}));

    ASSERT_TRUE(disk.readOnly());
    // These few bytes would fit on the disk, so here the read-only mount is what stops the
    // replacement.
    const QByteArray small = "MZ küçük";
    writeFile(dir.file("stage/small.exe"), small);
    EXPECT_FALSE(replaceInto(dir.file("stage/small.exe"), dir.file("TervanSQL/TERVAN.exe"),
                             dir.file("TervanSQL/TERVAN.exe.eski"), {}, &error));
    EXPECT_EQ(readFile(dir.file("TervanSQL/TERVAN.exe")), oldProgram);
    EXPECT_EQ(namesIn(dir.file("TervanSQL")), QStringList({"TERVAN.exe"}));
}
