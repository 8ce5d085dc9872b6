/*
 * Clears the console's echo flag for the object's lifetime; GetConsoleMode fails when input is a
 * pipe or a file, which leaves the saved state null and makes the destructor do nothing.
 */
#include "platform/quietconsole.h"

#include <windows.h>

struct QuietConsole::Saved {
    HANDLE in = nullptr;
    DWORD before = 0;
};

QuietConsole::QuietConsole() {
    auto s = std::make_unique<Saved>();
    s->in = GetStdHandle(STD_INPUT_HANDLE);
    if (GetConsoleMode(s->in, &s->before) == 0) return;
    SetConsoleMode(s->in, s->before & ~DWORD(ENABLE_ECHO_INPUT));
    saved = std::move(s);
}

QuietConsole::~QuietConsole() {
    if (saved) SetConsoleMode(saved->in, saved->before);
}

bool QuietConsole::console() const {
    return saved != nullptr;
}
