/*
 * Runs zip on a worker with a prompter that only records, then replays the recording through the
 * real prompter on the thread that calls collect.
 */
#include "jobs/integration/backgroundzip.h"

#include "jobs/backup/zip.h"
#include "platform/archiver.h"

void BackgroundZip::start(const QString& path) {
    collect();
    // path and threads are copied, so the worker refers to nothing of this object.
    pending = Executor::run(QStringLiteral("integration zip"), [path, threads = threads](const StopToken&) {
        RecordingPrompter shown;
        ZipArchiver archiver(threads);
        zip(shown, archiver, path);
        return shown;
    });
}

void BackgroundZip::collect() {
    if (!pending.valid()) return;
    const RecordingPrompter shown = pending.get();
    for (const RecordingPrompter::Shown& s : shown.shown) {
        if (s.isNotice)
            prompter.notice(s.text, s.seconds);
        else
            prompter.message(s.text, s.title, s.icon);
    }
}
