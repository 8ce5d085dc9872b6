#include "jobs/credit/report.h"

#include "jobs/assistant.h"

void creditLine(Assistant& a, const QString& firma, const QString& text) {
    const QDateTime now = a.clock.now();
    a.addLine(QStringLiteral("[") + now.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("] [") +
              now.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("] ") + firma.trimmed() + text);
}

void errorBox(Assistant& a, const DbError& e) {
    a.prompter.message(e.display(), QStringLiteral("Hata Uyarısı"), Prompter::Icon::Exclamation);
}

void dllNotice(Assistant& a) {
    a.prompter.notice(QStringLiteral("DLL kurulumu yapılmamış"), 0.8);
}
