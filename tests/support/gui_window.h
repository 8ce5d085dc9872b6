#pragma once

// The main window on the test station: an assistant with a recording prompter and a settable
// clock, its system connection open, and the window opened on it.

#include "app/resident.h"
#include "jobs/assistant.h"
#include "jobs/history/history.h"
#include "tests/support/gui_app.h"
#include "tests/support/station.h"
#include "ui/frmmain.h"

#include <QDir>
#include <QEvent>
#include <gtest/gtest.h>
#include <memory>

// Counts show and hide events of main windows, so "hidden again" is told from "never shown".
struct ShowHideWatch : QObject {
    int shown = 0;
    int hidden = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (qobject_cast<frmmain*>(o)) {
            if (e->type() == QEvent::Show) ++shown;
            if (e->type() == QEvent::Hide) ++hidden;
        }
        return false;
    }
};

struct WindowRig {
    explicit WindowRig(Station& s) : station(s) {
        guiApp();
        a = std::make_unique<Assistant>(Paths(s.dir()), s.install(), prompter, clock);
        a->context.creds = s.credentials();
        a->tables.aconn = a->context.openOdbc(QStringLiteral("tervansys"));
    }
    ~WindowRig() {
        w.reset();
        a.reset();
        // The next window starts as on a fresh day, not with the lines this one left in the history.
        QDir(historyFolder(Paths(station.dir()))).removeRecursively();
    }

    // Opens as the resident program does and waits until the window has been shown and has hidden
    // itself at its first activation; a window that never appeared fails here.
    frmmain& open(const std::vector<Job>& jobs = jobTable()) {
        ShowHideWatch watch;
        QCoreApplication::instance()->installEventFilter(&watch);
        w.reset(openResident(*a, jobs).value());
        const bool hid = waitFor([&] { return watch.shown > 0 && watch.hidden > 0 && w->ilk == 0 && !w->isVisible(); });
        QCoreApplication::instance()->removeEventFilter(&watch);
        EXPECT_TRUE(hid) << "shown " << watch.shown << " hidden " << watch.hidden << " ilk " << w->ilk;
        return *w;
    }

    Station& station;
    RecordingPrompter prompter;
    // Away from every schedule time the tests store, so no scheduler tick starts a job.
    FakeClock clock{QDateTime(QDate(2026, 3, 7), QTime(3, 17, 0))};
    std::unique_ptr<Assistant> a;
    std::unique_ptr<frmmain> w;
};

// The settings row anew: the table's defaults, then the assignments (SQL "col = value, ...").
inline void writeSettings(Station& s, const QString& assignments) {
    s.psql(QStringLiteral("tervansys"),
           QStringLiteral("DELETE FROM asistan; INSERT INTO asistan DEFAULT VALUES;") +
               (assignments.isEmpty() ? QString()
                                      : QStringLiteral(" UPDATE asistan SET ") + assignments + QLatin1Char(';')));
}

// Columns of the stored settings row, "|"-separated, text trailing blanks kept.
inline QString storedSettings(Station& s, const QString& columns) {
    return s.psql(QStringLiteral("tervansys"), QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM asistan"));
}
