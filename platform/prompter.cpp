/*
 * Two prompters that never wait for a user: one writes to standard error and gives the default
 * answer, the other records what it is shown and replies from its queue.
 */
#include "platform/prompter.h"

#include "platform/console.h"

#include <cstdio>

Prompter::Answer ConsolePrompter::message(const QString& text, const QString& title, Icon, Buttons,
                                          Answer defaultAnswer) {
    writeErr(title + QStringLiteral(": ") + text + QLatin1Char('\n'));
    return defaultAnswer;
}

void ConsolePrompter::notice(const QString& text, double) {
    writeErr(QStringLiteral("notice: ") + text + QLatin1Char('\n'));
}

Prompter::Answer RecordingPrompter::message(const QString& text, const QString& title, Icon icon, Buttons,
                                            Answer defaultAnswer) {
    shown.push_back({text, title, icon, 0, false});
    // The message is recorded before this, so it is kept whether the answer is queued or the
    // default.
    if (answers.empty()) return defaultAnswer;
    Answer a = answers.front();
    answers.erase(answers.begin());
    return a;
}

void RecordingPrompter::notice(const QString& text, double seconds) {
    shown.push_back({text, QString(), Icon::None, seconds, true});
    // A timed notice also clears the flag, as it replaces a standing one.
    noticeStanding = seconds < 0;
}

QStringList RecordingPrompter::texts() const {
    QStringList out;
    for (const auto& s : shown)
        out << s.text;
    return out;
}
