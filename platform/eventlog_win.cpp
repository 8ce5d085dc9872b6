#include "platform/eventlog.h"

#include <windows.h>

namespace eventlog {
bool report(Kind kind, const QString& text) {
    HANDLE source = RegisterEventSourceW(nullptr, L"Ruradiz");
    if (!source) return false;
    // One string, the whole text: the registered message file shows it as it is (event id 1, "%1").
    const std::wstring body = text.left(31000).toStdWString();
    LPCWSTR strings[] = {body.c_str()};
    const WORD type = kind == Kind::Error ? EVENTLOG_ERROR_TYPE : EVENTLOG_WARNING_TYPE;
    const BOOL ok = ReportEventW(source, type, 0, 1, nullptr, 1, 0, strings, nullptr);
    DeregisterEventSource(source);
    return ok != FALSE;
}
} // namespace eventlog
