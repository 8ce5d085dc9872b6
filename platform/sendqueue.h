#pragma once

#include <cstdint>

// The data socket of an upload, held after the transfer library is done with it until its bytes
// have reached the peer, so that the end of an upload can be told from the moment its last byte
// was handed to the system (sendqueue_nix.cpp, sendqueue_win.cpp).

// Bytes the socket has taken that its peer has not acknowledged yet; -1 where the system does not
// say.
long long unsentBytes(std::intptr_t socket);
// Ends the sending side (the peer sees the end of the data once it has all of it).
void endSending(std::intptr_t socket);
void closeSocket(std::intptr_t socket);
