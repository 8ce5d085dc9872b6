/*
 * Leaves the streams alone and decodes the arguments from the locale's encoding.
 */
#include "platform/console.h"

void useParentConsole() {}

QStringList programArguments(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}
