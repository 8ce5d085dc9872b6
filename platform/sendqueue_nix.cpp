/*
 * Asks the Linux kernel how many sent bytes are still unacknowledged, and half-closes or closes
 * the socket by its descriptor.
 */
#include "platform/sendqueue.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

long long unsentBytes(std::intptr_t socket) {
    int n = 0;
    if (::ioctl(int(socket), SIOCOUTQ, &n) != 0) return -1;
    return n;
}

void endSending(std::intptr_t socket) {
    ::shutdown(int(socket), SHUT_WR);
}

void closeSocket(std::intptr_t socket) {
    ::close(int(socket));
}
