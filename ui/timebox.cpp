/*
 * A masked line edit that handles a typed colon as a cursor move and leaves other keys to
 * `QLineEdit`.
 */
#include "ui/timebox.h"

#include <QKeyEvent>

TimeBox::TimeBox(const QString& mask_, const QString& initial, QWidget* parent) : QLineEdit(parent), mask(mask_) {
    setObjectName(QStringLiteral("Text1"));
    setInputMask(mask);
    setText(initial);
    setAlignment(Qt::AlignCenter);
    setFixedWidth(mask.size() > 5 ? 78 : 60);
}

void TimeBox::keyPressEvent(QKeyEvent* event) {
    const QLatin1Char colon(':');
    if (event->text() != QString(colon)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // With "xx:xx:xx", a colon typed at position 1 moves the cursor to 3; at 3 it stays, as
    // position 2 holds a colon. After the last colon it has no effect.
    const int at = hasSelectedText() ? selectionStart() : cursorPosition();
    if (at == 0 || mask.at(at - 1) != colon) {
        const qsizetype next = mask.indexOf(colon, at);
        if (next >= 0) setCursorPosition(int(next) + 1);
    }
    event->accept();
}
