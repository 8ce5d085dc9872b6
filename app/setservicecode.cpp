#include "app/setservicecode.h"

#include "config/installsettings.h"
#include "platform/paths.h"
#include "platform/servicecode.h"

#include <QString>
#include <cstdio>
#include <string>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace {
std::string readLine() {
#ifdef Q_OS_UNIX
    termios before{};
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &before) == 0;
    if (tty) {
        std::fprintf(stderr, "Servis kodu: ");
        termios quiet = before;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
#elif defined(Q_OS_WIN)
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD before = 0;
    const bool tty = GetConsoleMode(in, &before) != 0;
    if (tty) {
        std::fprintf(stderr, "Servis kodu: ");
        SetConsoleMode(in, before & ~DWORD(ENABLE_ECHO_INPUT));
    }
#endif
    std::string line;
    for (int c; (c = std::fgetc(stdin)) != EOF && c != '\n';)
        if (c != '\r') line.push_back(char(c));
#ifdef Q_OS_UNIX
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
        std::fprintf(stderr, "\n");
    }
#elif defined(Q_OS_WIN)
    if (tty) {
        SetConsoleMode(in, before);
        std::fprintf(stderr, "\n");
    }
#endif
    return line;
}
} // namespace

int setServiceCode(const QString& root) {
    std::string line = readLine();
    const QString code = QString::fromUtf8(line.data(), qsizetype(line.size())).trimmed();
    std::fill(line.begin(), line.end(), '\0');
    if (code.isEmpty()) {
        std::fprintf(stderr, "Servis kodu boş olamaz.\n");
        return 2;
    }
    const QString hash = servicecode::hash(code);
    QString error;
    const QString file = Paths(root).installSettingsFile();
    if (hash.isEmpty() || !InstallSettings::storeServiceCodeHash(file, hash, &error)) {
        std::fprintf(stderr, "Servis kodu kaydedilemedi: %s\n",
                     qUtf8Printable(hash.isEmpty() ? QStringLiteral("özet alınamadı") : error));
        return 1;
    }
    std::printf("Servis kodu kaydedildi: %s\n", qUtf8Printable(file));
    return 0;
}
