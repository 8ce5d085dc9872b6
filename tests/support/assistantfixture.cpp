#include "tests/support/assistantfixture.h"

#include "jobs/systemtables.h"

#include <QCoreApplication>

TestAssistant::TestAssistant(Station& s, const QDateTime& now) : clock(now) {
    // Timers need an application object; GUI tests bring their own.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    a = std::make_unique<Assistant>(Paths(s.dir()), s.install(), prompter, clock);
    a->creds = s.credentials();
    a->tables.aconn = a->openOdbc(QStringLiteral("tervansys"));
    openSystemTables(*a, a->tables);
}
