/*
 * Sets one bit of the extended window style, clears another and writes the rest back as read.
 */
#include "ui/toolwindow.h"

#include <QWidget>

#include <windows.h>

void keepOutOfTaskbar(QWidget* window) {
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    const LONG style = GetWindowLongW(hwnd, GWL_EXSTYLE);
    SetWindowLongW(hwnd, GWL_EXSTYLE, (style | WS_EX_TOOLWINDOW) & ~WS_EX_APPWINDOW);
}
