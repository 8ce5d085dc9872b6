#pragma once

class QWidget;

// Keeps a top-level window out of the taskbar and the task switcher. On Windows its extended
// style becomes exactly WS_EX_TOOLWINDOW; on X11 it gets the skip-taskbar and skip-pager states.
// Call it whenever the window is about to be shown: an X11 window manager drops the states of a
// hidden window.
void keepOutOfTaskbar(QWidget* window);
