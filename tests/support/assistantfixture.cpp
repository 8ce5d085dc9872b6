#include "tests/support/assistantfixture.h"

#include "startup/opening.h"

TestAssistant::TestAssistant(Station& s, const QDateTime& now) : clock(now) {
    a = std::make_unique<Assistant>(Paths(s.dir()), s.install(), prompter, clock);
    a->creds = s.credentials();
    a->aconn = a->openOledb(QStringLiteral("tervansys"));
    openSystemTables(*a);
}
