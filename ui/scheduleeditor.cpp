#include "ui/scheduleeditor.h"

#include "platform/prompter.h"
#include "ui/schedulegroup.h"
#include "ui/timebox.h"
#include "ui/togglebutton.h"
#include "vcxler/adapter.h"
#include "vcxler/failure.h"
#include "vcxler/localset.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

ScheduleEditor::ScheduleEditor(QWidget* parent) : QWidget(parent) {
    groups[0] = new ScheduleGroup(QStringLiteral("Database Duzenleme"), QStringLiteral("duzenleme"),
                                  QStringLiteral("d_"), this);
    groups[1] = new ScheduleGroup(QStringLiteral("Database Yedekleme"), QStringLiteral("yedekleme"),
                                  QStringLiteral("y_"), this);
    groups[2] = new ScheduleGroup(QStringLiteral("Dosya Güncelleştirme (Stok - Cari) "), QStringLiteral("dguncelle"),
                                  QStringLiteral("dg_"), this);
    // The day boxes inside the groups are named Check1 to Check7 too, so these names are not
    // unique within the editor.
    for (int i = 0; i < 3; ++i)
        groups[i]->toggle()->setObjectName(QStringLiteral("Check%1").arg(i + 1));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (ScheduleGroup* g : groups)
        layout->addWidget(g);

    // The row is a child of the editor's parent, not of the editor, because it is laid out
    // elsewhere in the window. Deleting the editor alone therefore does not delete it.
    integrationLine = new QWidget(parent);
    auto* row = new QHBoxLayout(integrationLine);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Entegrasyon Dosya Oluşturma Zamanı :"), integrationLine);
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    row->addWidget(label);
    integration = new TimeBox(QStringLiteral("xx:xx"), QStringLiteral("00:00"), integrationLine);
    row->addWidget(integration);
    row->addStretch();
}

void ScheduleEditor::startupLoad(LocalSet& settings) {
    // The groups read whichever record is current, so the set must be positioned before they load.
    settings.first();
    integration->setText(settings.value(QStringLiteral("dosyala")).toString());
    for (ScheduleGroup* g : groups)
        g->load(settings);
}

void ScheduleEditor::writeTo(LocalSet& settings) const {
    settings.first();
    // Returns without a sign to the caller; `save` checks the row count beforehand to turn an
    // empty set into an error.
    if (!settings.hasCurrent()) return;
    groups[0]->save(settings);
    settings.setValue(QStringLiteral("dosyala"), integration->text());
    groups[1]->save(settings);
    groups[2]->save(settings);
}

ScheduleProblem ScheduleEditor::problem() const {
    // Groups are asked in display order and the first complaint wins. An empty text means no
    // problem, whatever `box` holds.
    for (const ScheduleGroup* g : groups)
        if (ScheduleProblem p = g->problem(); !p.text.isEmpty()) return p;
    if (!isTimeOfDay(integration->text(), false))
        return {QStringLiteral("\"Entegrasyon Dosya Oluşturma Zamanı\" \"%1\" geçerli bir saat değil.\n"
                               "Saati ss:dd biçiminde, 00:00 ile 23:59 arasında yazın (örneğin 23:30).")
                    .arg(integration->text()),
                integration};
    return {};
}

Result<bool> ScheduleEditor::save(Prompter& prompter, Adapter& vizedar) const {
    // A time or day that can never match would leave the schedule silent for good.
    if (const ScheduleProblem p = problem(); !p.text.isEmpty()) {
        prompter.message(p.text + QStringLiteral("\nAyarlar kaydedilmedi."), QStringLiteral("Uyarı"),
                         Prompter::Icon::Exclamation);
        if (p.box) p.box->setFocus();
        return false;
    }
    if (prompter.message(QStringLiteral("Kayıt edilsin mi?"), QStringLiteral("Soru"), Prompter::Icon::Question,
                         Prompter::Buttons::YesNo, Prompter::Answer::Yes) != Prompter::Answer::Yes)
        return false;
    prompter.notice(QStringLiteral("Ruradiz ayarları kayıt ediliyor.."), -1);
    const Result<> written = flat(shownAttempt([&]() -> Result<> {
        // On the row as stored now, so that every value the window shows is written over it.
        vizedar.reread();
        LocalSet& settings = vizedar.rows();
        if (settings.count() == 0)
            return shownFailure(QStringLiteral("Ayarlar kaydedilmedi: ayar tablosunda satır yok."));
        writeTo(settings);
        if (!vizedar.send(Adapter::Scope::All, true))
            return shownFailure(QStringLiteral("Ayarlar kaydedilmedi: ") +
                                (vizedar.sendError().isEmpty() ? QStringLiteral("ayar satırı sunucuda bulunamadı.")
                                                               : vizedar.sendError()));
        return {};
    }));
    if (!written) {
        prompter.endNotice();
        return std::unexpected(written.error());
    }
    prompter.notice(QStringLiteral("Ruradiz ayarları kayıt edildi."), 0.8);
    return true;
}
