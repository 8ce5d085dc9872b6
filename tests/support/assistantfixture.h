#pragma once

#include "jobs/assistant.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "tests/support/station.h"

#include <memory>

// The shared state of a running assistant on the station, with a recording prompter and a
// settable clock, its system tables open, no window.
struct TestAssistant {
    explicit TestAssistant(Station& s, const QDateTime& now = QDateTime(QDate(2026, 3, 7), QTime(7, 30, 0)));

    RecordingPrompter prompter;
    FakeClock clock;
    std::unique_ptr<Assistant> a;
};
