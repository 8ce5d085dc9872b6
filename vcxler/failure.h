#pragma once

#include "config/result.h"
#include "vcxler/dberror.h"
#include "vcxler/decimal.h"

#include <exception>

// Exceptions stay inside the data layer; at its edge they become a Failure.

// Runs `work` at the edge of the data layer: what it throws becomes the Failure.
template <class F> auto attempt(F&& work) -> Result<decltype(work())> {
    try {
        return resultOf(work);
    } catch (const DbError& e) {
        return std::unexpected(Failure::from(e));
    } catch (const std::exception& e) {
        return std::unexpected(Failure{QString::fromUtf8(e.what())});
    }
}

// As attempt, `seen` is handed the data layer's error first (to show it in a box, with its number).
template <class F, class S> auto attemptSeen(F&& work, S&& seen) -> Result<decltype(work())> {
    try {
        return resultOf(work);
    } catch (const DbError& e) {
        seen(e);
        return std::unexpected(Failure::from(e));
    } catch (const std::exception& e) {
        return std::unexpected(Failure{QString::fromUtf8(e.what())});
    }
}

// A failure of the layers above shown as a data error 0 is, in the box's "Error No (0) : " form.
inline std::unexpected<Failure> shownFailure(const QString& message) {
    return failed(DbError(0, message).display());
}

// Runs `work` at the edge of the data layer, as attempt() does, keeping the error's number: the
// Failure's text is the box's "Error No (" + number + ") : " + message. An amount beyond what
// the product's columns hold (DecimalError) counts as error 0.
template <class F> auto shownAttempt(F&& work) -> Result<decltype(work())> {
    try {
        return resultOf(work);
    } catch (const DbError& e) {
        return failed(e.display());
    } catch (const DecimalError& e) {
        return failed(DbError(0, QString::fromUtf8(e.what())).display());
    }
}
