// The end of the session as Windows asks it of the program's top-level window: the session may
// still be kept by another program (WM_ENDSESSION with FALSE), and every top-level window of the
// process is told when it ends.
#include "platform/quitrequest.h"
#include "tests/support/core_app.h"

#include <gtest/gtest.h>

#include <windows.h>

TEST(SessionEnd, RunsOnceAndOnlyWhenTheSessionReallyEnds) {
    coreApp();
    int asked = 0, ended = 0;
    QuitRequest quit([] {});
    quit.onSessionEnd(
        [&] {
            ++asked;
            return true;
        },
        [&] { ++ended; });
    HWND window = FindWindowW(L"RuradizSessionEnd", nullptr);
    ASSERT_NE(window, nullptr) << "a top-level window, not a message-only one";

    EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE) << "the end is never refused";
    EXPECT_EQ(asked, 1);
    SendMessageW(window, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    EXPECT_EQ(ended, 0) << "another program kept the session";
    EXPECT_FALSE(QuitRequest::requested());

    EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, 0), TRUE);
    SendMessageW(window, WM_ENDSESSION, TRUE, 0);
    SendMessageW(window, WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(ended, 1);

    quit.remove();
    EXPECT_EQ(FindWindowW(L"RuradizSessionEnd", nullptr), nullptr);
}
