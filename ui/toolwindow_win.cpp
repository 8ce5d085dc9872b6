#include "ui/toolwindow.h"

#include <QWidget>

#include <windows.h>

void keepOutOfTaskbar(QWidget* window) {
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    SetWindowLongW(hwnd, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
}
