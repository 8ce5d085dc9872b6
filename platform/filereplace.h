#pragma once

#include "config/result.h"

#include <QString>
#include <functional>

// Puts a copy of `from` in place of `to` so that `to` is always either the old file or the whole
// new one: the copy is written to a temporary file beside `to`, flushed to disk, examined by
// `check` (may be empty), and only then renamed over `to`. The old `to` is kept as `backup`
// (replacing an older backup) for a manual rollback. A read-only `to` is left alone. On any
// failure `to` and `from` are as they were and the failure says why.
using CopyCheck = std::function<Result<>(const QString& copy)>;
Result<> replaceFile(const QString& from, const QString& to, const QString& backup, const CopyCheck& check);
