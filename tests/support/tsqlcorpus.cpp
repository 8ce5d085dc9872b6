/*
 * Renders the SQL that the program's jobs and adapters send as named texts, without a connection
 * to a server. renderCorpus passes one Builder through a function per area; these call the
 * program's own statement builders with fixed sample values, so the texts follow the program, or
 * read the schema scripts. The order of those calls is the order of the entries. corpusFile writes
 * the collection out with GO after each entry, splitAtGo takes such scripts apart, and
 * foreignForms looks through a text for PostgreSQL syntax.
 */
#include "tests/support/tsqlcorpus.h"

#include "jobs/backup/statements.h"
#include "jobs/credit/statements.h"
#include "jobs/integration/statements.h"
#include "jobs/recalc/accounts.h"
#include "jobs/recalc/depotstock.h"
#include "jobs/recalc/fuel.h"
#include "jobs/recalc/sources.h"
#include "jobs/recalc/statement.h"
#include "vcxler/adapterstatements.h"
#include "vcxler/cursors.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>

namespace {

// Appends to a corpus owned by the caller, which must outlive it. Names are not checked for
// repeats, so whoever adds a text keeps its name unique.
class Builder {
public:
    explicit Builder(Corpus& out) : out(out) {}
    void add(const QString& name, const QString& sql) { out.push_back({name, sql}); }
    // Numbered from 1 under the name.
    void addAll(const QString& name, const QStringList& texts) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            add(name + QLatin1Char('/') + QString::number(i + 1), texts[i]);
    }

private:
    Corpus& out;
};

// For literals in this code only: the parse result is dereferenced at once, so the text has to be
// a valid number.
Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

// Column names as the program's connections escape them: Qt's ODBC driver, asked without a connection.
QString escaped(const QString& column) {
    static const QString connection = QStringLiteral("tsql-corpus");
    // Registered once, because adding the same name again would replace the connection. The false
    // on the next line keeps Qt from opening it.
    if (!QSqlDatabase::contains(connection)) QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connection);
    return QSqlDatabase::database(connection, false).driver()->escapeIdentifier(column, QSqlDriver::FieldName);
}

QStringList escapedAll(const QStringList& columns) {
    QStringList out;
    for (const QString& c : columns)
        out << escaped(c);
    return out;
}

// The argument a class of the catalogue takes where the program gives none of its own here.
QStringList sampleArguments(const AdapterClass& c) {
    // The values only have to give a well-formed statement. A FunctionCall class with source f
    // gets f(7); DateShift takes two arguments, a date and a number.
    switch (c.argument) {
    case AdapterClass::Argument::None:
    case AdapterClass::Argument::Clause:
        return {};
    case AdapterClass::Argument::FunctionCall:
        return {c.source + QStringLiteral("(7)")};
    case AdapterClass::Argument::OrderColumn:
        return {c.keyFields.value(0, QStringLiteral("1"))};
    case AdapterClass::Argument::Condition:
        return {QStringLiteral("1 = 1")};
    case AdapterClass::Argument::DateShift:
        return {QStringLiteral("2026-03-07"), QStringLiteral("2")};
    }
    return {};
}

// The class must be in the catalogue, as the result of find is dereferenced. The callback writes a
// day the way the dialect spells midnight.
QString selectOf(const QString& className, const QStringList& arguments, const Dialect& d) {
    return cursors::selectCommand(*cursors::find(className), arguments,
                                  [&](const QDate& day) { return d.midnight(day); });
}

void adapters(Builder& b, const Dialect& d) {
    for (const AdapterClass& c : cursors::all()) {
        const QString name = QStringLiteral("adapter/") + c.name;
        b.add(name + QStringLiteral("/select"), selectOf(c.name, sampleArguments(c), d));
        // A class that cannot write has its select and nothing more.
        if (c.readOnly || c.updateTable.isEmpty() || c.updatable.isEmpty()) continue;
        const QString& table = c.updateTable;
        const QStringList columns = escapedAll(c.updatable);
        // Keyed by the class's key fields; without them by every column read, with the guard
        // that touches none of several equal rows.
        const bool keyed = !c.keyFields.isEmpty();
        QStringList parts;
        for (const QString& k : keyed ? c.keyFields : c.updatable)
            parts << adapterstatements::compare(escaped(k), false);
        const QString where = adapterstatements::condition(parts);
        b.add(name + QStringLiteral("/insert"), adapterstatements::insert(table, columns));
        // The last argument asks for the guard, so it is on only for classes without key fields,
        // whose condition may fit several equal rows.
        b.add(name + QStringLiteral("/update"), adapterstatements::update(table, columns, where, !keyed));
        b.add(name + QStringLiteral("/delete"), adapterstatements::remove(table, where, !keyed));
        b.add(name + QStringLiteral("/count"), adapterstatements::count(table, where));
        // With overwrite a settings table's only row, whatever it holds now.
        if (c.oneRow)
            b.add(name + QStringLiteral("/update-only-row"),
                  adapterstatements::update(table, columns, adapterstatements::condition({}), true));
    }
    // A null among the stored values, and a record with nothing to write.
    b.add(
        QStringLiteral("adapter/null-condition"),
        adapterstatements::update(QStringLiteral("ftpbilgi"), {escaped(QStringLiteral("drm"))},
                                  adapterstatements::condition({adapterstatements::compare(escaped("firma"), false),
                                                                adapterstatements::compare(escaped("gelentrh"), true)}),
                                  true));
    b.add(QStringLiteral("adapter/default-values"), adapterstatements::insert(QStringLiteral("backups"), {}));
}

QString narrowedRead(const SourceQuery& q, const Dialect& d) {
    return adapterstatements::narrowed(selectOf(q.className, {q.clause}, d), q.columns);
}

void recalc(Builder& b, const Dialect& d) {
    // The reads of a turn.
    for (const QString& kind : {QStringLiteral("A"), QStringLiteral("Y"), QStringLiteral("E")}) {
        b.add(QStringLiteral("recalc/read/sheets/") + kind, narrowedRead(sheetsQuery(kind), d));
        b.add(QStringLiteral("recalc/read/transfers/") + kind, narrowedRead(transfersQuery(kind), d));
    }
    const std::vector<std::pair<QString, StockRead>> stocks{{QStringLiteral("fuel"), fuelSources()},
                                                            {QStringLiteral("oil"), oilKind().sources()},
                                                            {QStringLiteral("goods"), goodsKind().sources()}};
    for (const auto& [kind, r] : stocks) {
        b.add(QStringLiteral("recalc/read/summaries/") + kind, narrowedRead(summariesQuery(r.summaries), d));
        b.add(QStringLiteral("recalc/read/last-in/") + kind, lastPricesStatement(d, r.inFunction, r.card, r.key));
        b.add(QStringLiteral("recalc/read/last-out/") + kind, lastPricesStatement(d, r.outFunction, r.card, r.key));
    }
    b.add(QStringLiteral("recalc/read/openings"), narrowedRead(openingsQuery(), d));
    b.add(QStringLiteral("recalc/read/movements"), narrowedRead(movementsQuery(), d));

    // The resets, one by one and joined per table.
    const std::vector<std::pair<QString, QStringList>> resets{{QStringLiteral("fuel"), fuelResets()},
                                                              {QStringLiteral("oil"), oilKind().resets},
                                                              {QStringLiteral("goods"), goodsKind().resets},
                                                              {QStringLiteral("accounts"), accountResets()}};
    for (const auto& [phase, list] : resets) {
        b.addAll(QStringLiteral("recalc/reset/") + phase, list);
        std::vector<std::pair<QString, QStringList>> byTable;
        for (const QString& sql : list) {
            // Takes the statement apart by position: 7 is the length of "update " and 5 that of "
            // set ". For update depo set x = 0 the search gives 11, the table is the 4 characters
            // from 7 and the assignment starts at 16. The resets must keep to this lower-case
            // form.
            const qsizetype set = sql.indexOf(QStringLiteral(" set "));
            const QString table = sql.mid(7, set - 7);
            // A vector searched in turn, instead of a map, keeps the tables in the order they
            // first appear, and so the entries too.
            auto it = std::find_if(byTable.begin(), byTable.end(), [&](const auto& t) { return t.first == table; });
            if (it == byTable.end()) it = byTable.insert(byTable.end(), {table, {}});
            it->second << sql.mid(set + 5);
        }
        for (const auto& [table, assignments] : byTable)
            if (assignments.size() > 1)
                b.add(QStringLiteral("recalc/reset-joined/") + phase + QLatin1Char('/') + table,
                      joinedReset(table, assignments));
    }

    // The tank corrections.
    b.add(QStringLiteral("recalc/tank-correction"), tankCorrection(7, {3, 4}));
    b.add(QStringLiteral("recalc/tank-corrections"), tankCorrections({{7, {3, 4}}, {8, {5}}}, d));

    // One item of each phase, sent statement by statement.
    const auto price = [](bool in) -> std::optional<LastPrice> {
        // An incoming price is known and an outgoing one is missing, so the programs are built
        // with both cases.
        if (in) return LastPrice{dec("9.876"), QDate(2026, 3, 7)};
        return std::nullopt;
    };
    const std::vector<SheetRow> sheets{{3, dec("10"), dec("1"), dec("100.5")}};
    const std::vector<SummaryRow> sums{{3, 1, true, dec("5.555"), dec("55")}, {3, 2, false, dec("1"), dec("-2")}};
    const std::vector<TransferRow> transfers{{3, 4, true, dec("6"), dec("60")}, {3, 5, false, dec("-1"), dec("-10")}};
    const std::vector<std::pair<QString, ItemProgram>> programs{
        {QStringLiteral("fuel"), fuelProgram(7, {3, 4}, sheets, sums, transfers, price)},
        {QStringLiteral("oil"), depotProgram(oilKind(), 8, sheets, sums, transfers, price)},
        {QStringLiteral("goods"), depotProgram(goodsKind(), 9, sheets, sums, transfers, price)},
        {QStringLiteral("accounts"), accountProgram(11, {{true, dec("5"), dec("1")}, {false, dec("2"), dec("0")}},
                                                    {{1, true, QStringLiteral("D"), false, dec("7")},
                                                     {2, false, QStringLiteral("N"), true, dec("3")}})}};
    std::vector<ItemProgram> group;
    for (const auto& [phase, program] : programs) {
        QStringList texts;
        QString depotRead; // the depot test before a depot step
        for (const Step& s : program.steps) {
            // A step is either a plain statement or a depot step. Statements marked unsent are
            // left out, since the corpus holds what goes to the server.
            if (const auto* st = std::get_if<Statement>(&s)) {
                if (!st->unsent) texts << render(*st, d);
                continue;
            }
            const auto& dp = std::get<DepotStep>(s);
            // Both the update and the insert of a depot step are rendered, whichever of them a
            // real run would need. The read that tests for the depot is kept from the first such
            // step only.
            texts << renderDepotUpdate(dp) << renderDepotInsert(dp);
            if (depotRead.isEmpty()) depotRead = selectOf(QStringLiteral("ksl") + dp.table, {depotClause(dp)}, d);
        }
        // Steps can render to the same text. The first of each is kept and the numbering follows:
        // A, B, A gives /1 for A and /2 for B.
        texts.removeDuplicates();
        b.addAll(QStringLiteral("recalc/item/") + phase, texts);
        if (!depotRead.isEmpty()) b.add(QStringLiteral("recalc/depot-exists/") + phase, depotRead);
        group.push_back(program);
    }

    // The same items folded into one group's set statements, as one transaction sends them.
    const Folded folded = fold(group);
    QStringList folds;
    for (const Statement& s : folded.updates)
        folds << renderFolded(s, d);
    b.addAll(QStringLiteral("recalc/folded"), folds);
    std::vector<Statement> updates = folded.updates;
    for (const FoldedDepot& f : folded.depots) {
        b.add(QStringLiteral("recalc/depot-lookup/") + f.table,
              depotLookup(f.table, f.itemColumn, {QString::number(f.item), QStringLiteral("12")}));
        updates.push_back(depotUpdate(f));
    }
    // Updates come first and inserts after them; the batch below keeps this order.
    const QStringList sets = renderSetUpdates(updates, d) + renderSetInserts(folded.depots);
    b.addAll(QStringLiteral("recalc/set"), sets);
    QStringList batch = sets;
    // Goes in front to hold for the statements behind it. A dialect without such a setting gives
    // an empty text, and the batch then starts with the updates.
    if (!d.abortOnError().isEmpty()) batch.prepend(d.abortOnError());
    b.add(QStringLiteral("recalc/batch"), batch.join(QStringLiteral(";\n")));
    b.add(QStringLiteral("recalc/transaction-open"), d.transactionOpen());
    b.add(QStringLiteral("recalc/probe"), QStringLiteral("SELECT 1"));
}

void credit(Builder& b, const Dialect& d) {
    b.add(QStringLiteral("credit/accounts"), accountsStatement());
    b.add(QStringLiteral("credit/sales"), salesStatement(QDate(2026, 3, 7), 2));
    // The result is dereferenced, so the sample amounts must be ones that yield a statement; one
    // is positive and one negative.
    b.add(QStringLiteral("credit/push"), *pushStatement(dec("1500.5"), dec("-20.125"), 7));
    b.add(QStringLiteral("credit/read/cheque-movements"),
          adapterstatements::narrowed(selectOf(QStringLiteral("kslceksenhar"), {movementsClause(7)}, d),
                                      {QStringLiteral("cbag"), QStringLiteral("referans")}));
    b.add(QStringLiteral("credit/read/open-sales"),
          adapterstatements::narrowed(selectOf(QStringLiteral("kposveresiye"), {openSalesClause()}, d),
                                      {QStringLiteral("cari"), QStringLiteral("kredig"), QStringLiteral("sira")}));
}

void backup(Builder& b, const Dialect& d) {
    b.add(QStringLiteral("backup/call"), backupCall());
    if (!d.backupCheck().statement.isEmpty()) b.add(QStringLiteral("backup/verify"), d.backupCheck().statement);
    // The three outcomes of a check: passed, failed, and nullopt for not checked.
    b.add(QStringLiteral("backup/note-verified"), verifiedNote(true));
    b.add(QStringLiteral("backup/note-failed"), verifiedNote(false));
    b.add(QStringLiteral("backup/note-unchecked"), verifiedNote(std::nullopt));
    b.add(QStringLiteral("backup/note-counts"), countsNote());
    b.add(QStringLiteral("backup/row-count"), rowCount(QStringLiteral("ayakit")));
    // The restore test and the restore.
    const auto some = [&](const QString& name, const QString& sql) {
        // Keeps empty texts out: a dialect returns one for a step it does not have.
        if (!sql.isEmpty()) b.add(name, sql);
    };
    some(QStringLiteral("backup/database-size"), d.databaseSize());
    some(QStringLiteral("backup/database-exists"), d.databaseExists());
    some(QStringLiteral("backup/file-list"), d.backupFileList());
    some(QStringLiteral("backup/file-folders"), d.defaultFileFolders());
    some(QStringLiteral("backup/create-database"), d.createDatabase(QStringLiteral("ABC_2026_sinama")));
    some(QStringLiteral("backup/restore"), d.restoreDatabase(2));
    some(QStringLiteral("backup/check-database"), d.checkDatabase());
    // A list, since dropping can take several statements; an empty one adds nothing, so some() is
    // not needed.
    b.addAll(QStringLiteral("backup/drop-database"), d.dropDatabase(QStringLiteral("ABC_2026_sinama")));
}

void integration(Builder& b) {
    b.add(QStringLiteral("integration/lines-on-day"), linesOnDayStatement());
    b.add(QStringLiteral("integration/written-name"), writtenNameStatement());
    b.add(QStringLiteral("integration/unmarked-line"), unmarkedLineStatement(42));
    b.add(QStringLiteral("integration/mark"), markStatement({QStringLiteral("1"), QStringLiteral("2")}));
    b.add(QStringLiteral("integration/company-of"), companyOfStatement());
    b.add(QStringLiteral("integration/unwritten"), unwrittenStatement());
}

void schema(Builder& b) {
    const QDir dir(QStringLiteral(RURADIZ_SOURCE_DIR "/vcxler/schema/mssql"));
    // Sorted by name, because the order in which a folder lists its files is not the same
    // everywhere.
    for (const QString& file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly)) continue;
        // chopped(4) takes off .sql, so the first batch of company.sql is schema/company/1.
        b.addAll(QStringLiteral("schema/") + file.chopped(4), splitAtGo(QString::fromUtf8(f.readAll())));
    }
}

} // namespace

Corpus renderCorpus(const Dialect& d) {
    Corpus out;
    Builder b(out);
    adapters(b, d);
    recalc(b, d);
    credit(b, d);
    backup(b, d);
    integration(b);
    // The scripts are T-SQL, so they belong to the SQL Server corpus alone.
    if (d.kind == Dialect::Kind::MSSql) schema(b);
    return out;
}

// An entry is a name comment, the text and GO on a line of its own, so that splitAtGo can take the
// result apart again with the name in front of each text.
QString corpusFile(const Corpus& c) {
    QString out = QStringLiteral("-- Every statement text the program sends to SQL Server, by name; rendered by\n"
                                 "-- tests/vcxler/tsql_corpus_test.cpp.\n");
    for (const CorpusText& t : c)
        out += QStringLiteral("\n-- name: ") + t.name + QLatin1Char('\n') + t.sql + QStringLiteral("\nGO\n");
    return out;
}

// GO counts in any case and with blanks around it, but only alone on its line: GO 5 or a column
// named go does not split. From a, GO, a comment, go and b, each on its own line, come the two
// batches a and b.
QStringList splitAtGo(const QString& script) {
    static const QRegularExpression go(QStringLiteral("^[ \\t]*GO[ \\t]*$"),
                                       QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString& part : script.split(go)) {
        const QString batch = part.trimmed();
        // A batch of comments alone sends nothing.
        QString code = batch;
        code.remove(QRegularExpression(QStringLiteral("--[^\\n]*")));
        if (!code.trimmed().isEmpty()) out << batch;
    }
    return out;
}

// Gives the labels of the PostgreSQL forms found, in the order of the table below: SELECT a::int
// FROM t LIMIT 1 gives LIMIT and ::, while [limit] or 'x::y' gives nothing.
QStringList foreignForms(const QString& sql) {
    // String literals, bracketed names and comments say nothing of the dialect.
    QString code = sql;
    // Literals go before comments, or the -- in 'a -- b' would take the rest of the line with it
    // and hide what follows. The pattern reads a doubled quote as part of the literal, so 'it''s'
    // goes as one.
    code.remove(QRegularExpression(QStringLiteral("'(?:[^']|'')*'")));
    code.remove(QRegularExpression(QStringLiteral("\\[[^\\]]*\\]")));
    code.remove(QRegularExpression(QStringLiteral("--[^\\n]*")));
    // The shortest match is taken, so code between two block comments is kept.
    code.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    static const std::vector<std::pair<QString, QRegularExpression>> forms{
        {QStringLiteral("LATERAL"),
         QRegularExpression(QStringLiteral("\\bLATERAL\\b"), QRegularExpression::CaseInsensitiveOption)},
        {QStringLiteral("LIMIT"),
         QRegularExpression(QStringLiteral("\\bLIMIT\\b"), QRegularExpression::CaseInsensitiveOption)},
        {QStringLiteral("ILIKE"),
         QRegularExpression(QStringLiteral("\\bILIKE\\b"), QRegularExpression::CaseInsensitiveOption)},
        {QStringLiteral("RETURNING"),
         QRegularExpression(QStringLiteral("\\bRETURNING\\b"), QRegularExpression::CaseInsensitiveOption)},
        {QStringLiteral("::"), QRegularExpression(QStringLiteral("::"))},
        {QStringLiteral("$1"), QRegularExpression(QStringLiteral("\\$[0-9]"))},
    };
    QStringList found;
    // The label $1 stands for a dollar sign before any digit, so $2 is reported under it too.
    for (const auto& [label, re] : forms)
        if (re.match(code).hasMatch()) found << label;
    return found;
}
