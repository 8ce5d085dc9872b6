#include "jobs/jobtable.h"

#include "jobs/assistant.h"
#include "jobs/backup/offsite.h"
#include "jobs/backup/restoretest.h"
#include "jobs/backup/yedekle.h"
#include "jobs/credit/kredibakiye.h"
#include "jobs/history/history.h"
#include "jobs/integration/filedone.h"
#include "jobs/integration/ftpwindows.h"
#include "jobs/recalc/dguncellestir.h"
#include "jobs/renewal/exyenile.h"
#include "jobs/renewal/install.h"
#include "jobs/scheduler/tick.h"
#include "vcxler/failure.h"

namespace {
// A run that takes the context and the parts of the thread's state named by `needs`, in order:
// what the job declares it touches, and nothing else of the state.
template <class Run, class... Needs> auto needing(Run run, Needs... needs) {
    using std::placeholders::_1;
    return std::bind(run, std::bind(&Assistant::context, _1), std::bind(needs, _1)...);
}

// A run that says only whether every step went well, each failure written as its line.
Outcome told(bool allWell) {
    return allWell ? Outcome::Ran : Outcome::FailedAndReported;
}

// The label of the scheduler's error line, which the backup names itself in.
QString& schedulerLabel(Assistant& a) {
    return a.scheduler.tipp;
}

// The copies off the machine after a backup: on their own worker in the resident program, so a
// slow or dead destination holds neither the backup nor another job; here, before a --run ends.
// False when a copy made here failed.
bool sendOffsite(Assistant& a) {
    if (a.context.install.offsite.target.trimmed().isEmpty()) return true;
    if (a.runWork) {
        // Already copying: the pass running takes what this backup owes as well.
        startWork(a, QStringLiteral("offsite"), QStringLiteral("offsite"), [](Assistant& w) {
            std::vector<Activity> own;
            bool ok;
            {
                const ActivityLog::ThreadTap tap([&own](const Activity& e) { own.push_back(e); },
                                                 QStringLiteral("offsite"));
                ok = copyOffsite(w.context);
            }
            // Its end reaches the tray like a job's: a failed copy is a warning and a balloon.
            if (History* h = History::of(w.context)) {
                QString firstError;
                for (const Activity& e : own)
                    if (firstError.isEmpty() && e.isError()) firstError = activityLine(e);
                h->record({.job = QStringLiteral("offsite"),
                           .status = ok ? 0 : 3,
                           .firstError = firstError,
                           .when = w.context.clock.now(),
                           .timed = true,
                           .quiet = ok && own.empty(),
                           .trigger = Trigger::Schedule,
                           .entries = own});
            }
        });
        return true;
    }
    return copyOffsite(a.context);
}
} // namespace

const std::vector<Job>& jobTable() {
    static const std::vector<Job> jobs = [] {
        std::vector<Job> t;
        t.push_back({.name = QStringLiteral("duzenle"),
                     .summary = QStringLiteral("veritabanı bakımı (iş yapmaz)"),
                     .run = needing(&duzenle),
                     .scheduleSwitch = QStringLiteral("duzenleme"),
                     .schedulePrefix = QStringLiteral("d_"),
                     .resource = QStringLiteral("settings")});
        t.push_back({.name = QStringLiteral("yedekle"),
                     .summary = QStringLiteral("işaretli firmaların yedeği"),
                     .run = needing(&yedekle, &Assistant::tables, &Assistant::backup, &schedulerLabel),
                     .scheduleSwitch = QStringLiteral("yedekleme"),
                     .schedulePrefix = QStringLiteral("y_"),
                     .notDue = [](Assistant& a) { a.backup.yedeksaati = backupIdle; },
                     .minuteMark = [](Assistant& a) { return &a.backup.yedeksaati; },
                     .holdsScheduler = true,
                     .afterRun = sendOffsite,
                     .resource = QStringLiteral("settings")});
        t.push_back(
            {.name = QStringLiteral("yedekdene"),
             .summary = QStringLiteral("son doğrulanmış yedeklerin deneme veritabanına geri yüklenerek denenmesi"),
             .run = [](Assistant& a) { return yedekdene(a.context, a.tables); },
             .timer = QStringLiteral("yedekdene"),
             .tick = needing(&yedekdeneTick, &Assistant::tables),
             .intervalMs = 60000,
             .timerStart = Job::TimerStart::AtOpening,
             .resource = QStringLiteral("settings")});
        t.push_back({.name = QStringLiteral("dguncellestir"),
                     .summary = QStringLiteral("stok ve cari bakiyelerinin yeniden hesabı"),
                     .run = needing(&dguncellestir, &Assistant::tables),
                     .scheduleSwitch = QStringLiteral("dguncelle"),
                     .schedulePrefix = QStringLiteral("dg_"),
                     .resource = QStringLiteral("settings")});
        t.push_back(
            {.name = QStringLiteral("filedone"),
             .summary = QStringLiteral("entegrasyon dosyaları (yazma dakikasındaki gibi bir çalışma)"),
             .run =
                 [](Assistant& a) {
                     return filedoneRun(a.context, a.tables, a.integration, a.timer(QStringLiteral("filedone")));
                 },
             .timer = QStringLiteral("filedone"),
             .tick =
                 [](Assistant& a) {
                     return filedoneTick(a.context, a.tables, a.integration, a.timer(QStringLiteral("filedone")));
                 },
             .intervalMs = 5000,
             .timerStart = Job::TimerStart::AtOpening,
             .resource = QStringLiteral("integration"),
             .opening = [](Assistant& a) { filedoneOpening(a.context, a.tables); }});
        t.push_back({.name = QStringLiteral("export"),
                     .summary = QStringLiteral("FTP gönderme penceresi (bir gönderme geçişi)"),
                     .run = needing(&exportRun, &Assistant::tables, &Assistant::integration),
                     .timer = QStringLiteral("ftp_exp"),
                     .tick =
                         [](Assistant& a) {
                             return ftp_expTick(a.context, a.tables, a.integration, a.timer(QStringLiteral("export")));
                         },
                     .intervalMs = 1000,
                     .timerStart = Job::TimerStart::ByJob,
                     .resource = QStringLiteral("integration"),
                     .opening = [](Assistant& a) { ftp_expOpening(a.tables, a.timer(QStringLiteral("export"))); }});
        t.push_back({.name = QStringLiteral("import"),
                     .summary = QStringLiteral("FTP alma penceresi (bir alma geçişi)"),
                     .run = needing(&importRun, &Assistant::tables, &Assistant::integration),
                     .timer = QStringLiteral("ftp_imp"),
                     .tick =
                         [](Assistant& a) {
                             return ftp_impTick(a.context, a.tables, a.integration, a.timer(QStringLiteral("import")));
                         },
                     .intervalMs = 1000,
                     .timerStart = Job::TimerStart::ByJob,
                     .resource = QStringLiteral("integration"),
                     .opening = [](Assistant& a) { ftp_impOpening(a.tables, a.timer(QStringLiteral("import"))); }});
        t.push_back({.name = QStringLiteral("kredibakiye"),
                     .summary = QStringLiteral("kredi limit ve bakiyelerinin pompa otomasyonuna aktarımı"),
                     .run = [](Assistant& a) { return told(kredibakiye(a.context, a.tables, a.credit)); },
                     .timer = QStringLiteral("tmr_kredibakiye"),
                     .tick =
                         [](Assistant& a) {
                             return kredibakiyeTick(a.context, a.tables, a.credit,
                                                    a.timer(QStringLiteral("kredibakiye")));
                         },
                     .intervalMs = 0,
                     .timerStart = Job::TimerStart::ByJob,
                     .resource = QStringLiteral("pump"),
                     .opening =
                         [](Assistant& a) {
                             kredibakiyeOpening(a.context, a.tables, a.credit, a.timer(QStringLiteral("kredibakiye")));
                         }});
        t.push_back({.name = QStringLiteral("exyenile"),
                     .summary = QStringLiteral(
                         "Tervan program dosyalarının yenilenmesi (güncel ve çalışıyor iletileri olmadan)"),
                     .run = [](Assistant& a) { return told(exyenile(a.context, a.running, 1)); },
                     .resource = QStringLiteral("programfiles")});
        t.push_back({.name = QStringLiteral("exeyenileme"),
                     .summary = QStringLiteral("indirilmiş Tervan programlarının kurulması"),
                     .run = [](Assistant& a) { return told(runExeyenileme(a.context)); },
                     .timer = QStringLiteral("exeyenileme"),
                     .tick = [](Assistant& a) { return exeyenilemeTick(a.context); },
                     .intervalMs = 900000,
                     .timerStart = Job::TimerStart::AtOpening,
                     .resource = QStringLiteral("programfiles")});
        return t;
    }();
    return jobs;
}

// The pointer leads into the static table and must not be deleted; it is null for an unknown name.
// Names are compared exactly, case included.
const Job* findJob(const QString& name) {
    for (const Job& j : jobTable())
        if (j.name == name) return &j;
    return nullptr;
}

bool startWork(Assistant& a, const QString& name, const QString& resource, std::function<void(Assistant&)> work) {
    if (a.runWork) return a.runWork(name, resource, std::move(work));
    return runGuarded(a.running, name, [&] { frameWork(a, work); });
}
