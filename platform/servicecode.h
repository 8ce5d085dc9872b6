#pragma once

#include <QString>

// The service code that unlocks the renewal is kept only as a salted hash (Argon2id).
// Hashing takes a noticeable moment by design; do not call it on every key press.
namespace servicecode {

// The hash to store; empty when hashing failed (out of memory).
QString hash(const QString& code);
// Constant-time check of a typed code (surrounding blanks removed) against a stored hash.
// False for an empty or unusable hash.
bool matches(const QString& storedHash, const QString& typed);

} // namespace servicecode
