// Linked into every test program: the process starts as the program's own does.
#include <QByteArray>
#include <QtGlobal>

namespace {
// The regular expressions' compiled code keeps a stack per thread; under mingw freeing it at a
// worker thread's end crashed the process. The program turns it off first thing; so do the tests,
// whose jobs run on worker threads too.
const bool jitOff = qputenv("QT_ENABLE_REGEXP_JIT", QByteArray("0"));
} // namespace
