/*
 * Turns the program's arguments into a CommandLine and builds the usage text from the list of job
 * names. Parsing stops at the first error and returns what it has gathered so far, so a caller has
 * to look at error before it uses root or job. A job name is stored as given and is not compared
 * with the list here.
 */
#include "startup/commandline.h"

#include "platform/paths.h"

const QStringList& CommandLine::jobs() {
    static const QStringList names = {
        QStringLiteral("yedekle"), QStringLiteral("dguncellestir"), QStringLiteral("kredibakiye"),
        QStringLiteral("filedone"), QStringLiteral("export"),        QStringLiteral("import"),
        QStringLiteral("exyenile"), QStringLiteral("exeyenileme"),   QStringLiteral("duzenle"),
    };
    return names;
}

QString CommandLine::usage() {
    return QStringLiteral("Kullanım: ruradiz [--root KLASÖR] [--run İŞ]\n"
                          "  --root KLASÖR  sabit yolların kökü (Windows'ta C:\\)\n"
                          "  --run İŞ       başlangıç denetimlerinden sonra işi bir kez çalıştırır ve çıkar;\n"
                          "                 İŞ: %1\n"
                          "  --help         bu metin\n")
        .arg(jobs().join(QStringLiteral(", ")));
}

CommandLine CommandLine::parse(const QStringList& args) {
    CommandLine c;
    c.root = Paths::defaultRoot();
    // args[0] is the program's own name. When an option is repeated, the last value stands.
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            c.help = true;
        } else if (arg == QLatin1String("--root") || arg == QLatin1String("--run")) {
            // The value is whatever argument comes next, even one with dashes: `--run --help`
            // gives the job "--help". With `--run` as the last argument there is nothing to take.
            if (i + 1 >= args.size()) {
                c.error = arg + QStringLiteral(" bir değer ister.");
                return c;
            }
            (arg == QLatin1String("--root") ? c.root : c.job) = args[++i];
        } else {
            c.error = QStringLiteral("Bilinmeyen seçenek: ") + arg;
            return c;
        }
    }
    return c;
}
