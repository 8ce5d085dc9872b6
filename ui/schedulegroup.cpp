/*
 * Maps one schedule between its fields in the settings row and a toggle, three mode options and a
 * page for each mode. Field names are built from the prefix, so "d_" and "saat" give "d_saat".
 * Modes are numbered from 1 while arrays and pages count from 0, hence the many `n - 1`. Loading
 * fills the page of the stored mode, and checking and saving look only at the page of the chosen
 * one. `problem` should be asked before `save`, which writes what the controls hold without
 * checking it.
 */
#include "ui/schedulegroup.h"

#include "ui/timebox.h"
#include "ui/togglebutton.h"
#include "vcxler/decimal.h"
#include "vcxler/localset.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Wraps the value as a `Decimal`, so the flag, the day ticks and the month day all reach the row
// as the same type.
QVariant number(long long v) {
    return QVariant::fromValue(Decimal(v));
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}

} // namespace

// Both digits of a field are required: "07:30:00" passes, "7:30:00" and "24:00:00" do not. A place
// left blank in the box shortens the text, so it fails here as well.
bool isTimeOfDay(const QString& text, bool withSeconds) {
    static const QRegularExpression hhmmss(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$"));
    static const QRegularExpression hhmm(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return (withSeconds ? hhmmss : hhmm).match(text).hasMatch();
}

ScheduleGroup::ScheduleGroup(const QString& caption_, QString activeField_, QString prefix_, QWidget* parent)
    : QGroupBox(caption_, parent), activeField(std::move(activeField_)), prefix(std::move(prefix_)) {
    // "x" takes any character but a blank; a blank place is simply left out of the text.
    const QString mask = QStringLiteral("xx:xx:xx");
    const QString initial = QStringLiteral("00:00:00");

    toggleButton = new ToggleButton(this);
    toggleButton->setFixedSize(72, 26);

    optionGroup = new QButtonGroup(this);
    auto* optionRow = new QHBoxLayout;
    const char* optionCaptions[] = {"GÜNLÜK", "HAFTALIK", "AYLIK"};
    for (int i = 0; i < 3; ++i) {
        options[i] = new QRadioButton(QString::fromUtf8(optionCaptions[i]), this);
        options[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        options[i]->setCursor(Qt::PointingHandCursor);
        // The button ids are 1 to 3, because `idClicked` passes the id straight to `chooseOption`
        // and `option` returns it.
        optionGroup->addButton(options[i], i + 1);
        optionRow->addWidget(options[i]);
    }
    optionRow->addStretch();

    stack = new QStackedWidget(this);
    const char* pageNames[] = {"Günlük", "Haftalık", "Aylık"};
    QWidget* page[3];
    for (int i = 0; i < 3; ++i) {
        page[i] = new QWidget(stack);
        page[i]->setObjectName(QString::fromUtf8(pageNames[i]));
        page[i]->setAccessibleName(QString::fromUtf8(pageNames[i]));
        // The pages have separate time boxes, so a time typed on one page does not carry over when
        // another mode is chosen.
        times[i] = new TimeBox(mask, initial, page[i]);
        stack->addWidget(page[i]);
    }

    auto* dailyPage = new QVBoxLayout(page[0]);
    dailyPage->setContentsMargins(4, 6, 4, 0);
    auto* daily = new QHBoxLayout;
    daily->addWidget(caption(QStringLiteral("Başlangıç : "), page[0]));
    daily->addWidget(times[0]);
    daily->addStretch();
    dailyPage->addLayout(daily);
    dailyPage->addStretch();

    auto* weeklyPage = new QVBoxLayout(page[1]);
    weeklyPage->setContentsMargins(4, 4, 4, 0);
    auto* weekly = new QGridLayout;
    weekly->setHorizontalSpacing(10);
    weekly->setVerticalSpacing(4);
    const char* dayCaptions[] = {"PAZARTESİ", "SALI", "ÇARŞAMBA", "PERŞEMBE", "CUMA", "CUMARTESİ", "PAZAR"};
    for (int i = 0; i < 7; ++i) {
        days[i] = new QCheckBox(QString::fromUtf8(dayCaptions[i]), page[1]);
        days[i]->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        // Four boxes fill the first row and three the second: CUMA, index 4, lands in row 1,
        // column 0. The order of the captions matters, since index i is stored in field gun(i +
        // 1).
        weekly->addWidget(days[i], i / 4, i % 4);
    }
    auto* weeklyTime = new QHBoxLayout;
    weeklyTime->addWidget(caption(QStringLiteral("Başlangıç"), page[1]));
    weeklyTime->addWidget(times[1]);
    weeklyTime->addStretch();
    weeklyPage->addLayout(weekly);
    weeklyPage->addLayout(weeklyTime);
    weeklyPage->addStretch();

    monthList = new QComboBox(page[2]);
    monthList->setObjectName(QStringLiteral("Combo1"));
    monthList->setEditable(false);
    // Entry d sits at index d - 1, which `loadMode` relies on. The list ends at 30, so day 31
    // cannot be chosen.
    for (int d = 1; d <= 30; ++d)
        monthList->addItem(QString::number(d));
    monthList->setFixedWidth(60);
    auto* monthlyPage = new QVBoxLayout(page[2]);
    monthlyPage->setContentsMargins(4, 6, 4, 0);
    auto* monthly = new QHBoxLayout;
    monthlyPage->addLayout(monthly);
    monthlyPage->addStretch();
    monthly->addWidget(caption(QStringLiteral("Gün Seçimi"), page[2]));
    monthly->addWidget(monthList);
    monthly->addSpacing(18);
    monthly->addWidget(caption(QStringLiteral("Başlangıç"), page[2]));
    monthly->addWidget(times[2]);
    monthly->addStretch();

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(toggleButton, 0, 0);
    layout->addLayout(optionRow, 0, 1);
    layout->addWidget(stack, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    // `idClicked` comes from user clicks, not from `setChecked`, so `chooseOption` does not call
    // itself. Code that changes the mode must go through `chooseOption`, or the page would not
    // follow the button.
    connect(optionGroup, &QButtonGroup::idClicked, this, &ScheduleGroup::chooseOption);
    chooseOption(1);
}

int ScheduleGroup::option() const {
    // `checkedId` is -1 when no button is checked; that counts as option 1, so callers can index
    // with the result minus one.
    return optionGroup->checkedId() < 1 ? 1 : optionGroup->checkedId();
}

void ScheduleGroup::chooseOption(int n) {
    // `at` throws for n outside 1 to 3, before the page is changed.
    options.at(n - 1)->setChecked(true);
    stack->setCurrentIndex(n - 1);
}

// Only the page of the stored mode is filled; the other pages keep what they showed before,
// including day ticks.
void ScheduleGroup::loadMode(const LocalSet& row) {
    const QString mode = row.text(field("gunayyil"));
    const QString time = row.value(field("saat")).toString();
    if (mode == QLatin1String("G")) {
        chooseOption(1);
        times[0]->setText(time);
    } else if (mode == QLatin1String("A")) {
        chooseOption(2);
        times[1]->setText(time);
        for (int n = 1; n <= 7; ++n)
            days[n - 1]->setChecked(row.integer(field("gun") + QString::number(n)) == 1);
    } else {
        // A mode other than "G" or "A", a blank one included, is shown as monthly.
        chooseOption(3);
        times[2]->setText(time);
        // Entry n is the text "n"; a day outside 1..30 shows no entry.
        const long long day = row.integer(field("ayingunu"));
        // Day 15 selects index 14, while 0 or 31 gives -1, which clears the selection.
        monthList->setCurrentIndex(day >= 1 && day <= monthList->count() ? static_cast<int>(day - 1) : -1);
    }
}

void ScheduleGroup::load(const LocalSet& row) {
    toggleButton->setValue(static_cast<int>(row.integer(activeField)));
    loadMode(row);
}

QString ScheduleGroup::groupCaption() const {
    // One of the captions ends in a blank, which would otherwise show before the closing quote in
    // messages.
    return title().trimmed();
}

ScheduleProblem ScheduleGroup::problem() const {
    const int n = option();
    const QString where = QStringLiteral("\"%1\" grubunda %2 seçeneğinin").arg(groupCaption(), options[n - 1]->text());
    QLineEdit* time = times[n - 1];
    // The time is checked even when the group is switched off, since `save` stores it either way.
    // One `arg` call fills both places, so a "%1" typed into the box is not taken for a place
    // marker.
    if (!isTimeOfDay(time->text(), true))
        return {QStringLiteral("%1 \"Başlangıç\" saati \"%2\" geçerli bir saat değil.\n"
                               "Saati ss:dd:sn biçiminde, 00:00:00 ile 23:59:59 arasında yazın (örneğin 07:30:00).")
                    .arg(where, time->text()),
                time};
    // A group that is switched off may be saved without a day; the checks below concern active
    // ones.
    if (toggleButton->value() != 1) return {};
    if (n == 2 && std::none_of(days.begin(), days.end(), [](const QCheckBox* d) { return d->isChecked(); }))
        return {QStringLiteral("%1 gün kutularından (PAZARTESİ ... PAZAR) hiçbiri işaretli değil; plan hiç çalışmaz.\n"
                               "En az bir gün işaretleyin ya da grubu \"Pasif\" yapın.")
                    .arg(where),
                days[0]};
    if (n == 3 && monthList->currentIndex() < 0)
        return {QStringLiteral("%1 \"Gün Seçimi\" kutusunda gün seçili değil; plan hiç çalışmaz.\n"
                               "1 ile 30 arasında bir gün seçin ya da grubu \"Pasif\" yapın.")
                    .arg(where),
                monthList};
    return {};
}

// Fields of the modes not chosen are left as they are in the row: saving a daily schedule keeps
// the stored gun1 to gun7 and ayingunu.
void ScheduleGroup::save(LocalSet& row) const {
    row.setValue(activeField, number(toggleButton->value()));
    switch (option()) {
    case 1:
        row.setValue(field("gunayyil"), QStringLiteral("G"));
        row.setValue(field("saat"), times[0]->text());
        break;
    case 2:
        row.setValue(field("gunayyil"), QStringLiteral("A"));
        row.setValue(field("saat"), times[1]->text());
        for (int n = 1; n <= 7; ++n)
            row.setValue(field("gun") + QString::number(n), number(days[n - 1]->isChecked() ? 1 : 0));
        break;
    default:
        row.setValue(field("gunayyil"), QStringLiteral("Y"));
        row.setValue(field("saat"), times[2]->text());
        // No selection is stored as 0, which `loadMode` turns back into no selection.
        row.setValue(field("ayingunu"), number(monthList->currentIndex() < 0 ? 0 : monthList->currentText().toInt()));
        break;
    }
}
