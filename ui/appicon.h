#pragma once

#include <QIcon>
#include <QPixmap>

class Paths;

// agent.ico of the installation folder when it is there, else the one built into the program.
QIcon appIcon(const Paths& paths);
// The main window's background picture "vizedar copy.png".
QPixmap backgroundPicture();
