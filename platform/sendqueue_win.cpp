#include "platform/sendqueue.h"

#include <winsock2.h>

long long unsentBytes(std::intptr_t) {
    // Winsock has no count of the bytes still to be acknowledged: the data counts as gone once
    // handed over, and the final answer's own limit covers the rest.
    return -1;
}

void endSending(std::intptr_t socket) {
    ::shutdown(SOCKET(socket), SD_SEND);
}

void closeSocket(std::intptr_t socket) {
    ::closesocket(SOCKET(socket));
}
