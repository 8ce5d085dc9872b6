// Every T-SQL text the program sends: rendered, compared with the checked-in corpus, searched for
// forms of other servers and parsed by sqlfluff's T-SQL grammar.
#include "tests/support/core_app.h"
#include "tests/support/qtprint.h"
#include "tests/support/tsqlcorpus.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString expectedPath = QStringLiteral(RURADIZ_SOURCE_DIR "/tests/vcxler/tsql_corpus.sql");
const QString renderedPath = QStringLiteral(RURADIZ_BINARY_DIR "/tsql_corpus.sql");

// Texts sqlfluff's grammar does not know, by name: each must still fail to parse, so the list
// shrinks when the grammar learns them.
const QSet<QString> unchecked{
    QStringLiteral("backup/verify"),          // RESTORE VERIFYONLY
    QStringLiteral("backup/file-list"),       // RESTORE FILELISTONLY
    QStringLiteral("backup/restore"),         // RESTORE DATABASE ... WITH MOVE
    QStringLiteral("backup/check-database"),  // DBCC CHECKDB
    QStringLiteral("backup/drop-database/1"), // ALTER DATABASE ... SET SINGLE_USER
    QStringLiteral("schema/tervansys/2"),     // the procedure around BACKUP DATABASE
};

// Rendered once, at the first call, and shared by the tests that follow; the static keeps the
// reference valid until the program ends. coreApp() comes first, so the rendering runs after it.
const Corpus& corpus() {
    coreApp();
    static const Corpus c = renderCorpus(Dialect(Dialect::Kind::MSSql));
    return c;
}

// What sqlfluff reads for a text: bound values as variables, an ODBC call as EXEC.
QString forParser(QString sql) {
    // Takes only a text that is a call from its first character to its last, with a name of
    // letters, dots and underscores. EXEC wants its arguments without parentheses: {call
    // yedekle(?, ?)} becomes EXEC yedekle ?, ? here and EXEC yedekle @p1, @p2 after the loop.
    static const QRegularExpression call(QStringLiteral("^\\{call ([A-Za-z_.]+)\\((.*)\\)\\}$"));
    if (const auto m = call.match(sql); m.hasMatch())
        sql = QStringLiteral("EXEC ") + m.captured(1) + QLatin1Char(' ') + m.captured(2);
    QString out;
    bool literal = false;
    int n = 0;
    for (const QChar ch : sql) {
        // A question mark inside a literal is data and stays. A doubled quote flips the flag twice
        // and so leaves it as it was: in a='it''s?' AND b=? only the last mark is replaced, by
        // @p1.
        if (ch == QLatin1Char('\'')) literal = !literal;
        if (ch == QLatin1Char('?') && !literal)
            out += QStringLiteral("@p") + QString::number(++n);
        else
            out += ch;
    }
    return out;
}

// sqlfluff names the nodes of its tree by JSON keys, so a part it could not read shows as the key
// "unparsable" at some depth. The search goes down through objects and arrays and stops at the
// first hit; plain values hold nothing to find.
bool holdsUnparsable(const QJsonValue& v) {
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (it.key() == QLatin1String("unparsable") || holdsUnparsable(it.value())) return true;
    } else if (v.isArray()) {
        for (const QJsonValue e : v.toArray())
            if (holdsUnparsable(e)) return true;
    }
    return false;
}

} // namespace

// The corpus file, the unchecked list and the sqlfluff results go by a text's name, so two texts
// under one name could not be told apart. The list at the end is matched by whole names.
TEST(TsqlCorpus, NamesAreUniqueAndTextsNotEmpty) {
    QSet<QString> names;
    for (const CorpusText& t : corpus()) {
        EXPECT_FALSE(names.contains(t.name)) << t.name.toStdString();
        names.insert(t.name);
        EXPECT_FALSE(t.sql.trimmed().isEmpty()) << t.name.toStdString();
        // GO separates batches for the client tools and is no statement of the server, which would
        // refuse it. Multiline matching makes ^ and $ hold at each line, so a line of "  GO" is
        // found while GOTO is not.
        EXPECT_FALSE(t.sql.contains(
            QRegularExpression(QStringLiteral("^[ \\t]*GO[ \\t]*$"), QRegularExpression::MultilineOption)))
            << t.name.toStdString();
    }
    // Every part of the program that sends statements is there.
    for (const char* prefix :
         {"adapter/vizedar/update", "adapter/crliste/select", "adapter/ptsayacac/select", "recalc/set/1",
          "recalc/batch", "recalc/reset/fuel/1", "recalc/tank-corrections", "credit/push", "backup/call",
          "backup/verify", "integration/mark", "schema/company/1", "schema/tervansys/1"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(prefix))) << prefix;
}

TEST(TsqlCorpus, MatchesTheCheckedInCorpus) {
    const QString rendered = corpusFile(corpus());
    {
        // Written before the comparison, so that a failing run leaves the file its message points
        // to. The inner block closes it, which flushes the bytes.
        QFile out(renderedPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(rendered.toUtf8());
    }
    // The variable need only be set; its value is not read. The refreshed file is read back below
    // like any other, so a refreshing run goes through the same comparison.
    if (qEnvironmentVariableIsSet("RURADIZ_REFRESH_CORPUS")) {
        QFile expected(expectedPath);
        ASSERT_TRUE(expected.open(QIODevice::WriteOnly | QIODevice::Truncate));
        expected.write(rendered.toUtf8());
    }
    QFile expected(expectedPath);
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << expectedPath.toStdString();
    const QByteArray want = expected.readAll();
    if (want == rendered.toUtf8()) return;

    // Name the first text that differs.
    QString first = QStringLiteral("(the header)");
    // Piece 0 is what stands before the first text; the others begin with a text's name. So the
    // loop starts at 1, and a difference in piece 0 alone leaves "(the header)". value() gives an
    // empty string past the end, which makes a missing last text a difference too. With A, B, C
    // expected and A, C rendered, piece 2 differs and C is named, the rendered side going first.
    const QStringList a = QString::fromUtf8(want).split(QStringLiteral("\n-- name: "));
    const QStringList b = rendered.split(QStringLiteral("\n-- name: "));
    for (qsizetype i = 1; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i)) {
            first = (i < b.size() ? b[i] : a[i]).section(QLatin1Char('\n'), 0, 0);
            break;
        }
    FAIL()
        << "The T-SQL texts differ from the checked-in corpus, first at " << first.toStdString() << ".\n"
        << "Rendered: " << renderedPath.toStdString() << "\nExpected: " << expectedPath.toStdString()
        << "\nIf the change is meant, refresh it and commit the diff with the change:\n"
        << "  RURADIZ_REFRESH_CORPUS=1 build/tests/tsql_corpus_test   (or cp the rendered file over the expected one)";
}

TEST(TsqlCorpus, HoldsNoFormOfAnotherServer) {
    for (const CorpusText& t : corpus())
        EXPECT_EQ(foreignForms(t.sql), QStringList()) << t.name.toStdString() << ":\n" << t.sql.toStdString();
}

TEST(TsqlCorpus, ForeignFormCheckFindsWhatItLooksFor) {
    const std::vector<std::pair<QString, QStringList>> cases{
        {QStringLiteral("select * from ftpicerik LIMIT 1"), {QStringLiteral("LIMIT")}},
        {QStringLiteral("SELECT * FROM t CROSS JOIN LATERAL (SELECT 1) x"), {QStringLiteral("LATERAL")}},
        {QStringLiteral("select a::integer from t where b ilike ?"), {QStringLiteral("ILIKE"), QStringLiteral("::")}},
        {QStringLiteral("insert into t values ($1) returning id"), {QStringLiteral("RETURNING"), QStringLiteral("$1")}},
        // Words inside literals, names and comments are the data's, not the dialect's.
        {QStringLiteral("select 'LIMIT 1', [limit] from t -- LATERAL\n/* :: */"), {}},
        {QStringLiteral("select climited, limits from t"), {}},
    };
    // The lists are compared in order, and the order is the checker's own: ILIKE comes before ::
    // although :: stands first in that text.
    for (const auto& [sql, forms] : cases)
        EXPECT_EQ(foreignForms(sql), forms) << sql.toStdString();

    // The PostgreSQL rendering of the same texts is a dialect mix-up the check must see.
    QSet<QString> found;
    for (const CorpusText& t : renderCorpus(Dialect(Dialect::Kind::Postgres)))
        for (const QString& f : foreignForms(t.sql))
            found.insert(f);
    EXPECT_TRUE(found.contains(QStringLiteral("LATERAL")));
    EXPECT_TRUE(found.contains(QStringLiteral("LIMIT")));
}

TEST(TsqlCorpus, ParsesWithSqlfluff) {
    // The texts in one folder per process, each process given one sqlfluff call for its folder:
    // the parse of long conditions is most of the time, and it spreads over the cores.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int parts = std::clamp(QThread::idealThreadCount(), 1, 4);
    QHash<QString, QString> nameOf; // folder/file -> text name
    int n = 0;
    for (const CorpusText& t : corpus()) {
        const QString folder = QStringLiteral("p%1").arg(n % parts);
        QDir(dir.path()).mkpath(folder);
        // n grows after the folder is chosen: with four parts the first text is p0/t0001.sql, the
        // second p1/t0002.sql and the fifth p0/t0005.sql. The paths are relative to dir, where
        // sqlfluff is run, and so match the ones it reports.
        const QString file = folder + QStringLiteral("/t%1.sql").arg(++n, 4, 10, QLatin1Char('0'));
        QFile f(dir.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(forParser(t.sql).toUtf8() + '\n');
        nameOf.insert(file, t.name);
    }
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < parts; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setWorkingDirectory(dir.path());
        p->start(QStringLiteral("sqlfluff"),
                 {QStringLiteral("parse"), QStringLiteral("--dialect"), QStringLiteral("tsql"),
                  QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("-n"),
                  QStringLiteral("p%1").arg(i)});
        ASSERT_TRUE(p->waitForStarted()) << "sqlfluff is not installed (scripts/install-deps installs it)";
        runs.push_back(std::move(p));
    }
    QSet<QString> failed, seen;
    for (auto& p : runs) {
        // The wait is up to 15 minutes for each process in turn. The exit code is not looked at,
        // since the JSON tells which texts failed.
        ASSERT_TRUE(p->waitForFinished(900000));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(p->readAllStandardOutput(), &error);
        ASSERT_TRUE(doc.isArray()) << error.errorString().toStdString() << "\n"
                                   << p->readAllStandardError().toStdString();
        for (const QJsonValue v : doc.array()) {
            const QJsonObject o = v.toObject();
            const QString file = QDir::cleanPath(o.value(QStringLiteral("filepath")).toString());
            ASSERT_TRUE(nameOf.contains(file)) << file.toStdString();
            seen.insert(file);
            if (holdsUnparsable(o.value(QStringLiteral("segments")))) failed.insert(nameOf.value(file));
        }
    }
    // A file sqlfluff passed over would be missing from failed as well and count as good below, so
    // each file written must have been seen.
    for (auto it = nameOf.cbegin(); it != nameOf.cend(); ++it)
        EXPECT_TRUE(seen.contains(it.key())) << it.value().toStdString() << " was not parsed";
    for (const CorpusText& t : corpus()) {
        if (unchecked.contains(t.name))
            EXPECT_TRUE(failed.contains(t.name)) << t.name.toStdString() << " parses now: check it";
        else
            EXPECT_FALSE(failed.contains(t.name)) << t.name.toStdString() << " does not parse as T-SQL:\n"
                                                  << forParser(t.sql).toStdString();
    }
}
