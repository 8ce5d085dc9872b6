#pragma once

#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "startup/credentials.h"
#include "startup/installsettings.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

// yedeksaati while no backup has ended in the current minute. Not a minute of the day, so a
// backup set for 00:00 still runs.
inline const QString backupIdle = QStringLiteral("--:--");

// The state the jobs share: the main window's properties, the system adapters, the timers,
// the activity list and the credentials. Owned by the main window; tests build it alone.
class Assistant : public QObject {
    Q_OBJECT
public:
    Assistant(Paths paths, InstallSettings install, Prompter& prompter, Clock& clock, QObject* parent = nullptr);
    ~Assistant() override;

    // Activity list: append only.
    void addLine(const QString& line);
    const QStringList& lines() const { return activity; }

    // Re-reads srv, us, pas from the settings file; all three empty when it is missing.
    // Returns the error of an unusable entry, empty otherwise.
    QString rereadCredentials();

    // New connections with the current credentials; throw DbError.
    std::unique_ptr<Connection> openOledb(const QString& database) const;
    std::unique_ptr<Connection> openOdbc(const QString& database) const;

    // Today's date as dd/mm/yyyy, and the current hh:mm.
    QString today() const;
    QString hhmm() const;

    Paths paths;
    InstallSettings install;
    Prompter& prompter;
    Clock& clock;

    Credentials creds; // srv, us, pas
    std::unique_ptr<Connection> aconn;

    // Window properties.
    int ilk = 1;
    int ekr_x = 0;
    int ekr_y = 0;
    QString tipp;
    QString yedeksaati = backupIdle;
    int expryd = 0;
    int impryd = 0;
    int fileyap = 0;
    bool netvar = true;
    bool gitti = false;
    bool geldi = false;
    int kbakiye = 0;
    std::unique_ptr<Connection> lfconn;

    // The seven system tables, on aconn.
    std::unique_ptr<Adapter> vizedar;
    std::unique_ptr<Adapter> backups;
    std::unique_ptr<Adapter> firmalar;
    std::unique_ptr<Adapter> kullanici;
    std::unique_ptr<Adapter> ftpbilgi;
    std::unique_ptr<Adapter> ftpicerik;
    std::unique_ptr<Adapter> ftpparam;

    // Set while a scheduler tick runs, so a nested event loop cannot start another.
    bool inTick = false;
    // The recalculation run, called by the scheduler when due.
    std::function<void()> recalculation;

    // Program-wide adapter slots of the jobs that visit company databases.
    std::unique_ptr<Connection> recalcConnection;
    std::unique_ptr<Connection> creditConnection;

    QTimer Timer1;
    QTimer filedone;
    QTimer ftp_exp;
    QTimer ftp_imp;
    QTimer tmr_kredibakiye;
    QTimer exeyenileme;

Q_SIGNALS:
    void lineAdded(const QString& line);

private:
    QStringList activity;
};

// The company database name: trimmed firma, "_", the year as a plain integer.
QString companyDatabase(const QString& firma, long long year);
