#pragma once

#include "config/result.h"

#include <memory>

class Adapter;
class Assistant;
class Connection;
class JobContext;
struct CreditState;

// The seven system tables with the connection they read through. One per thread that runs jobs:
// the resident program's own, lent to the window, and one per worker.
struct SystemTables {
    // Out of line: the connection's type stays out of this header's many readers.
    SystemTables();
    SystemTables(const SystemTables&) = delete;
    SystemTables& operator=(const SystemTables&) = delete;
    ~SystemTables();

    // Adapters go before the connection they read through.
    void close();

    std::unique_ptr<Connection> aconn;
    // The server dropped aconn (a restart): the next tick opens it and the tables anew.
    bool aconnLost = false;

    std::unique_ptr<Adapter> vizedar;
    std::unique_ptr<Adapter> backups;
    std::unique_ptr<Adapter> firmalar;
    std::unique_ptr<Adapter> kullanici;
    std::unique_ptr<Adapter> ftpbilgi;
    std::unique_ptr<Adapter> ftpicerik;
    std::unique_ptr<Adapter> ftpparam;
};

// A job's view of the system tables holds references to the thread's own adapters, so a reopening
// (reopenSystemTables) is seen through it. The job table hands a job the thread's SystemTables;
// the job's own view takes from it only what the job touches.

// The settings row alone: what the online flag touches.
struct SettingsTable {
    SettingsTable(SystemTables& t) : vizedar(t.vizedar) {}
    SettingsTable(std::unique_ptr<Adapter>& vizedar) : vizedar(vizedar) {}
    std::unique_ptr<Adapter>& vizedar;
};

// The parts of the opening that need no screen, in their order; the resident program and --run
// call them.

// Opens the seven system tables on aconn, each in its own guarded step; an error shows the
// "Hata Uyarısı" message and opening goes on with the next table.
void openSystemTables(JobContext& c, SystemTables& t);

// Sets the credit push's kbakiye when the company list has a KREDIBAKIYE column. A Failure, in the
// box's "Error No" form, when the company list is missing (the caller ends the start-up).
Result<bool> detectCreditColumn(const SystemTables& t, CreditState& s);

// Whether aconn still answers a statement; false once the server has dropped it (a restart).
bool systemConnectionAlive(const SystemTables& t);

// Opens aconn again with the current credentials and fills the seven adapters on it anew.
// The failure names what failed; what opened stays, the caller tries again later.
Result<> reopenSystemTables(const JobContext& c, SystemTables& t);
