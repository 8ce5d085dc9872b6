#pragma once

class QString;

// --set-service-code: reads the code from standard input (without echo on a terminal), stores
// only its salted hash in the installation settings under `root`, and never prints the code.
// Returns the exit status: 0 stored, 1 not stored, 2 no code, a code too short or no such root.
int setServiceCode(const QString& root);
