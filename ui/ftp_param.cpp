#include "ui/ftp_param.h"

#include "jobs/jobcontext.h"
#include "jobs/systemtables.h"
#include "ui/appicon.h"
#include "ui/passwordbox.h"
#include "vcxler/adapter.h"
#include "vcxler/failure.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The position ties everything together: entry i names the label and the column of boxes[i]. A
// change of order or number must also reach the password box at index 2, the loops that run to 6
// and the array in the header.
struct BoxField {
    const char* label;
    // Column name, converted as Latin-1, whereas the label is converted as UTF-8.
    const char* field;
};

// In the order of Text1..Text6.
const BoxField boxFields[] = {
    {"FTP Sunucu Adı / IP :", "sunucu"}, {"Kullanıcı Adı :", "kullanici"},  {"Kullanıcı Şifresi :", "sifre"},
    {"Dosya Export Yolu :", "export"},   {"Dosya İmport Yolu :", "import"}, {"Ftp Hedef Yolu :", "hedefyolu"},
};

void showError(JobContext& c, const Failure& f) {
    c.prompter.message(f.text, QStringLiteral("Hata Uyarısı"), Prompter::Icon::Exclamation);
}

} // namespace

ftp_param::ftp_param(JobContext& c, SystemTables& t, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      c(c), t(t) {
    setObjectName(QStringLiteral("frm_ftp"));
    setWindowTitle(QStringLiteral("FTP Parametreleri"));
    setWindowIcon(appIcon(c.paths));
    // The dialog must therefore be made with new, and whoever keeps a pointer to it needs one that
    // turns null, as the main window's QPointer list does.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    page->setObjectName(QStringLiteral("Bağlantı Ayarları"));
    tabs->addTab(page, QStringLiteral("Bağlantı Ayarları"));

    auto* form = new QFormLayout(page);
    form->setContentsMargins(14, 14, 14, 14);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int i = 0; i < 6; ++i) {
        boxes[i] = new QLineEdit(page);
        boxes[i]->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        boxes[i]->setMinimumWidth(260);
        auto* label = new QLabel(QString::fromUtf8(boxFields[i].label), page);
        label->setBuddy(boxes[i]);
        form->addRow(label, boxes[i]);
    }
    // The stored password is never shown in readable form, and cannot be copied out of the box.
    showAsAsterisks(boxes[2]);

    Command1 = new QPushButton(QStringLiteral("KAYDET"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("VAZGEÇ"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    for (QPushButton* b : {Command1, Command2}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumWidth(96);
        b->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(tabs);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &ftp_param::save);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    // Comes after the layout is filled, so the hint covers all the widgets, and before the
    // centring below, which uses the final size through rect().
    setFixedSize(sizeHint());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    load();
}

void ftp_param::load() {
    const Result<> read = flat(shownAttempt([&]() -> Result<> {
        if (!t.ftpparam) return shownFailure(QStringLiteral("ftpparam tablosu açılamadı."));
        t.ftpparam->reread();
        LocalSet& rows = t.ftpparam->rows();
        isLoaded = true;
        if (rows.count() == 0) return {};
        rows.first();
        for (int i = 0; i < 6; ++i)
            boxes[i]->setText(rows.text(QString::fromLatin1(boxFields[i].field)));
        return {};
    }));
    if (!read) {
        isLoaded = false;
        showError(c, read.error());
    }
}

void ftp_param::save() {
    bool saying = false;
    const Result<> saved = flat(shownAttempt([&]() -> Result<> {
        if (!t.ftpparam) return shownFailure(QStringLiteral("ftpparam tablosu açılamadı."));
        // Over the row as it stands now: a row deleted meanwhile is made anew rather than lost.
        t.ftpparam->reread();
        LocalSet& rows = t.ftpparam->rows();
        if (rows.count() == 0)
            rows.append();
        else
            rows.first();
        c.prompter.notice(QStringLiteral("Kayıt yapılıyor..."), -1);
        saying = true;
        for (int i = 0; i < 6; ++i)
            rows.setValue(QString::fromLatin1(boxFields[i].field), boxes[i]->text().trimmed());
        if (!t.ftpparam->send(Adapter::Scope::All, true))
            return shownFailure(QStringLiteral("FTP ayarları kaydedilmedi: ") +
                                (t.ftpparam->sendError().isEmpty() ? QStringLiteral("satır sunucuda bulunamadı.")
                                                                   : t.ftpparam->sendError()));
        return {};
    }));
    if (!saved) {
        if (saying) c.prompter.endNotice();
        // The boxes stay open with what was typed, so nothing is lost.
        showError(c, saved.error());
        return;
    }
    c.prompter.notice(QStringLiteral("Kayıt yapıldı."), 1);
    close();
}
