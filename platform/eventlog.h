#pragma once

#include <QString>

// The system's event log, where Windows administrators and their monitoring look first: entries of
// the source "Ruradiz" in the Application log (the setup program registers the source). Elsewhere
// nothing is written (eventlog_nix.cpp, eventlog_win.cpp).
namespace eventlog {
enum class Kind { Error, Warning };
// False when the entry could not be written (no log, a refused source); nobody else is told.
bool report(Kind kind, const QString& text);
} // namespace eventlog
