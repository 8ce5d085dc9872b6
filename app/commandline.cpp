/*
 * Turns the program's arguments into a CommandLine, and supplies the help and version texts. The
 * parser walks the arguments once from left to right, storing each option in a field and consuming
 * its values as it goes. Only after that walk does it check which options may stand together, so
 * their order does not matter there. A failure carries a single sentence; vizedar_main prints it
 * followed by the usage text and ends with 2.
 */
#include "app/commandline.h"

#include "jobs/jobtable.h"
#include "platform/paths.h"

QString CommandLine::usage() {
    QString jobs;
    // The rows come from the job table, so a job added there shows up in the help by itself. The
    // -14 pads the name on the right: "yedekdene" (9 characters) gets 5 spaces, and a longer name
    // is not cut.
    for (const Job& job : jobTable())
        jobs += QStringLiteral("                   %1  %2\n").arg(job.name, -14).arg(job.summary);
    return QStringLiteral(
               "Kullanım: ruradiz [--root KLASÖR] [--run İŞ | --set-service-code | --history [GÜN] [--json] |\n"
               "                 --mail-test | --restore-test [FİRMA] | --restore DOSYA VERİTABANI]\n"
               "  --root KLASÖR  sabit yolların kökü (Windows'ta C:\\)\n"
               "  --run İŞ       başlangıç denetimlerinden sonra işi bir kez çalıştırır ve çıkar;\n"
               "                 İŞ:\n") +
           jobs +
           QStringLiteral("  --history [GÜN] işaretli firmaların son yedeği ve işlerin son çalışması (son GÜN gün,\n"
                          "                 7 gün); bir firmanın son iyi yedeği eskiyse çıkış durumu 3\n"
                          "  --json         --history ile: aynı bilgiler tek bir JSON nesnesi olarak\n"
                          "  --mail-test    [mail] alıcılarına bir deneme iletisi gönderir, sunucunun cevabını yazar\n"
                          "  --restore-test [FİRMA]\n"
                          "                 işaretli firmaların (ya da FİRMA'nın) son doğrulanmış yedeğini\n"
                          "                 <veritabanı>_ruradiz_test veritabanına geri yükleyip dener ve kaldırır;\n"
                          "                 bir deneme tutmazsa çıkış durumu 3\n"
                          "  --restore DOSYA VERİTABANI\n"
                          "                 bir yedeği (.bak ya da .zip) henüz olmayan VERİTABANI'na geri yükler;\n"
                          "                 var olan bir veritabanının üzerine asla yazmaz\n"
                          "  --set-service-code\n"
                          "                 yenileme düğmesini açan servis kodunu standart girdiden okur ve\n"
                          "                 yalnızca özetini kurulum ayarlarına yazar\n"
                          "  --version      sürümü yazar\n"
                          "  --help         bu metin\n"
                          "--root=KLASÖR ve --run=İŞ biçimleri de geçerlidir.\n");
}

QString CommandLine::versionLine() {
    return QStringLiteral("ruradiz " RURADIZ_VERSION "\n");
}

Result<CommandLine> CommandLine::parse(const QStringList& args) {
    CommandLine c;
    // Every refusal below goes through here. Once --help or --version has been read, the fields
    // gathered so far are returned as a success: "--help --foo" shows the help, while "--foo
    // --help" fails at --foo.
    const auto usageError = [&c](const QString& text) -> Result<CommandLine> {
        if (c.help || c.version) return c;
        return failed(text);
    };
    // Set before the loop so that --root can replace it.
    c.root = Paths::defaultRoot();
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            c.help = true;
        } else if (arg == QLatin1String("--version")) {
            c.version = true;
        } else if (arg == QLatin1String("--json")) {
            c.json = true;
        } else if (arg == QLatin1String("--mail-test")) {
            c.mailTest = true;
        } else if (arg == QLatin1String("--set-service-code")) {
            c.setServiceCode = true;
        } else if (arg == QLatin1String("--history")) {
            // 7 days hold unless a number follows. "--history 30" takes the 30 and skips it;
            // "--history --json" leaves --json for the next round. "--history 0" is refused here,
            // but a number too large for an int does not convert and is then reported as an
            // unknown option.
            c.historyDays = 7;
            bool number = false;
            const int days = i + 1 < args.size() ? args[i + 1].toInt(&number) : 0;
            if (number && (days < 1 || days > 36500)) {
                return usageError(QStringLiteral("--history GÜN 1 ile 36500 arasında bir sayı ister."));
            }
            if (number) c.historyDays = days, ++i;
        } else if (arg == QLatin1String("--restore-test")) {
            c.restoreTest = true;
            if (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--"))) c.restoreCompany = args[++i];
            // The name may travel to the resident program as part of a one-line request, which a
            // line break inside it would cut short.
            for (const QChar ch : c.restoreCompany)
                if (ch.category() == QChar::Other_Control) {
                    return usageError(QStringLiteral("--restore-test FİRMA denetim karakteri içeremez."));
                }
        } else if (arg == QLatin1String("--restore")) {
            // Both values must be there: with four arguments and --restore at i = 1, i + 2 = 3 is
            // the last valid index.
            if (i + 2 >= args.size() || args[i + 1].startsWith(QLatin1String("--")) ||
                args[i + 2].startsWith(QLatin1String("--"))) {
                return usageError(QStringLiteral("--restore bir dosya ve bir veritabanı adı ister."));
            }
            c.restoreFile = args[++i];
            c.restoreDatabase = args[++i];
        } else if (arg == QLatin1String("--root") || arg == QLatin1String("--run")) {
            // Unlike --restore, the value may begin with "--": "--run --json" asks for a job
            // called "--json".
            if (i + 1 >= args.size()) {
                return usageError(arg + QStringLiteral(" bir değer ister."));
            }
            (arg == QLatin1String("--root") ? c.root : c.job) = args[++i];
        } else if (arg.startsWith(QLatin1String("--root=")) || arg.startsWith(QLatin1String("--run="))) {
            // Splits at the first '=', so the value may hold more of them: "--root=C:\a=b" has eq
            // = 6, the value "C:\a=b" and "--root" as the name in the message.
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            const QString value = arg.mid(eq + 1);
            if (value.isEmpty()) {
                return usageError(arg.left(eq) + QStringLiteral(" bir değer ister."));
            }
            (arg.startsWith(QLatin1String("--root=")) ? c.root : c.job) = value;
        } else {
            return usageError(QStringLiteral("Bilinmeyen seçenek: ") + arg);
        }
    }
    // Each command counts as 1 however often it is given, so a repeated --run passes and the last
    // name wins. A new command needs a term here as well as in residentStart().
    if (int(c.setServiceCode) + int(!c.job.isEmpty()) + int(c.historyDays > 0) + int(c.restoreTest) +
            int(!c.restoreFile.isEmpty()) + int(c.mailTest) >
        1)
        return usageError(QStringLiteral("--run, --set-service-code, --history, --restore-test, --restore ve "
                                         "--mail-test birlikte kullanılamaz."));
    if (c.json && c.historyDays == 0) return usageError(QStringLiteral("--json yalnızca --history ile kullanılır."));
    return c;
}
