/*
 * Keeps one number and derives the checked state, caption and colours from it in a single
 * function, which the constructor, the setter and the click handler all end with.
 */
#include "ui/togglebutton.h"

ToggleButton::ToggleButton(QWidget* parent) : QPushButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Qt emits clicked for a user's click but not for setChecked(), so repaintFace() cannot lead
    // back here.
    connect(this, &QAbstractButton::clicked, this, [this](bool checked) {
        current = checked ? 1 : 0;
        repaintFace();
    });
    repaintFace();
}

void ToggleButton::setValue(int v) {
    current = v;
    repaintFace();
}

void ToggleButton::repaintFace() {
    const bool on = current == 1;
    setChecked(on);
    setText(on ? QStringLiteral("Aktif") : QStringLiteral("Pasif"));
    setStyleSheet(on ? QStringLiteral("QPushButton { background-color: rgb(0, 255, 0); color: black; font-weight: bold;"
                                      " border: 1px solid #2f5f2f; border-radius: 3px; padding: 3px 10px; }")
                     : QStringLiteral("QPushButton { background-color: rgb(255, 0, 0); color: white; font-weight: bold;"
                                      " border: 1px solid #6f1f1f; border-radius: 3px; padding: 3px 10px; }"));
}
