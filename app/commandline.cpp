/*
 * Turns the argument list into a CommandLine and builds the Turkish help and version texts.
 * Parsing runs left to right and stops at the first bad option, returning what was set so far plus
 * `error`; nothing is printed here. The caller looks at help and version before error, so `--help
 * --bogus` still prints the help.
 */
#include "app/commandline.h"

#include "jobs/jobtable.h"
#include "platform/paths.h"

QString CommandLine::usage() {
    QString jobs;
    // Read from the job table, so a job added there appears in the help by itself. The width -14
    // pads on the right: "yedekle" gets 7 blanks.
    for (const Job& job : jobTable())
        jobs += QStringLiteral("                   %1  %2\n").arg(job.name, -14).arg(job.summary);
    return QStringLiteral("Kullanım: ruradiz [--root KLASÖR] [--run İŞ | --set-service-code]\n"
                          "  --root KLASÖR  sabit yolların kökü (Windows'ta C:\\)\n"
                          "  --run İŞ       başlangıç denetimlerinden sonra işi bir kez çalıştırır ve çıkar;\n"
                          "                 İŞ:\n") +
           jobs +
           QStringLiteral("  --set-service-code\n"
                          "                 yenileme düğmesini açan servis kodunu standart girdiden okur ve\n"
                          "                 yalnızca özetini kurulum ayarlarına yazar\n"
                          "  --version      sürümü yazar\n"
                          "  --help         bu metin\n"
                          "--root=KLASÖR ve --run=İŞ biçimleri de geçerlidir.\n");
}

QString CommandLine::versionLine() {
    return QStringLiteral("ruradiz " RURADIZ_VERSION "\n");
}

CommandLine CommandLine::parse(const QStringList& args) {
    CommandLine c;
    // Set before the loop, so a --root among the arguments replaces it.
    c.root = Paths::defaultRoot();
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            c.help = true;
        } else if (arg == QLatin1String("--version")) {
            c.version = true;
        } else if (arg == QLatin1String("--set-service-code")) {
            c.setServiceCode = true;
        } else if (arg == QLatin1String("--root") || arg == QLatin1String("--run")) {
            // The next argument is taken as it stands, even one that begins with dashes.
            if (i + 1 >= args.size()) {
                c.error = arg + QStringLiteral(" bir değer ister.");
                return c;
            }
            (arg == QLatin1String("--root") ? c.root : c.job) = args[++i];
        } else if (arg.startsWith(QLatin1String("--root=")) || arg.startsWith(QLatin1String("--run="))) {
            // Cut at the first '=', so `--root=/a=b` gives "/a=b".
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            const QString value = arg.mid(eq + 1);
            if (value.isEmpty()) {
                c.error = arg.left(eq) + QStringLiteral(" bir değer ister.");
                return c;
            }
            (arg.startsWith(QLatin1String("--root=")) ? c.root : c.job) = value;
        } else {
            c.error = QStringLiteral("Bilinmeyen seçenek: ") + arg;
            return c;
        }
    }
    // Checked after the loop, so the order of the two options does not matter.
    if (c.setServiceCode && !c.job.isEmpty())
        c.error = QStringLiteral("--set-service-code ile --run birlikte kullanılamaz.");
    return c;
}
