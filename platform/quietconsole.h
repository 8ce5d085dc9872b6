#pragma once

#include <memory>

// While it lives, what is typed on the console is not echoed (a secret being entered). Nothing
// changes when standard input is not a console (quietconsole_nix.cpp, quietconsole_win.cpp).
class QuietConsole {
public:
    QuietConsole();
    ~QuietConsole();
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

    // Whether standard input is a console, so a prompt is worth showing.
    bool console() const;

private:
    struct Saved;
    std::unique_ptr<Saved> saved;
};
