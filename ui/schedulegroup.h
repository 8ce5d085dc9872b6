#pragma once

#include <QGroupBox>
#include <array>

class LocalSet;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class ToggleButton;

// Why settings cannot be saved, in words for the user, and the box to correct; empty text when
// they can.
struct ScheduleProblem {
    QString text;
    QWidget* box = nullptr;
};

// One calendar schedule of the settings row: its toggle, the three mode options and their
// pages (daily time; weekday boxes and time; month day and time). Fields by the schedule's
// active flag ("duzenleme") and prefix ("d_"): mode gunayyil, time saat, days gun1..gun7, ayingunu.
class ScheduleGroup : public QGroupBox {
    Q_OBJECT
public:
    ScheduleGroup(const QString& caption, QString activeField, QString prefix, QWidget* parent = nullptr);

    // From the current record of the settings set: the toggle and the page of the stored mode.
    void load(const LocalSet& row);
    // Toggle, mode, time and the chosen option's further fields into the current record.
    void save(LocalSet& row) const;

    // What keeps the group from being saved. The chosen page's time must be a time of day; an
    // active weekly group needs a ticked day, an active monthly one a chosen day.
    ScheduleProblem problem() const;
    QString groupCaption() const;

    // 1 "GÜNLÜK", 2 "HAFTALIK", 3 "AYLIK".
    int option() const;
    void chooseOption(int n);

    ToggleButton* toggle() const { return toggleButton; }
    QRadioButton* optionButton(int n) const { return options.at(n - 1); }
    QStackedWidget* pages() const { return stack; }
    QLineEdit* timeBox(int page) const { return times.at(page - 1); }
    QCheckBox* dayBox(int n) const { return days.at(n - 1); }
    QComboBox* monthDay() const { return monthList; }

private:
    void loadMode(const LocalSet& row);
    QString field(const char* stem) const { return prefix + QLatin1String(stem); }

    QString activeField;
    QString prefix;
    ToggleButton* toggleButton;
    QButtonGroup* optionGroup;
    std::array<QRadioButton*, 3> options{};
    QStackedWidget* stack;
    std::array<QLineEdit*, 3> times{};
    std::array<QCheckBox*, 7> days{};
    QComboBox* monthList;
};

// hh:mm:ss (withSeconds) or hh:mm on the 24-hour clock with two-digit fields, as the schedules compare it.
bool isTimeOfDay(const QString& text, bool withSeconds);
