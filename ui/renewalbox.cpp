#include "ui/renewalbox.h"

#include "jobs/assistant.h"
#include "jobs/jobtable.h"
#include "jobs/renewal/exyenile.h"
#include "platform/servicecode.h"
#include "ui/passwordbox.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

RenewalBox::RenewalBox(Assistant& a, QWidget* parent) : QWidget(parent), c(a.context), a(a) {
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    showAsAsterisks(Text2);
    eyenileyap = new QPushButton(QStringLiteral("Vrs Yenileme"), this);
    eyenileyap->setObjectName(QStringLiteral("eyenileyap"));
    eyenileyap->setToolTip(QStringLiteral("Tervan versiyon yenilemesi yapılır."));
    eyenileyap->setEnabled(false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Text2, 1);
    layout->addWidget(eyenileyap);

    pause.setSingleShot(true);
    pause.setInterval(pauseMs);
    connect(&pause, &QTimer::timeout, this, &RenewalBox::check);
    connect(Text2, &QLineEdit::textChanged, this, [this] {
        eyenileyap->setEnabled(false);
        pause.start();
    });
    connect(eyenileyap, &QPushButton::clicked, this, &RenewalBox::renew);
}

RenewalBox* RenewalBox::placeIn(QWidget* area, Assistant& a) {
    auto* box = new RenewalBox(a, area);
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    return box;
}

void RenewalBox::check() {
    // Read afresh, so a code set with --set-service-code counts without a restart.
    QString hash = c.install.serviceCodeHash;
    // When the settings file does not exist, the hash already held in `c` stands.
    if (QFile::exists(c.paths.installSettingsFile()))
        hash = InstallSettings::load(c.paths.installSettingsFile()).serviceCodeHash;
    eyenileyap->setEnabled(servicecode::matches(hash, Text2->text()));
}

void RenewalBox::renew() {
    if (!eyenileyap->isEnabled()) return;
    if (c.prompter.message(QStringLiteral("Tervan versiyon yenileme işlemi başlatılsın mı?"), QStringLiteral("Onay"),
                           Prompter::Icon::Question, Prompter::Buttons::YesNo,
                           Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    startWork(a, QStringLiteral("exyenile"), QStringLiteral("programfiles"),
              [](Assistant& s) { exyenile(s.context, s.running, 0); });
}
