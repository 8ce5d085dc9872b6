#include "platform/quietconsole.h"

#include <termios.h>
#include <unistd.h>

struct QuietConsole::Saved {
    termios before{};
};

QuietConsole::QuietConsole() {
    auto s = std::make_unique<Saved>();
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &s->before) != 0)
        return;
    termios quiet = s->before;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    saved = std::move(s);
}

QuietConsole::~QuietConsole() {
    if (saved)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved->before);
}

bool QuietConsole::console() const { return saved != nullptr; }
