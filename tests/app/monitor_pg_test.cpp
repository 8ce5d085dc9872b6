// After a job's end on the station: the failure mail, the monitoring file and --history --json,
// read by third-party parsers (Python's mail, json and Prometheus text parsers), with a company
// whose name carries the characters those formats must escape.
#include "jobs/history/status.h"
#include "tests/support/filebytes.h"
#include "tests/support/program.h"
#include "tests/support/smtpserver.h"
#include "tests/support/station.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
// The samples of a textfile as Prometheus' own parser reads them: name, labels, value each.
QJsonArray promSamples(const QString& file) {
    QProcess p;
    p.start("/usr/bin/python3",
            {"-c",
             "import json, sys\n"
             "from prometheus_client.parser import text_string_to_metric_families\n"
             "out = []\n"
             "for f in text_string_to_metric_families(open(sys.argv[1], encoding='utf-8').read()):\n"
             "    for s in f.samples:\n"
             "        out.append([s.name, s.labels, s.value])\n"
             "print(json.dumps(out))\n",
             file});
    // A parser error makes Python exit non-zero, and its traceback becomes the failure text. The
    // output is then empty, so the caller gets an empty array and its lookups fail one by one
    // instead of crashing.
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// Finds the first sample that has this metric name and this value for the one given label; other
// labels are not compared. A sample that lacks the label reads as the empty string, so an empty
// `value` would match it too.
double sample(const QJsonArray& samples, const QString& name, const QString& label, const QString& value) {
    for (const QJsonValue v : samples) {
        const QJsonArray s = v.toArray();
        if (s[0].toString() == name && s[1].toObject().value(label).toString() == value) return s[2].toDouble();
    }
    ADD_FAILURE() << "no sample " << name.toStdString() << "{" << label.toStdString() << "=" << value.toStdString()
                  << "}";
    // None of the expectations here accept -99: the states looked for are -1, 0, 1 and 3, and the
    // size and time checks want a positive number. A missing sample therefore fails at the caller
    // as well.
    return -99;
}

// Python's json module reads the text; it answers with the object as Qt reads it back.
QJsonObject pythonJson(const QString& text) {
    QProcess p;
    p.start("/usr/bin/python3", {"-c", "import json, sys\nprint(json.dumps(json.loads(sys.stdin.read())))\n"});
    p.write(text.toUtf8());
    // The script reads its input to the end, so without closing the channel it would go on waiting
    // until the timeout.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString() << text.toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}
} // namespace

// One company can be backed up and one cannot, so a single run gives a good and a failed result.
// The mail, the textfile and the JSON are then each checked for both, and a second job that goes
// well shows what changes and what stays.
TEST(Monitor, AFailedBackupSendsOneMailAndTheStatusFilesParse) {
    Station& s = Station::shared();
    s.addCompany("ABC_2026");
    SmtpTestServer mail(SmtpTestServer::Mode::Plain);
    TempDir root;
    copyStationRoot(s.dir(), root.path());
    // Only ABC_2026 is added as a database above; this company gets just a row in firmalar, and
    // its failing backup is what makes the run end with 3.
    const QString hostile = "A\"B\\C";
    // The station is shared between tests, so rows left by others are cleared first. The C++
    // escapes put the same five characters into the SQL text as `hostile` holds.
    s.psql("tervansys", "DELETE FROM firmalar; DELETE FROM backups;"
                        "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES"
                        " (1, 'Tervan', 2026, true), (2, 'ABC', 2026, true), (3, 'A\"B\\C', 2026, true);"
                        "UPDATE asistan SET yol = '" +
                            s.dir() + "/yedek/'");
    QByteArray ini = readFile(root.file("TervanVizedar/ruradiz.ini"));
    // The leading line break keeps the first section header on a line of its own, even if the
    // copied settings do not end with one.
    ini += QString("\n[station]\nname=Test İstasyonu\n[monitor]\nfolder=%1\n[mail]\nserver=127.0.0.1\nport=%2\n"
                   "tls=none\nfrom=ruradiz@test.example\nto=patron@test.example\n")
               .arg(root.file("izleme"))
               .arg(mail.port())
               .toUtf8();
    // The added station name is not plain ASCII. The UTF-8 mark counts only as the first bytes of
    // the file, so it is put there, and only when the copy does not already have one.
    if (!ini.startsWith("\xEF\xBB\xBF")) ini.prepend("\xEF\xBB\xBF");
    writeFile(root.file("TervanVizedar/ruradiz.ini"), ini);

    const ProgramRun run = runProgram({"--root", root.path(), "--run", "yedekle"}, 120000);
    ASSERT_EQ(run.exitCode, 3) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Posta gönderildi: Ruradiz: Test İstasyonu – yedekle hata ile bitti"))
        << run.out.toStdString();
    const std::vector<QJsonObject> got = mail.messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["subject"].toString(), "Ruradiz: Test İstasyonu – yedekle hata ile bitti");
    const QString body = got[0]["body"].toString();
    EXPECT_TRUE(body.contains(hostile + "_2026 yedeklenemedi: ")) << body.toStdString();
    EXPECT_TRUE(body.contains("  ABC (ABC_2026): ")) << body.toStdString();
    EXPECT_TRUE(body.contains("  " + hostile + " (" + hostile + "_2026): iyi yedek yok")) << body.toStdString();

    const QString prom = root.file("izleme/ruradiz.prom");
    QJsonArray samples = promSamples(prom);
    EXPECT_EQ(sample(samples, "ruradiz_up", "station", "Test İstasyonu"), 1);
    // The run uses the real clock, so any present time passes: 1.7e9 seconds falls in November
    // 2023. A company without a good backup has 0 instead, as the next check shows.
    EXPECT_GT(sample(samples, "ruradiz_backup_last_success_timestamp_seconds", "company", "ABC"), 1.7e9);
    EXPECT_EQ(sample(samples, "ruradiz_backup_last_success_timestamp_seconds", "company", hostile), 0);
    EXPECT_GT(sample(samples, "ruradiz_backup_last_size_bytes", "company", "ABC"), 0);
    EXPECT_EQ(sample(samples, "ruradiz_backup_verified", "company", "ABC"), 1);
    EXPECT_EQ(sample(samples, "ruradiz_job_last_status", "job", "yedekle"), 3);
    // duzenle has not run under this root yet, which is -1 and so distinct from a run that ended
    // with 0.
    EXPECT_EQ(sample(samples, "ruradiz_job_last_status", "job", "duzenle"), -1);
    // The parser undoes the escapes, so only the raw bytes show them: the quote is written as \"
    // and the single backslash as two.
    EXPECT_TRUE(readFile(prom).contains("company=\"A\\\"B\\\\C\"")) << readFile(prom).constData();

    // The file follows each job's end.
    ASSERT_EQ(runProgram({"--root", root.path(), "--run", "duzenle"}, 120000).exitCode, 0);
    // The samples are a snapshot of the file as it was, so it must be parsed again after the
    // second job.
    samples = promSamples(prom);
    EXPECT_EQ(sample(samples, "ruradiz_job_last_status", "job", "duzenle"), 0);
    EXPECT_GT(sample(samples, "ruradiz_job_last_run_timestamp_seconds", "job", "duzenle"), 1.7e9);
    EXPECT_EQ(mail.messages().size(), 1u) << "a run that went well sends nothing";

    // --history --json: the same facts and the same exit status as the text.
    const ProgramRun text = runProgram({"--root", root.path(), "--history"}, 60000);
    const ProgramRun json = runProgram({"--root", root.path(), "--history", "--json"}, 60000);
    // The last job ended with 0, yet the answer is still 3, because one company has no good
    // backup.
    EXPECT_EQ(text.exitCode, 3);
    EXPECT_EQ(json.exitCode, text.exitCode);
    const QJsonObject o = pythonJson(json.out);
    EXPECT_EQ(o["station"].toString(), "Test İstasyonu");
    EXPECT_EQ(o["status"].toInt(), 3);
    const QJsonArray companies = o["companies"].toArray();
    // firmalar has three rows, but Tervan is not reported. The check also guards the indexing
    // below.
    ASSERT_EQ(companies.size(), 2);
    EXPECT_EQ(companies[0]["name"].toString(), "ABC");
    EXPECT_TRUE(companies[0]["last_backup"]["verified"].toBool());
    EXPECT_EQ(companies[0]["last_backup"]["age_days"].toInt(), 0);
    EXPECT_FALSE(companies[0]["too_old"].toBool());
    EXPECT_EQ(companies[1]["name"].toString(), hostile);
    EXPECT_TRUE(companies[1]["last_backup"].isNull());
    EXPECT_TRUE(companies[1]["too_old"].toBool());
    // Without this flag, a list that lacks the job would pass, since the checks inside the loop
    // would never run.
    bool sawBackupJob = false;
    for (const QJsonValue j : o["jobs"].toArray())
        if (j["name"].toString() == "yedekle") {
            sawBackupJob = true;
            EXPECT_EQ(j["status"].toInt(), 3);
            EXPECT_TRUE(j["by_command"].toBool());
        }
    EXPECT_TRUE(sawBackupJob);
}

// Names no station test can make as a database: line breaks, quotes and backslashes in a
// company's and a job's name, read back by the third-party parsers.
TEST(Monitor, HostileNamesComeBackWholeFromBothFormats) {
    // The third name holds both a real CR LF and a backslash followed by the letter n; the second
    // must not come back as a line break. The last name is empty and must still get its own entry.
    const QStringList names{"A\"B\\C", "Satır\nbölen", "Dönüş\r\nve \\n yazısı", "\\\"", ""};
    StationStatus s;
    s.station = "İstasyon \"1\"\n";
    s.time = QDateTime(QDate(2027, 1, 4), QTime(7, 30));
    s.tablesOpen = true;
    for (const QString& n : names) {
        StationStatus::Company c;
        c.backup.firma = n;
        c.backup.database = n + "_2027";
        s.companies.push_back(c);
    }
    s.jobs.push_back({.name = "iş\n2", .last = std::nullopt});

    TempDir dir;
    ASSERT_TRUE(writePrometheusFile(dir.path(), s));
    const QJsonArray samples = promSamples(dir.file("ruradiz.prom"));
    // The format has no carriage return: a break of either kind comes back as a line feed.
    EXPECT_EQ(sample(samples, "ruradiz_up", "station", "İstasyon \"1\"\n"), 1);
    // Each of the two characters becomes a line feed of its own, so "Dönüş\r\nve" is looked up as
    // "Dönüş\n\nve". The replacement works on a copy because `names` is needed unchanged for the
    // JSON.
    for (const QString& n : names)
        EXPECT_EQ(sample(samples, "ruradiz_backup_verified", "company", QString(n).replace("\r\n", "\n\n")), 0);
    EXPECT_EQ(sample(samples, "ruradiz_job_last_status", "job", "iş\n2"), -1);

    // JSON can escape a carriage return, so here the names must come back exactly as given, and in
    // the same order.
    const QJsonObject o = pythonJson(QString::fromUtf8(statusJson(s)));
    EXPECT_EQ(o["station"].toString(), s.station);
    const QJsonArray companies = o["companies"].toArray();
    ASSERT_EQ(companies.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(companies[i]["name"].toString(), names[i]);
        EXPECT_EQ(companies[i]["database"].toString(), names[i] + "_2027");
    }
}
