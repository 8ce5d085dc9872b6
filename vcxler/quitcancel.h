#pragma once

#include "base/executor.h"

#include <QSqlQuery>
#include <atomic>
#include <memory>

// A statement the server may hold for long (behind a lock, over a large table) ends when the program
// quits: the driver is asked to cancel it (SQLCancel from the quitting thread), the statement fails
// and what it began in a transaction is the caller's to roll back. With `cancelled`, that is set
// first. Null when the handle is unknown. A statement started after the quit is not cancelled:
// what a quit itself sets back still reads and writes.
std::unique_ptr<Executor::QuitCall> cancelOnQuit(void* statementHandle, std::atomic<bool>* cancelled = nullptr);
// The same, only once the quit's bound has run out: a statement worth finishing (a backup near its
// end) is waited for, and only then stopped on the server, so nothing writes on behind the program.
std::unique_ptr<Executor::QuitCall> cancelAtCutOff(void* statementHandle, std::atomic<bool>* cancelled = nullptr);
// The ODBC statement handle of a prepared query, which its exec() uses; null for another driver.
void* statementHandleOf(const QSqlQuery& q);
