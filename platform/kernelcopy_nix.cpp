/*
 * On Linux lets sendfile do the copy and calls it again when a signal interrupts it; elsewhere
 * reports the copy as unavailable.
 */
#include "platform/kernelcopy.h"
#include "platform/oserror.h"

#include <cerrno>

#ifdef __linux__
#include <sys/sendfile.h>
#endif

Result<qint64> copyInKernel(int from, int to, qint64 length) {
#ifdef __linux__
    for (;;) {
        // The null offset makes sendfile read from and advance the source's own position.
        const ssize_t n = ::sendfile(to, from, nullptr, size_t(length));
        if (n >= 0) return qint64(n);
        const int e = errno;
        if (e == EINTR) continue;
        // A file system that cannot splice says so before it moves anything.
        if (e == EINVAL || e == ENOSYS || e == EOPNOTSUPP) return kernelCopyUnavailable;
        return failed(osErrorText(e));
    }
#else
    (void)from, (void)to, (void)length;
    return kernelCopyUnavailable;
#endif
}
