#pragma once

#include <QString>
#include <system_error>

// The system's text for an errno value. std::strerror may share one buffer between threads;
// the standard library's category does not.
inline QString osErrorText(int code) {
    return QString::fromLocal8Bit(std::generic_category().message(code).c_str());
}
