/*
 * Carries the credit push's messages to the activity list, a message box or a brief notice.
 */
#include "jobs/credit/report.h"

#include "jobs/jobcontext.h"

// Only the company name is trimmed; callers start their text with a blank to set it apart.
void creditLine(JobContext& c, Activity::Kind kind, const QString& firma, const QString& text) {
    c.activityLog().add(timedLine(kind, c.clock.now(), firma.trimmed(), text));
}

void errorBox(JobContext& c, const Failure& f) {
    c.prompter.message(f.text, QStringLiteral("Hata Uyarısı"), Prompter::Icon::Exclamation);
}

void dllNotice(JobContext& c) {
    c.prompter.notice(QStringLiteral("DLL kurulumu yapılmamış"), 0.8);
}

std::unexpected<Failure> componentFailure(JobContext& c, const QString& firma, const Failure& f) {
    creditLine(c, Activity::Kind::Error, firma, QStringLiteral(" Kredi Bakiye: ") + f.text);
    dllNotice(c);
    return std::unexpected(f);
}
