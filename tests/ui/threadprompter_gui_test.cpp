// Prompts of jobs on worker threads: shown on the window's thread without a nested loop, so two
// boxes do not nest (the first answered lets its job go on while the second stays), and a quit
// lets every waiting job go on with its default answer.
#include "tests/support/gui_app.h"
#include "ui/qtprompter.h"

#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {
struct Asker {
    Asker(ThreadPrompter& p, const QString& text) {
        thread = QThread::create([&p, this, text] {
            answer = p.message(text, "Soru", Prompter::Icon::Question, Prompter::Buttons::YesNo, Prompter::Answer::Yes);
            done = true;
        });
        thread->start();
    }
    ~Asker() {
        thread->wait();
        delete thread;
    }
    QThread* thread;
    std::atomic<bool> done{false};
    Prompter::Answer answer = Prompter::Answer::Ok;
};

QMessageBox* boxSaying(QtPrompter& p, const QString& text) {
    for (QMessageBox* b : p.openBoxes())
        if (b->text() == text) return b;
    return nullptr;
}
} // namespace

TEST(ThreadPrompter, TwoJobsBoxesDoNotNestAndAQuitAnswersTheRest) {
    guiApp();
    QtPrompter window(std::chrono::seconds(30));
    ThreadPrompter p(window);
    Asker first(p, "birinci"), second(p, "ikinci");
    ASSERT_TRUE(waitFor([&] { return boxSaying(window, "birinci") && boxSaying(window, "ikinci"); }));
    EXPECT_FALSE(boxSaying(window, "birinci")->isModal());

    boxSaying(window, "birinci")->button(QMessageBox::No)->click();
    ASSERT_TRUE(waitFor([&] { return first.done.load(); })) << "the first job goes on while the second box stays";
    EXPECT_EQ(first.answer, Prompter::Answer::No);
    EXPECT_FALSE(second.done);

    p.closeAll();
    window.closeAll();
    ASSERT_TRUE(waitFor([&] { return second.done.load(); }));
    EXPECT_EQ(second.answer, Prompter::Answer::No) << "a question closed unanswered counts as No";
    EXPECT_EQ(p.message("sonra", "Soru", Prompter::Icon::Question, Prompter::Buttons::YesNo), Prompter::Answer::No);
    settle(50);
    EXPECT_TRUE(window.openBoxes().empty());
}
