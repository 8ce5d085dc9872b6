#pragma once

#include <QIcon>

class QSystemTrayIcon;
class Standing;

// The icon with the warning mark: a red disc with "!" over its lower right quarter.
QIcon markedIcon(const QIcon& base);

// Keeps the tray icon's tip, icon and balloons in step with how things stand.
void showStanding(QSystemTrayIcon* tray, Standing& standing);
