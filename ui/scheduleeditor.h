#pragma once

#include <QWidget>

class Adapter;
class LocalSet;
class Prompter;
class QLineEdit;
class ScheduleGroup;

// The editor of the three calendar schedules and of the integration file time. Its controls are
// not bound to the settings row: they are filled by the start-up load and the tray reload and
// written back only by a save.
class ScheduleEditor : public QWidget {
    Q_OBJECT
public:
    explicit ScheduleEditor(QWidget* parent = nullptr);

    // On the first row of the settings set; an empty set leaves blank values in the controls.
    void startupLoad(LocalSet& settings);
    // Maintenance, backup and the integration time only; the recalculation group keeps what it holds.
    void trayReload(LocalSet& settings);
    // Every control into the first row; nothing when the set is empty.
    void writeTo(LocalSet& settings) const;

    // Asks, writes the first row of `vizedar`, sends it with overwrite and reports with notices.
    // False when the user said No. Throws DbError when the set is gone or its re-read fails.
    bool save(Prompter& prompter, Adapter& vizedar) const;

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
