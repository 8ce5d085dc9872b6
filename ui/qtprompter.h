#pragma once

#include "platform/prompter.h"
#include "ui/translations.h" // the buttons read "Evet", "Hayır" once loaded

#include <QPointer>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

class QEventLoop;
class QMessageBox;

class QLabel;
class QWidget;

// Message boxes as QMessageBox; notices as a small frameless window near the top-right
// corner of the screen. A timed notice waits in a nested event loop, so timers go on firing.
// A message box that nobody confirms closes by itself after `unconfirmed` with its default answer
// (No for a question); what it says is in the activity list already.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(std::chrono::milliseconds unconfirmed = std::chrono::minutes(10));
    ~QtPrompter() override;

    // For a quit request: closes the boxes and notices on screen with their default answers, and
    // every later one returns at once, so the jobs waiting on them run to their end.
    void closeAll();

    Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons = Buttons::Ok,
                   Answer defaultAnswer = Answer::Ok) override;
    void notice(const QString& text, double seconds) override;
    void endNotice() override;

    // The same box without waiting: shown beside the windows, not blocking them; `done` gets the
    // answer (the default when it closes by itself or at a quit).
    void ask(const QString& text, const QString& title, Icon icon, Buttons buttons, Answer defaultAnswer,
             std::function<void(Answer)> done);
    // A notice that goes by itself after `seconds` unless another came meanwhile.
    void showFor(const QString& text, double seconds);

    // The notice window while one is shown, for tests.
    QWidget* noticeWindow() const;

    // The boxes on screen now, for tests.
    std::vector<QMessageBox*> openBoxes() const;

private:
    void showNotice(const QString& text);
    void prepare(QMessageBox& box, Buttons buttons, Answer defaultAnswer) const;

    std::chrono::milliseconds unconfirmed;
    bool closing = false;
    std::vector<QPointer<QMessageBox>> boxes;
    std::vector<QPointer<QEventLoop>> waits;
    QPointer<QWidget> window;
    QPointer<QLabel> label;
    unsigned generation = 0; // which notice is on screen
};

// The prompter of the jobs on the worker threads: each prompt is carried to the window's thread,
// where `window` shows it without a nested loop, and the job waits for its answer. A notice with
// a duration holds the job for that long, as on the window's thread. Called on the window's thread
// itself, it is `window`.
class ThreadPrompter : public Prompter {
public:
    explicit ThreadPrompter(QtPrompter& window) : window(window) {}

    // For a quit request: the waiting jobs go on at once, every later prompt returns its default.
    void closeAll();

    Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons = Buttons::Ok,
                   Answer defaultAnswer = Answer::Ok) override;
    void notice(const QString& text, double seconds) override;
    void endNotice() override;

private:
    bool onWindowThread() const;

    QtPrompter& window;
    std::mutex mutex;
    std::condition_variable woken;
    bool closing = false;
};
