#include "platform/kernelcopy.h"
#include "platform/oserror.h"

#include <cerrno>

#ifdef __linux__
#include <sys/sendfile.h>
#endif

qint64 copyInKernel(int from, int to, qint64 length, QString* why) {
#ifdef __linux__
    for (;;) {
        const ssize_t n = ::sendfile(to, from, nullptr, size_t(length));
        if (n >= 0) return n;
        const int e = errno;
        if (e == EINTR) continue;
        if (why) *why = osErrorText(e);
        // A file system that cannot splice says so before it moves anything.
        return e == EINVAL || e == ENOSYS || e == EOPNOTSUPP ? kernelCopyUnavailable : kernelCopyFailed;
    }
#else
    (void)from, (void)to, (void)length, (void)why;
    return kernelCopyUnavailable;
#endif
}
