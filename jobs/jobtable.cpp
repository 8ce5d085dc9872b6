#include "jobs/jobtable.h"

#include "jobs/assistant.h"
#include "jobs/backup/yedekle.h"
#include "jobs/credit/kredibakiye.h"
#include "jobs/history/jobrun.h"
#include "jobs/integration/filedone.h"
#include "jobs/integration/ftpwindows.h"
#include "jobs/recalc/dguncellestir.h"
#include "jobs/renewal/exyenile.h"
#include "jobs/renewal/install.h"
#include "jobs/scheduler/tick.h"

const std::vector<Job>& jobTable() {
    static const std::vector<Job> jobs = [] {
        std::vector<Job> t;
        t.push_back({.name = QStringLiteral("duzenle"),
                     .summary = QStringLiteral("veritabanı bakımı (iş yapmaz)"),
                     .run = [](Assistant& a) { duzenle(a); return true; },
                     .scheduleSwitch = QStringLiteral("duzenleme"),
                     .schedulePrefix = QStringLiteral("d_")});
        t.push_back({.name = QStringLiteral("yedekle"),
                     .summary = QStringLiteral("işaretli firmaların yedeği"),
                     .run = yedekle,
                     .scheduleSwitch = QStringLiteral("yedekleme"),
                     .schedulePrefix = QStringLiteral("y_"),
                     .notDue = [](Assistant& a) { a.yedeksaati = backupIdle; }});
        t.push_back({.name = QStringLiteral("dguncellestir"),
                     .summary = QStringLiteral("stok ve cari bakiyelerinin yeniden hesabı"),
                     .run = dguncellestir,
                     .scheduleSwitch = QStringLiteral("dguncelle"),
                     .schedulePrefix = QStringLiteral("dg_")});
        t.push_back({.name = QStringLiteral("filedone"),
                     .summary = QStringLiteral("entegrasyon dosyaları (yazma dakikasındaki gibi bir çalışma)"),
                     .run = filedoneRun,
                     .timer = &Assistant::filedone,
                     .tick = filedoneTick,
                     .opening = filedoneOpening});
        t.push_back({.name = QStringLiteral("export"),
                     .summary = QStringLiteral("FTP gönderme penceresi (bir gönderme geçişi)"),
                     .run = exportRun,
                     .timer = &Assistant::ftp_exp,
                     .tick = ftp_expTick,
                     .opening = ftp_expOpening});
        t.push_back({.name = QStringLiteral("import"),
                     .summary = QStringLiteral("FTP alma penceresi (bir alma geçişi)"),
                     .run = importRun,
                     .timer = &Assistant::ftp_imp,
                     .tick = ftp_impTick,
                     .opening = ftp_impOpening});
        t.push_back({.name = QStringLiteral("kredibakiye"),
                     .summary = QStringLiteral("kredi limit ve bakiyelerinin pompa otomasyonuna aktarımı"),
                     .run = kredibakiye,
                     .timer = &Assistant::tmr_kredibakiye,
                     .tick = kredibakiyeTick,
                     .opening = kredibakiyeOpening});
        t.push_back({.name = QStringLiteral("exyenile"),
                     .summary = QStringLiteral("Tervan program dosyalarının yenilenmesi (güncel ve çalışıyor iletileri olmadan)"),
                     .run = [](Assistant& a) { return exyenile(a, 1); }});
        t.push_back({.name = QStringLiteral("exeyenileme"),
                     .summary = QStringLiteral("indirilmiş Tervan programlarının kurulması"),
                     .run = runExeyenileme,
                     .timer = &Assistant::exeyenileme,
                     .tick = exeyenilemeTick});
        return t;
    }();
    return jobs;
}

const Job* findJob(const QString& name) {
    for (const Job& j : jobTable())
        if (j.name == name)
            return &j;
    return nullptr;
}

bool runGuarded(Assistant& a, const QString& name, const std::function<void()>& work) {
    if (a.running.contains(name))
        return false;
    a.running.insert(name);
    struct Leave {
        Assistant& a;
        const QString& name;
        ~Leave() { a.running.remove(name); }
    } leave{a, name};
    work();
    return true;
}

JobOutcome runJob(Assistant& a, const Job& job) {
    bool ok = false;
    try {
        ok = job.run(a);
    } catch (const DbError& e) {
        a.addLine(tickErrorLine(a, e.message));
    } catch (const std::exception& e) {
        a.addLine(tickErrorLine(a, QString::fromUtf8(e.what())));
    }
    recordRun(a, job, ok);
    return ok ? JobOutcome::Ran : JobOutcome::Failed;
}
