#pragma once

#include "jobs/systemtables.h"

// What the backup touches of the system tables: the settings row, the company list and the list
// of backups made.
struct BackupTables {
    BackupTables(SystemTables& t) : vizedar(t.vizedar), firmalar(t.firmalar), backups(t.backups) {}
    std::unique_ptr<Adapter>& vizedar;
    std::unique_ptr<Adapter>& firmalar;
    std::unique_ptr<Adapter>& backups;
};

// What the restore test touches: the company list and the list of backups made.
struct RestoreTestTables {
    RestoreTestTables(SystemTables& t) : firmalar(t.firmalar), backups(t.backups) {}
    std::unique_ptr<Adapter>& firmalar;
    std::unique_ptr<Adapter>& backups;
};
