#pragma once

#include "config/result.h"
#include "ui/schedulegroup.h"

#include <QWidget>

class Adapter;
class LocalSet;
class Prompter;
class QLineEdit;

// The editor of the three calendar schedules and of the integration file time. Its controls are
// not bound to the settings row: they are filled by the start-up load and by every opening from
// the tray, both alike, and written back only by a save.
class ScheduleEditor : public QWidget {
    Q_OBJECT
public:
    explicit ScheduleEditor(QWidget* parent = nullptr);

    // On the first row of the settings set, all three groups and the integration time; an empty set
    // leaves blank values in the controls. The tray opening loads the same way, so the window never
    // shows a value that is not stored.
    void startupLoad(LocalSet& settings);
    void trayReload(LocalSet& settings) { startupLoad(settings); }
    // Every control into the first row; nothing when the set is empty.
    void writeTo(LocalSet& settings) const;

    // The first box that keeps the settings from being saved, with the words for the user.
    ScheduleProblem problem() const;

    // Refuses boxes that could never fire (message, nothing stored), asks, writes the first row of
    // `vizedar`, sends it with overwrite and reports with notices. False when refused or the user
    // said No. A Failure, in the box's "Error No" form, when nothing was stored (no row, a refused
    // send, the set gone); the standing notice is taken away first and the controls keep what was typed.
    Result<bool> save(Prompter& prompter, Adapter& vizedar) const;

    ScheduleGroup* maintenance() const { return groups[0]; }
    ScheduleGroup* backup() const { return groups[1]; }
    ScheduleGroup* recalculation() const { return groups[2]; }
    // The integration file time box ("dosyala") and its row with the label, placed by the window.
    QLineEdit* integrationTime() const { return integration; }
    QWidget* integrationRow() const { return integrationLine; }

private:
    ScheduleGroup* groups[3];
    QLineEdit* integration;
    QWidget* integrationLine;
};
