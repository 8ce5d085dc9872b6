#include "jobs/scheduler/tick.h"

#include "jobs/assistant.h"
#include "jobs/backup/yedekle.h"
#include "jobs/scheduler/due.h"

void duzenle(Assistant&) {}

QString tickErrorLine(const Assistant& a, const QString& message) {
    return QStringLiteral("[ ") + a.tipp.trimmed() + QStringLiteral(" - ") + a.today() + QStringLiteral(" ] ") +
           message;
}

void schedulerTick(Assistant& a) {
    // A message box or notice of a job runs a nested loop in which Timer1 may fire again.
    if (a.inTick)
        return;
    a.inTick = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{a.inTick};

    try {
        if (!a.vizedar)
            throw DbError(0, QStringLiteral("vizedar tablosu açık değil."));
        a.vizedar->reread();
        const QString credentialError = a.rereadCredentials();
        if (!credentialError.isEmpty())
            throw DbError(0, credentialError);

        auto master = a.openOledb(QStringLiteral("master"));
        LocalSet& settings = a.vizedar->rows();
        settings.first();
        if (!settings.hasCurrent())
            return; // no settings row: nothing is ever due
        const QDateTime now = a.clock.now();

        if (settings.integer(QStringLiteral("duzenleme")) == 1 &&
            isDue(Schedule::fromSettings(settings, QStringLiteral("d_")), now))
            duzenle(a);

        if (settings.integer(QStringLiteral("yedekleme")) == 1) {
            if (isDue(Schedule::fromSettings(settings, QStringLiteral("y_")), now))
                yedekle(a);
            else
                a.yedeksaati = backupIdle;
        }

        // The backup may have re-read the settings set; take the first row again.
        LocalSet& after = a.vizedar->rows();
        after.first();
        if (after.hasCurrent() && after.integer(QStringLiteral("dguncelle")) == 1 &&
            isDue(Schedule::fromSettings(after, QStringLiteral("dg_")), now) && a.recalculation)
            a.recalculation();
    } catch (const DbError& e) {
        a.addLine(tickErrorLine(a, e.message));
    } catch (const std::exception& e) {
        a.addLine(tickErrorLine(a, QString::fromUtf8(e.what())));
    }
}
