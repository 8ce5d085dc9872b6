#pragma once

#include "vcxler/dialect.h"

#include <QString>
#include <QStringList>
#include <vector>

// Every statement text the program sends, each under a stable name, rendered without a server.
struct CorpusText {
    QString name;
    QString sql;
};
using Corpus = std::vector<CorpusText>;

// The texts as the given dialect renders them; the schema scripts of vcxler/schema/mssql (split at
// GO) come with the T-SQL ones only.
Corpus renderCorpus(const Dialect& d);

// The corpus as one file: a header, then per text "-- name: NAME", the text, and a line "GO".
QString corpusFile(const Corpus& c);
// The batches of a script, split at lines holding only GO; empty batches left out.
QStringList splitAtGo(const QString& script);

// Forms of other servers found in a text, outside its string literals and comments:
// LATERAL, LIMIT, ILIKE, RETURNING, "::" and "$1"-style parameters.
QStringList foreignForms(const QString& sql);
