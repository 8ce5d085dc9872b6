#pragma once

#include "base/executor.h"
#include "platform/prompter.h"

#include <QString>

// Archives the writer's files one at a time on a worker thread, so the archive of one file is
// made while the next one is written and marked. What the archiving would show (a notice, a
// message box) is shown on the job's own thread when the archive is collected, in order.
class BackgroundZip {
public:
    // `threads` as the archiver takes them (0: its default).
    BackgroundZip(Prompter& prompter, int threads) : prompter(prompter), threads(threads) {}
    ~BackgroundZip() { collect(); }
    BackgroundZip(const BackgroundZip&) = delete;
    BackgroundZip& operator=(const BackgroundZip&) = delete;

    // Collects the archive under way, then starts on `path`.
    void start(const QString& path);
    // Waits for the archive under way and shows what it would have shown.
    void collect();

private:
    Prompter& prompter;
    int threads;
    Future<RecordingPrompter> pending;
};
