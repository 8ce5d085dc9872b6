/*
 * Shows message boxes and short notices, for callers on the window's thread and on workers.
 * QtPrompter does the showing: message() waits in the box's own event loop, ask() returns and
 * answers through a callback, and notices share one small window. ThreadPrompter passes calls on
 * directly when already on the window's thread; otherwise it queues them there, and a worker that
 * needs an answer or a pause sleeps on woken. The mutex guards its closing flag and the answers.
 */
#include "ui/qtprompter.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <optional>

namespace {

// There is no default label, so a compiler can warn when an icon is added to Prompter and not
// handled here.
QMessageBox::Icon boxIcon(Prompter::Icon icon) {
    switch (icon) {
    case Prompter::Icon::Information:
        return QMessageBox::Information;
    case Prompter::Icon::Exclamation:
        return QMessageBox::Warning;
    case Prompter::Icon::Stop:
        return QMessageBox::Critical;
    case Prompter::Icon::Question:
        return QMessageBox::Question;
    case Prompter::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A click takes a notice away, as a key or a click always has.
class NoticeWindow : public QWidget {
public:
    // These flags keep the keyboard focus where it is, so a notice does not interrupt typing.
    NoticeWindow()
        : QWidget(nullptr,
                  Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {}

protected:
    // Hidden, not deleted, as showNotice() uses the window again. A notice() that is waiting still
    // runs its full time.
    void mousePressEvent(QMouseEvent*) override { hide(); }
};

} // namespace

// The time after which a box that nobody answers closes by itself.
QtPrompter::QtPrompter(std::chrono::milliseconds unconfirmed) : unconfirmed(unconfirmed) {}

void QtPrompter::closeAll() {
    // Set before anything is closed, so code that resumes when its box or wait ends gets a
    // fallback answer instead of opening another box.
    closing = true;
    for (const QPointer<QMessageBox>& b : boxes)
        if (b) b->done(0);
    for (const QPointer<QEventLoop>& l : waits)
        if (l) l->quit();
    if (window) window->hide();
}

QtPrompter::~QtPrompter() {
    delete window.data();
}

Prompter::Answer QtPrompter::message(const QString& text, const QString& title, Icon icon, Buttons buttons,
                                     Answer defaultAnswer) {
    // The same answers an unanswered box gives: No for a Yes/No question, even when defaultAnswer
    // is Yes.
    if (closing) return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    QMessageBox box(boxIcon(icon), title, text);
    prepare(box, buttons, defaultAnswer);
    QTimer expiry;
    expiry.setSingleShot(true);
    QObject::connect(&expiry, &QTimer::timeout, &box, [&box] { box.done(0); });
    expiry.start(unconfirmed);
    boxes.push_back(&box);
    const int result = box.exec();
    // The box lives on this stack frame, so it must leave the list before the function returns.
    std::erase(boxes, QPointer<QMessageBox>(&box));
    std::erase_if(boxes, [](const QPointer<QMessageBox>& b) { return b.isNull(); });
    if (buttons == Buttons::Ok) return Answer::Ok;
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void QtPrompter::prepare(QMessageBox& box, Buttons buttons, Answer defaultAnswer) const {
    // Changing a window flag hides a visible widget, so this belongs before the box is shown.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(defaultAnswer == Answer::No ? QMessageBox::No : QMessageBox::Yes);
        // Closing the box without a choice counts as No.
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
}

// While closing, done runs before ask() returns, so a caller must not hold a lock that done takes.
void QtPrompter::ask(const QString& text, const QString& title, Icon icon, Buttons buttons, Answer defaultAnswer,
                     std::function<void(Answer)> done) {
    if (closing) {
        done(buttons == Buttons::Ok ? Answer::Ok : Answer::No);
        return;
    }
    auto* box = new QMessageBox(boxIcon(icon), title, text);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    prepare(*box, buttons, defaultAnswer);
    // A child of the box, so the timer goes with it and cannot fire for a box already answered and
    // deleted.
    auto* expiry = new QTimer(box);
    expiry->setSingleShot(true);
    QObject::connect(expiry, &QTimer::timeout, box, [box] { box->done(0); });
    expiry->start(unconfirmed);
    boxes.push_back(box);
    QObject::connect(box, &QDialog::finished, box, [this, box, buttons, done = std::move(done)](int result) {
        std::erase_if(boxes, [box](const QPointer<QMessageBox>& b) { return b.isNull() || b == box; });
        // The box is still sending finished() here, so its deletion has to wait for the event
        // loop.
        box->deleteLater();
        if (buttons == Buttons::Ok)
            done(Answer::Ok);
        else
            done(result == QMessageBox::Yes ? Answer::Yes : Answer::No);
    });
    box->show();
    box->raise();
}

void QtPrompter::showFor(const QString& text, double seconds) {
    if (closing) return;
    showNotice(text);
    // Lets a timer hide only its own notice. If A gets 1 and B replaces it with 2 before A's time
    // is up, A's timer finds 1 against 2 and leaves B standing.
    const unsigned mine = ++generation;
    if (seconds < 0) return;
    QTimer::singleShot(static_cast<int>(seconds * 1000), window, [this, mine] {
        if (mine == generation && window) window->hide();
    });
}

std::vector<QMessageBox*> QtPrompter::openBoxes() const {
    std::vector<QMessageBox*> open;
    for (const QPointer<QMessageBox>& b : boxes)
        if (b) open.push_back(b.data());
    return open;
}

void QtPrompter::showNotice(const QString& text) {
    if (!window) {
        window = new NoticeWindow;
        window->setObjectName(QStringLiteral("notice"));
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->setStyleSheet(QStringLiteral("QWidget#notice { background: #fffbe6; border: 1px solid #8a7a3a; }"
                                             "QLabel { color: #202020; padding: 6px 12px; }"));
        auto* layout = new QHBoxLayout(window);
        layout->setContentsMargins(1, 1, 1, 1);
        label = new QLabel(window);
        layout->addWidget(label);
    }
    label->setText(text);
    // The size must fit the new text first, because the position is reckoned from the width: with
    // a right edge of 1919 and a width of 300, x is 1919 - 300 - 16 = 1603.
    window->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.right() - window->width() - 16, area.top() + 16);
    }
    window->show();
    window->raise();
}

void QtPrompter::notice(const QString& text, double seconds) {
    if (closing) return;
    showNotice(text);
    const unsigned mine = ++generation;
    if (seconds < 0) return; // stays until the next notice
    // The caller waits here, but timers and painting go on, and so may other jobs on this thread.
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    // Registered so that closeAll() can end the wait early.
    waits.push_back(&loop);
    loop.exec();
    std::erase_if(waits, [&](const QPointer<QEventLoop>& l) { return l.isNull() || l == &loop; });
    // A notice shown meanwhile by a timer's job stays up.
    if (mine == generation && window) window->hide();
}

void QtPrompter::endNotice() {
    // Makes timers and waits of earlier notices stale, so none of them hides a later one.
    ++generation;
    if (window) window->hide();
}

QWidget* QtPrompter::noticeWindow() const {
    return window && window->isVisible() ? window.data() : nullptr;
}

bool ThreadPrompter::onWindowThread() const {
    return QThread::currentThread() == qApp->thread();
}

void ThreadPrompter::closeAll() {
    {
        // The lock is given up before window.closeAll(), because closing a worker's box runs the
        // callback in message(), which takes the same mutex.
        std::lock_guard lock(mutex);
        closing = true;
    }
    woken.notify_all();
    if (onWindowThread()) window.closeAll();
}

Prompter::Answer ThreadPrompter::message(const QString& text, const QString& title, Icon icon, Buttons buttons,
                                         Answer defaultAnswer) {
    if (onWindowThread()) return window.message(text, title, icon, buttons, defaultAnswer);
    const Answer fallback = buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    std::optional<Answer> answer;
    {
        std::lock_guard lock(mutex);
        if (closing) return fallback;
    }
    // The locals are captured by reference, which holds because this function does not return
    // before answer is set, and the callback sets it last of all that it does with them.
    QMetaObject::invokeMethod(qApp, [&, text, title] {
        window.ask(text, title, icon, buttons, defaultAnswer, [&](Answer a) {
            {
                std::lock_guard lock(mutex);
                answer = a;
            }
            woken.notify_all();
        });
    });
    std::unique_lock lock(mutex);
    // The test on answer covers both a wake-up without cause and an answer given before the wait
    // began.
    woken.wait(lock, [&] { return answer.has_value(); });
    return *answer;
}

void ThreadPrompter::notice(const QString& text, double seconds) {
    if (onWindowThread()) {
        window.notice(text, seconds);
        return;
    }
    {
        std::lock_guard lock(mutex);
        if (closing) return;
    }
    // The text is captured by value, since the worker may have returned before the window's thread
    // runs this.
    QMetaObject::invokeMethod(qApp, [this, text, seconds] { window.showFor(text, seconds); });
    if (seconds <= 0) return;
    std::unique_lock lock(mutex);
    // Pauses the worker for about as long as the notice is up, 1.5 seconds being 1500 ms;
    // closeAll() ends the pause at once.
    woken.wait_for(lock, std::chrono::milliseconds(static_cast<long long>(seconds * 1000)), [&] { return closing; });
}

void ThreadPrompter::endNotice() {
    if (onWindowThread()) {
        window.endNotice();
        return;
    }
    // Queued behind the same worker's earlier notice, so the order of showing and hiding is kept.
    QMetaObject::invokeMethod(qApp, [this] { window.endNotice(); });
}
