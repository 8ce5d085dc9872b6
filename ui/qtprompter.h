#pragma once

#include "platform/prompter.h"
#include "ui/translations.h" // the buttons read "Evet", "Hayır" once loaded

#include <QPointer>

class QLabel;
class QWidget;

// Message boxes as QMessageBox; notices as a small frameless window near the top-right
// corner of the screen. A timed notice waits in a nested event loop, so timers go on firing.
class QtPrompter : public Prompter {
public:
    QtPrompter();
    ~QtPrompter() override;

    Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons = Buttons::Ok,
                   Answer defaultAnswer = Answer::Ok) override;
    void notice(const QString& text, double seconds) override;
    void endNotice() override;

    // The notice window while one is shown, for tests.
    QWidget* noticeWindow() const;

private:
    void showNotice(const QString& text);

    QPointer<QWidget> window;
    QPointer<QLabel> label;
    unsigned generation = 0; // which notice is on screen
};
