/*
 * Draws the marked icon once from the plain one, then swaps the two whenever the standing reports
 * a change. Balloons arrive by a signal of their own and do not touch the icon.
 */
#include "ui/traystatus.h"

#include "jobs/history/standing.h"

#include <QPainter>
#include <QSystemTrayIcon>
#include <memory>

QIcon markedIcon(const QIcon& base) {
    QIcon marked;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap p = base.pixmap(size, size);
        if (p.isNull()) p = QPixmap(size, size);
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        // At size 32 the disc is 19.2 wide and starts at 12.8, so it ends in the lower right
        // corner.
        const qreal d = size * 0.6;
        const QRectF disc(size - d, size - d, d, d);
        painter.setPen(QPen(Qt::white, std::max(1.0, size / 16.0)));
        painter.setBrush(QColor(0xd0, 0x10, 0x10));
        painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(int(d * 0.8));
        painter.setFont(font);
        painter.drawText(disc, Qt::AlignCenter, QStringLiteral("!"));
        painter.end();
        marked.addPixmap(p);
    }
    return marked;
}

void showStanding(QSystemTrayIcon* tray, Standing& standing) {
    // The icon set at this moment is taken as the plain one.
    const QIcon plain = tray->icon();
    const QIcon marked = markedIcon(plain);
    // Shared, because the connection holds a copy of update and the direct call below must write
    // the same flag.
    auto shownWarning = std::make_shared<bool>(false);
    auto update = [tray, &standing, plain, marked, shownWarning] {
        const bool warning = standing.warning();
        tray->setIcon(warning ? marked : plain);
        tray->setToolTip(standing.toolTip());
        // A balloon about a failure that has since been put right would mislead; an empty
        // message takes it down.
        if (*shownWarning && !warning) tray->showMessage(QString(), QString());
        *shownWarning = warning;
    };
    QObject::connect(&standing, &Standing::changed, tray, update);
    QObject::connect(&standing, &Standing::balloon, tray, [tray](const QString& title, const QString& text) {
        tray->showMessage(title, text, QSystemTrayIcon::Warning, 30000);
    });
    // Shows a state that arose before the connection was made.
    update();
}
