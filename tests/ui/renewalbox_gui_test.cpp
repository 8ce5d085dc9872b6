#include "config/installsettings.h"
#include "jobs/assistant.h"
#include "platform/owneronly.h"
#include "platform/servicecode.h"
#include "tests/support/gui_app.h"
#include "tests/support/station.h"
#include "ui/renewalbox.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(RenewalBox, ButtonOpensOnlyForTheServiceCodeOnceTypingPausesAndAsksFirst) {
    guiApp();
    TempDir root;
    RecordingPrompter prompter;
    FakeClock clock;
    Assistant a(Paths(root.path()), InstallSettings{}, prompter, clock);
    ASSERT_TRUE(InstallSettings::storeServiceCodeHash(a.context.paths.installSettingsFile(),
                                                      servicecode::hash("Kod 4711"), makeOwnerOnly)
                    .has_value());

    RenewalBox box(a);
    QLineEdit* code = box.codeBox();
    QPushButton* button = box.renewButton();
    EXPECT_EQ(code->echoMode(), QLineEdit::Password);
    EXPECT_EQ(button->text(), QStringLiteral("Vrs Yenileme"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Tervan versiyon yenilemesi yapılır."));
    EXPECT_FALSE(button->isEnabled());

    typeInto(code, "  Kod 4711 ");
    EXPECT_FALSE(button->isEnabled()) << "checked only once typing pauses";
    EXPECT_TRUE(waitFor([&] { return button->isEnabled(); }));
    typeInto(code, "1");
    EXPECT_FALSE(button->isEnabled()) << "any change closes it at once";
    settle(RenewalBox::pauseMs + 200);
    EXPECT_FALSE(button->isEnabled());
    pressKey(code, Qt::Key_Backspace, 3);
    settle(RenewalBox::pauseMs + 200);
    EXPECT_FALSE(button->isEnabled()) << "one character less";
    code->setText("Kod 4711");
    EXPECT_TRUE(waitFor([&] { return button->isEnabled(); }));

    // No keeps everything as it was; Yes runs the renewal, which here finds no server.
    prompter.answerNext(Prompter::Answer::No);
    button->click();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Tervan versiyon yenileme işlemi başlatılsın mı?"));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Onay"));
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Question);
    prompter.answerNext(Prompter::Answer::Yes);
    button->click();
    ASSERT_EQ(prompter.shown.size(), 3u);
    EXPECT_EQ(prompter.shown[2].text, QStringLiteral("Ftp sunucusuna bağlantı kurulamıyor..!"));

    code->clear();
    EXPECT_FALSE(button->isEnabled());
    settle(RenewalBox::pauseMs + 200);
    EXPECT_FALSE(button->isEnabled());
}

TEST(RenewalBox, TheCodeShowsAsAsterisksAlsoInAStyledWindow) {
    guiApp();
    TempDir root;
    RecordingPrompter prompter;
    FakeClock clock;
    Assistant a(Paths(root.path()), InstallSettings{}, prompter, clock);
    // The main window has a style sheet of its own, set before the box is made.
    QWidget window;
    window.setStyleSheet(QStringLiteral("QWidget { font-size: 10pt; }"));
    RenewalBox* box = RenewalBox::placeIn(&window, a);
    typeInto(box->codeBox(), QStringLiteral("Kod 1"));
    EXPECT_EQ(box->codeBox()->displayText(), QStringLiteral("*****"));
}
