/*
 * Builds the assistant on the station's folder: the application object first, then the
 * credentials, then the connection, set before the system tables are opened.
 */
#include "tests/support/assistantfixture.h"

#include "jobs/systemtables.h"

#include "tests/support/core_app.h"
#include "vcxler/connection.h"

TestAssistant::TestAssistant(Station& s, const QDateTime& now) : clock(now) {
    coreApp();
    a = std::make_unique<Assistant>(Paths(s.dir()), s.install(), prompter, clock);
    a->context.creds = s.credentials();
    a->tables.aconn = a->context.openOdbc(QStringLiteral("tervansys"));
    openSystemTables(a->context, a->tables);
}
