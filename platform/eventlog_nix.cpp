/*
 * Drops each entry and tells the caller it succeeded.
 */
#include "platform/eventlog.h"

namespace eventlog {
bool report(Kind, const QString&) {
    return true;
}
} // namespace eventlog
