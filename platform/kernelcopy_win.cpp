#include "platform/kernelcopy.h"

// The copy goes through the program's buffer; the cache manager reads ahead and writes behind.
Result<qint64> copyInKernel(int, int, qint64) {
    return kernelCopyUnavailable;
}
