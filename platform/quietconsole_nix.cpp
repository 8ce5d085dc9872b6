/*
 * Switches off the terminal's ECHO flag in the constructor and puts the earlier settings back in
 * the destructor. Those settings are held twice: in Saved for the normal way out, and in a
 * file-level copy that a signal handler can reach. A null Saved means nothing was changed and
 * nothing needs undoing.
 */
#include "platform/quietconsole.h"

#include <csignal>
#include <iterator>
#include <termios.h>
#include <unistd.h>

namespace {
// Signals that end the program while the code is typed; the terminal must get its echo back.
const int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
termios echoing{};

// The default action is put back before the signal is raised again, so the process ends by that
// signal and its parent sees the real cause.
void restoreAndEnd(int s) {
    tcsetattr(STDIN_FILENO, TCSANOW, &echoing);
    ::signal(s, SIG_DFL);
    ::raise(s);
}
} // namespace

struct QuietConsole::Saved {
    termios before{};
    struct sigaction previous[std::size(endingSignals)]{};
};

QuietConsole::QuietConsole() {
    auto s = std::make_unique<Saved>();
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &s->before) != 0) return;
    // Must be filled before the handlers are installed, because restoreAndEnd writes this copy
    // back as soon as a signal arrives.
    echoing = s->before;
    struct sigaction sa {};
    sa.sa_handler = restoreAndEnd;
    sigemptyset(&sa.sa_mask);
    for (size_t i = 0; i < std::size(endingSignals); ++i)
        ::sigaction(endingSignals[i], &sa, &s->previous[i]);
    termios quiet = s->before;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    // TCSAFLUSH also discards input typed but not yet read.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    saved = std::move(s);
}

QuietConsole::~QuietConsole() {
    if (!saved) return;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved->before);
    for (size_t i = 0; i < std::size(endingSignals); ++i)
        ::sigaction(endingSignals[i], &saved->previous[i], nullptr);
}

bool QuietConsole::console() const {
    return saved != nullptr;
}
