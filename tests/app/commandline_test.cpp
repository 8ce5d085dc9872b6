/*
 * Checks CommandLine::parse with tables of argument lists and their expected outcome, and the
 * usage text against the job table. Each row is parsed with a program name put in front of its
 * arguments, and the parsed fields are compared only when the row expects success and parsing gave
 * a result. A new option or rule is therefore mostly a matter of adding rows.
 */
#include "app/commandline.h"
#include "jobs/jobtable.h"
#include "tests/support/resulttext.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

// Covers both spellings, "--name value" and "--name=value". "--root=/a=b" must split at the first
// '=' only, giving "/a=b", and "--rooted=/d" shows that an option's name has to match whole, not
// just by its beginning.
TEST(CommandLine, Parses) {
    struct Case {
        QStringList args;
        const char* root; // nullptr: the default root
        const char* job;
        bool help;
        bool error;
    } cases[] = {
        {{"--root", "/d", "--run", "yedekle"}, "/d", "yedekle", false, false},
        {{"--root=/d", "--run=yedekle"}, "/d", "yedekle", false, false},
        {{"--run=yedekle", "--root", "/a=b"}, "/a=b", "yedekle", false, false},
        {{"--root=/a=b"}, "/a=b", "", false, false},
        {{"--help"}, nullptr, "", true, false},
        // A usage error after --help is answered with the help; one before it is the error.
        {{"--help", "--bogus"}, nullptr, "", true, false},
        {{"--bogus", "--help"}, nullptr, "", false, true},
        {{}, nullptr, "", false, false},
        {{"--run"}, nullptr, "", false, true},
        {{"--run="}, nullptr, "", false, true},
        {{"--root="}, nullptr, "", false, true},
        {{"--bogus"}, nullptr, "", false, true},
        {{"--rooted=/d"}, nullptr, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result<CommandLine> parsed = CommandLine::parse(QStringList{"ruradiz"} + c.args);
        EXPECT_EQ(!parsed, c.error) << whyNot(parsed).toStdString();
        // EXPECT_EQ lets the test go on after a mismatch, so an unexpected failure has to be
        // caught here before the result is dereferenced.
        if (c.error || !parsed) continue;
        const CommandLine& cmd = *parsed;
        // Rows with a null root skip the comparison, so the default root's value is not checked by
        // this test.
        if (c.root) {
            EXPECT_EQ(cmd.root, c.root);
        }
        EXPECT_EQ(cmd.job, c.job);
        EXPECT_EQ(cmd.help, c.help);
    }
}

TEST(CommandLine, UsageListsExactlyTheJobsOfTheTable) {
    const QString usage = CommandLine::usage();
    const QStringList lines = usage.split('\n');
    // indexOf gives -1 when no line matches the heading; adding 1 turns that into 0, which the
    // assertion rejects. Otherwise start is the line after the heading.
    const qsizetype start = lines.indexOf(QRegularExpression(".*İŞ:$")) + 1;
    ASSERT_GT(start, 0) << usage.toStdString();
    QStringList listed;
    // The list ends at the first line indented less than this. A description continued on an
    // equally indented line would be taken for another job.
    for (qsizetype i = start; i < lines.size() && lines[i].startsWith("                   "); ++i)
        listed << lines[i].trimmed().section(' ', 0, 0);
    QStringList table;
    for (const Job& j : jobTable())
        table << j.name;
    // Compares order as well as names: the usage text has to list the jobs in the table's order.
    EXPECT_EQ(listed, table);
}

// Another option after --history leaves the default of 7 days, while 0, a negative number or a
// word is refused rather than replaced by the default. Joining it with another action, such as
// --run, is an error too.
TEST(CommandLine, HistoryTakesAnOptionalNumberOfDays) {
    struct Case {
        QStringList args;
        int days; // -1: a usage error
    } cases[] = {
        {{"--history"}, 7},
        {{"--history", "30"}, 30},
        {{"--history", "--root", "/d"}, 7},
        {{"--root", "/d", "--history", "1"}, 1},
        {{"--history", "0"}, -1},
        {{"--history", "-3"}, -1},
        {{"--history", "gün"}, -1},
        {{"--history", "--run", "yedekle"}, -1},
        {{"--history", "--set-service-code"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result<CommandLine> parsed = CommandLine::parse(QStringList{"ruradiz"} + c.args);
        EXPECT_EQ(parsed.has_value(), c.days >= 0) << whyNot(parsed).toStdString();
        if (c.days >= 0 && parsed) {
            EXPECT_EQ(parsed->historyDays, c.days);
        }
    }
}

// --restore needs both its values: in "--restore /y/A.zip --root /d" the option must not be
// swallowed as the database name. For --restore-test the company may be left out, but one
// containing a tab is refused. The empty fields of error rows are placeholders that are not
// compared.
TEST(CommandLine, RestoreTestTakesAnOptionalCompanyAndRestoreAFileAndADatabase) {
    struct Case {
        QStringList args;
        bool error;
        bool test;
        const char* company;
        const char* file;
        const char* database;
    } cases[] = {
        {{"--restore-test"}, false, true, "", "", ""},
        {{"--restore-test", "ABC"}, false, true, "ABC", "", ""},
        {{"--restore-test", "--root", "/d"}, false, true, "", "", ""},
        {{"--restore", "/y/A.zip", "YENI_2026"}, false, false, "", "/y/A.zip", "YENI_2026"},
        {{"--restore", "/y/A.zip"}, true, false, "", "", ""},
        {{"--restore", "/y/A.zip", "--root", "/d"}, true, false, "", "", ""},
        {{"--restore-test", "--run", "yedekle"}, true, false, "", "", ""},
        {{"--restore-test", "A\tB"}, true, false, "", "", ""},
        {{"--restore", "a.bak", "B", "--history"}, true, false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result<CommandLine> parsed = CommandLine::parse(QStringList{"ruradiz"} + c.args);
        EXPECT_EQ(!parsed, c.error) << whyNot(parsed).toStdString();
        if (c.error || !parsed) continue;
        const CommandLine& cmd = *parsed;
        EXPECT_EQ(cmd.restoreTest, c.test);
        EXPECT_EQ(cmd.restoreCompany, c.company);
        EXPECT_EQ(cmd.restoreFile, c.file);
        EXPECT_EQ(cmd.restoreDatabase, c.database);
    }
}
