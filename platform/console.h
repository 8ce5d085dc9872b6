#pragma once

#include <QString>
#include <QStringList>

// The Windows program has no console window of its own (none may open at logon). Started from a
// console, its standard streams go to that console, unless they are redirected already; a job run
// from a console prints there (console_nix.cpp, console_win.cpp).
void useParentConsole();

// The program's arguments as the system passed them (on Windows from the wide command line, so
// a folder name outside the ANSI code page arrives whole).
QStringList programArguments(int argc, char** argv);

// Text for standard output and standard error. On a console it is written as the console's own
// characters, whatever code page the console has (857, 1254, 65001); redirected, as UTF-8.
void writeOut(const QString& text);
void writeErr(const QString& text);
