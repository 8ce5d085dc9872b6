// The Qt prompter: message boxes with their icons, buttons and titles; notices that stay or
// wait for their seconds while other timers run.
#include "tests/support/gui_app.h"
#include "ui/qtprompter.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Holds copies of what the box showed. The box is inspected inside its own modal loop, and the
// expectations run after message() has returned.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
};

// Answers the next message box by clicking the button with that caption; notes what it showed.
void answerWith(const QString& caption, SeenBox& seen) {
    // Queued before the caller opens its box, so it fires inside the event loop that message()
    // runs. The caption is copied, but seen is held by reference and must outlive the firing;
    // callers declare it just before the call that blocks.
    QTimer::singleShot(0, [caption, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // Fallback for when the active modal widget is missing or is something other than a
            // message box. With several visible boxes the last one found wins.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
        }
        // A failed assertion leaves only this lambda, so the test body carries on and no button is
        // clicked.
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        // Styles may put a mnemonic ampersand into a caption. text() returns a copy, so stripping
        // it leaves the button itself untouched.
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text().remove(QLatin1Char('&'));
        if (box->defaultButton()) seen.defaultButton = box->defaultButton()->text().remove(QLatin1Char('&'));
        // Clicking comes last because it ends the modal loop; everything to be noted has to be
        // read before. A caption that matches no button leaves the box open.
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove(QLatin1Char('&')) == caption) b->click();
    });
}

} // namespace

TEST(QtPrompter, QuestionBoxSpeaksTurkishAndGivesTheAnswer) {
    guiApp();
    QtPrompter p;
    struct Case {
        // Kept as UTF-8 bytes because of the dotless i in "Hayır"; fromUtf8 turns them into a
        // QString.
        const char* click;
        Prompter::Answer expected;
    } cases[] = {{"Evet", Prompter::Answer::Yes}, {"Hayır", Prompter::Answer::No}};
    for (const Case& c : cases) {
        SeenBox seen;
        answerWith(QString::fromUtf8(c.click), seen);
        // Blocks until the queued click, so seen is filled on return. The default is Yes in both
        // cases: the No case shows that the answer comes from the clicked button and not from the
        // default.
        const auto answer = p.message(QStringLiteral("Kayıt edilsin mi?"), QStringLiteral("Soru"),
                                      Prompter::Icon::Question, Prompter::Buttons::YesNo, Prompter::Answer::Yes);
        EXPECT_EQ(answer, c.expected) << c.click;
        EXPECT_EQ(seen.title, QStringLiteral("Soru"));
        EXPECT_EQ(seen.text, QStringLiteral("Kayıt edilsin mi?"));
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        EXPECT_EQ(seen.buttons.size(), 2);
        EXPECT_TRUE(seen.buttons.contains(QStringLiteral("Evet"))) << seen.buttons.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(seen.buttons.contains(QStringLiteral("Hayır")));
        EXPECT_EQ(seen.defaultButton, QStringLiteral("Evet"));
    }
}

TEST(QtPrompter, IconsOfTheOkBoxes) {
    guiApp();
    QtPrompter p;
    struct Case {
        Prompter::Icon icon;
        QMessageBox::Icon shown;
    } cases[] = {{Prompter::Icon::Information, QMessageBox::Information},
                 {Prompter::Icon::Exclamation, QMessageBox::Warning},
                 {Prompter::Icon::Stop, QMessageBox::Critical}};
    for (const Case& c : cases) {
        SeenBox seen;
        answerWith(QStringLiteral("Tamam"), seen);
        // Buttons and default answer are left to the declared defaults, which must give a single
        // "Tamam" button and the answer Ok.
        EXPECT_EQ(p.message(QStringLiteral("Error No (1) : x"), QStringLiteral("Hata Uyarısı"), c.icon),
                  Prompter::Answer::Ok);
        EXPECT_EQ(seen.icon, c.shown);
        EXPECT_EQ(seen.title, QStringLiteral("Hata Uyarısı"));
        EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("Tamam")});
    }
}

TEST(QtPrompter, TimedNoticeLetsTimersRunAndGoesAway) {
    guiApp();
    QtPrompter p;
    int ticks = 0;
    bool visibleMeanwhile = false;
    QString textMeanwhile;
    QTimer other;
    other.setInterval(20);
    // Runs while notice() is still waiting below, which is the only moment the timed window can be
    // seen. The null check covers ticks at which no notice is up.
    QObject::connect(&other, &QTimer::timeout, [&] {
        ++ticks;
        if (QWidget* w = p.noticeWindow()) {
            visibleMeanwhile = true;
            textMeanwhile = w->findChild<QLabel*>()->text();
        }
    });
    other.start();

    QElapsedTimer clock;
    clock.start();
    p.notice(QStringLiteral("Kayıt yapıldı."), 0.3);
    // Allows 10 ms for timer inaccuracy. In 300 ms a 20 ms timer could fire about 15 times; asking
    // for 5 leaves room for a slow machine.
    EXPECT_GE(clock.elapsed(), 290);
    EXPECT_GE(ticks, 5) << "other timers fire during the notice";
    EXPECT_TRUE(visibleMeanwhile);
    EXPECT_EQ(textMeanwhile, QStringLiteral("Kayıt yapıldı."));
    // A timed notice has already taken its window away when the call returns.
    EXPECT_EQ(p.noticeWindow(), nullptr);
}

TEST(QtPrompter, UntimedNoticeStaysUntilTheNext) {
    guiApp();
    QtPrompter p;
    // Negative seconds mean a standing notice: the call returns without waiting, and the window
    // must survive the event processing in settle().
    p.notice(QStringLiteral("Kayıt yapılıyor..."), -1);
    settle(100);
    ASSERT_NE(p.noticeWindow(), nullptr);
    EXPECT_EQ(p.noticeWindow()->findChild<QLabel*>()->text(), QStringLiteral("Kayıt yapılıyor..."));
    EXPECT_TRUE(p.noticeWindow()->windowFlags() & Qt::FramelessWindowHint);

    // The new notice replaces the standing one, and since it is timed, nothing is left on screen
    // afterwards.
    p.notice(QStringLiteral("Kayıt yapıldı."), 0.05);
    EXPECT_EQ(p.noticeWindow(), nullptr);

    // A failed save takes its standing notice away before it shows the error.
    p.notice(QStringLiteral("Kayıt yapılıyor..."), -1);
    ASSERT_NE(p.noticeWindow(), nullptr);
    p.endNotice();
    EXPECT_EQ(p.noticeWindow(), nullptr);
}

TEST(QtPrompter, NoticeShownByATimerDuringATimedNoticeStays) {
    guiApp();
    QtPrompter p;
    // Fires 50 ms into the 200 ms wait of the outer notice, so one notice() call runs nested in
    // another. When the outer wait ends, it must not remove the newer window.
    QTimer::singleShot(50, [&] { p.notice(QStringLiteral("Ruradiz ayarları kayıt ediliyor.."), -1); });
    p.notice(QStringLiteral("Kayıt yapıldı."), 0.2);
    ASSERT_NE(p.noticeWindow(), nullptr);
    EXPECT_EQ(p.noticeWindow()->findChild<QLabel*>()->text(), QStringLiteral("Ruradiz ayarları kayıt ediliyor.."));
}

// The server is unattended at night: a box nobody confirms closes by itself with its default,
// while other timers go on firing meanwhile.
TEST(QtPrompter, UnconfirmedBoxesCloseByThemselves) {
    guiApp();
    using namespace std::chrono_literals;
    QtPrompter p(300ms);
    struct Case {
        Prompter::Buttons buttons;
        // The unconfirmed Yes/No box must answer No, although the call below passes Yes as the
        // default answer.
        Prompter::Answer expected;
    } cases[] = {{Prompter::Buttons::Ok, Prompter::Answer::Ok}, {Prompter::Buttons::YesNo, Prompter::Answer::No}};
    for (const Case& c : cases) {
        int ticks = 0;
        QTimer other;
        QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
        other.start(20);
        QElapsedTimer t;
        t.start();
        const auto answer = p.message(QStringLiteral("Yedekleme işlemi yapılamadı.!"), QStringLiteral("Dikkat"),
                                      Prompter::Icon::Information, c.buttons, Prompter::Answer::Yes);
        EXPECT_EQ(answer, c.expected);
        // The lower bound proves that the box waited for its 300 ms instead of returning at once;
        // the generous upper bound only catches a box that never closes.
        EXPECT_GE(t.elapsed(), 250);
        EXPECT_LT(t.elapsed(), 5000);
        EXPECT_GT(ticks, 3);
    }
}

// A quit request: the box on screen closes, the notice's wait ends, and later ones return at once.
TEST(QtPrompter, CloseAllEndsTheWaitsOfTheJobs) {
    guiApp();
    QtPrompter p;
    QTimer::singleShot(100, [&] { p.closeAll(); });
    QElapsedTimer t;
    t.start();
    // closeAll() fires inside the box's own loop. As with an unconfirmed box, the answer is No
    // despite the Yes passed as default.
    EXPECT_EQ(p.message("a", "Dikkat", Prompter::Icon::Information, Prompter::Buttons::YesNo, Prompter::Answer::Yes),
              Prompter::Answer::No);
    EXPECT_LT(t.elapsed(), 5000);
    t.restart();
    // p has been closed, so this 30 second notice and the box after it must together return within
    // a second.
    p.notice("later", 30);
    EXPECT_EQ(p.message("b", "Dikkat", Prompter::Icon::Information), Prompter::Answer::Ok);
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(p.noticeWindow(), nullptr);

    // A fresh prompter is needed because p no longer waits; here the request arrives in the middle
    // of a notice's wait.
    QtPrompter q;
    QTimer::singleShot(100, [&] { q.closeAll(); });
    t.restart();
    q.notice("a notice", 30);
    EXPECT_LT(t.elapsed(), 5000);
}
