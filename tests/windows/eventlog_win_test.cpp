// The Application event log: one Error and one Warning of the source "Ruradiz". Run alone it checks
// that the system took them; eventlog_wine_test.sh reads what wine reported for them.
#include "platform/eventlog.h"

#include <gtest/gtest.h>

TEST(EventLog, AnErrorAndAWarningAreReported) {
    EXPECT_TRUE(
        eventlog::report(eventlog::Kind::Error, QStringLiteral("yedekle hata ile bitti.\nABC_2027 yedeklenemedi")));
    EXPECT_TRUE(eventlog::report(eventlog::Kind::Warning, QStringLiteral("Yedeği eski: ABC")));
}
