#pragma once

#include "platform/prompter.h"
#include "ui/translations.h" // the buttons read "Evet", "Hayır" once loaded

#include <QPointer>
#include <chrono>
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

    // The notice window while one is shown, for tests.
    QWidget* noticeWindow() const;

private:
    void showNotice(const QString& text);

    std::chrono::milliseconds unconfirmed;
    bool closing = false;
    std::vector<QPointer<QMessageBox>> boxes;
    std::vector<QPointer<QEventLoop>> waits;
    QPointer<QWidget> window;
    QPointer<QLabel> label;
    unsigned generation = 0; // which notice is on screen
};
