/*
 * Builds the objects through which a quit cancels a running ODBC statement. The two public
 * functions differ only in the moment they pass on to cancelling(), and statementHandleOf()
 * supplies the handle, or null when there is nothing to cancel.
 */
#include "vcxler/quitcancel.h"

#include <QSqlResult>
#include <QVariant>

#ifdef _WIN32
#include <windows.h> // the Windows ODBC headers use its types
#endif
#include <sql.h>

namespace {
std::unique_ptr<Executor::QuitCall> cancelling(void* statementHandle, std::atomic<bool>* cancelled,
                                               Executor::QuitCall::When when) {
    if (!statementHandle) return nullptr;
    // The callback holds the raw handle and flag pointer, so both must outlive the returned
    // object. The flag is set before SQLCancel, so code woken by the failed statement already
    // finds it true.
    return std::make_unique<Executor::QuitCall>(
        [h = SQLHSTMT(statementHandle), cancelled] {
            if (cancelled) *cancelled = true;
            SQLCancel(h);
        },
        when);
}
} // namespace

std::unique_ptr<Executor::QuitCall> cancelOnQuit(void* statementHandle, std::atomic<bool>* cancelled) {
    return cancelling(statementHandle, cancelled, Executor::QuitCall::When::Quit);
}

std::unique_ptr<Executor::QuitCall> cancelAtCutOff(void* statementHandle, std::atomic<bool>* cancelled) {
    return cancelling(statementHandle, cancelled, Executor::QuitCall::When::CutOff);
}

void* statementHandleOf(const QSqlQuery& q) {
    const QSqlResult* r = q.result();
    if (!r) return nullptr;
    // Qt's ODBC driver hands out its statement handle as a SQLHANDLE (a void pointer).
    const QVariant v = r->handle();
    // Size and type name are checked because constData() is then read as a plain pointer.
    if (!v.isValid() || v.metaType().sizeOf() != sizeof(SQLHSTMT) ||
        (qstrcmp(v.typeName(), "SQLHANDLE") != 0 && qstrcmp(v.typeName(), "void*") != 0))
        return nullptr;
    return *static_cast<void* const*>(v.constData());
}
