#include "jobs/runner.h"

#include "jobs/assistant.h"
#include "jobs/backup/yedekle.h"
#include "jobs/scheduler/tick.h"

#include <functional>
#include <map>

namespace {
const std::map<QString, std::function<void(Assistant&)>>& table() {
    static const std::map<QString, std::function<void(Assistant&)>> jobs = {
        {QStringLiteral("duzenle"), duzenle},
        {QStringLiteral("yedekle"), yedekle},
    };
    return jobs;
}
} // namespace

bool jobAvailable(const QString& job) { return table().count(job) > 0; }

JobOutcome runJob(Assistant& a, const QString& job) {
    const auto it = table().find(job);
    if (it == table().end())
        return JobOutcome::NotAvailable;
    try {
        it->second(a);
        return JobOutcome::Ran;
    } catch (const DbError& e) {
        a.addLine(tickErrorLine(a, e.message));
    } catch (const std::exception& e) {
        a.addLine(tickErrorLine(a, QString::fromUtf8(e.what())));
    }
    return JobOutcome::Failed;
}
