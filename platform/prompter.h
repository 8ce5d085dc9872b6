#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Message boxes and timed notices, kept apart from the widgets so jobs run without a screen.
class Prompter {
public:
    enum class Icon { None, Information, Exclamation, Stop, Question };
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No };

    virtual ~Prompter() = default;
    // Blocks until answered; a GUI implementation runs a nested event loop meanwhile.
    virtual Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons = Buttons::Ok,
                           Answer defaultAnswer = Answer::Ok) = 0;
    // seconds < 0: the notice stays until the next one.
    virtual void notice(const QString& text, double seconds) = 0;
    // Takes a standing notice away (after a failure, before its message).
    virtual void endNotice() {}
};

// For --run: writes "title: text" to standard error and takes the default answer.
class ConsolePrompter : public Prompter {
public:
    Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons,
                   Answer defaultAnswer) override;
    void notice(const QString& text, double seconds) override;
};

// Keeps what was shown; answers from a queue, then with the default.
class RecordingPrompter : public Prompter {
public:
    struct Shown {
        QString text;
        QString title; // empty for a notice
        Icon icon = Icon::None;
        double seconds = 0; // notices only
        bool isNotice = false;
    };

    Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons,
                   Answer defaultAnswer) override;
    void notice(const QString& text, double seconds) override;
    void endNotice() override { noticeStanding = false; }

    void answerNext(Answer a) { answers.push_back(a); }
    QStringList texts() const;

    std::vector<Shown> shown;
    std::vector<Answer> answers;
    // A notice "until the next one" is on screen.
    bool noticeStanding = false;
};
