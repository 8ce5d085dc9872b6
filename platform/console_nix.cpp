/*
 * Decodes the program's arguments from the locale's 8-bit encoding and sends text out as UTF-8.
 * Both output functions share one helper that flushes after each write, so nothing waits in a
 * buffer.
 */
#include "platform/console.h"

#include <cstdio>

void useParentConsole() {}

QStringList programArguments(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

namespace {
void write(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}
} // namespace

void writeOut(const QString& text) {
    write(stdout, text);
}

void writeErr(const QString& text) {
    write(stderr, text);
}
