#pragma once

#include "config/result.h"

#include <QString>

// The Failure's text of a Result, empty when it holds a value: for the message of a failed check.
template <class T> QString whyNot(const Result<T>& r) {
    return r ? QString() : r.error().text;
}
