#pragma once

#include "vcxler/cursors.h"
#include "vcxler/dberror.h"
#include "vcxler/localset.h"

#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <memory>
#include <unordered_map>

class ServerQuery;

// A table adapter: reads its source into a local set and sends the set's changes back.
class Adapter {
public:
    enum class Scope { Current, All };

    // Throws DbError for a class the catalogue does not hold. Nothing is sent to the server.
    // Arguments: a clause, function call, order column or condition as one text; for the date
    // and shift classes the date (yyyy-MM-dd) and the shift number.
    Adapter(const QString& className, QSqlDatabase db, const QStringList& arguments = {});
    ~Adapter(); // closes its local set
    Adapter(const Adapter&) = delete;
    Adapter& operator=(const Adapter&) = delete;

    void setLocalName(const QString& name) { localName = name; }
    const QString& name() const { return localName; }
    const AdapterClass& adapterClass() const { return *cls; }
    const QString& selectCommand() const { return command; }
    // Reads only these columns when the command reads every column of one source ("select * from");
    // any other command is left as it is.
    void narrow(const QStringList& columns);

    // Fetches the whole result into the local set; throws DbError and builds no set on failure.
    void fill();
    // Runs the select command again; pending changes are discarded; throws DbError. Without a set
    // of its own (never filled, closed, taken over) it fills one under its local name.
    void reread();
    // What a send did. Converts to false on a conflict or a refused statement. With overwrite, a
    // record whose stored row another program deleted meanwhile counts as gone: its change is
    // void and nothing was written for it, yet the send goes on and stays true.
    struct Sent {
        bool ok = true;
        int written = 0;                     // records whose insertion, update or deletion reached their row
        int gone = 0;                        // records whose stored row no longer existed
        operator bool() const { return ok; } // NOLINT: callers test the send as a truth value
        bool wroteNothing() const { return written == 0; }
    };
    // Sends the changes of the local set. The class's re-read follows whatever the result; a
    // failing re-read throws.
    Sent send(Scope scope = Scope::All, bool overwrite = true);
    void close();
    // The server's message for the statement that ended the last send, empty when none did.
    const QString& sendError() const { return lastError; }

    // The adapter's local set, or null when there is none (never filled, closed, or taken over
    // by a fill of another adapter under the same name).
    LocalSet* set() const;
    // The set; throws DbError when there is none, as a later use of a missing set fails.
    LocalSet& rows() const;

    // The columns by which an update or deletion finds its stored row: the key fields, else the
    // update table's primary key, else every column read (empty before the first send that needs it).
    const QStringList& identityColumns() const { return identityNames; }

private:
    std::unique_ptr<LocalSet> read(const QString& setName) const;
    void resolveIdentity(const LocalSet& s);
    enum class Outcome { Sent, Gone, Conflict, Refused };
    // A send's statements by their text, prepared once each: the rows of a send mostly share theirs.
    using Prepared = std::unordered_map<QString, ServerQuery>;
    Outcome sendRecord(LocalSet& s, LocalSet::Record& r, bool overwrite, Prepared& prepared);

    const AdapterClass* cls;
    QSqlDatabase db;
    QString command;
    QString localName;
    QString filledName; // the name the set was filled under
    QStringList identityNames;
    std::vector<int> identity; // field indexes of identityNames
    bool identityResolved = false;
    bool wholeRowIdentity = false;
    QString lastError;
};
