/*
 * Answers from two top-level window titles; the second is looked up only when the first is absent.
 */
#include "jobs/renewal/mainproduct.h"

#include "platform/instance.h"

bool mainProductRunning() {
    return topLevelWindowExists(QStringLiteral("TERVAN ( Zezeroroz Evizere Diridiz )")) ||
           topLevelWindowExists(QStringLiteral("Tervan Giriş"));
}
