#pragma once

#include "config/result.h"
#include "vcxler/dberror.h"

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

// As attempt, the data layer's error given with its number, as a box shows it
// ("Error No (N) : message").
template <class F> auto attemptShown(F&& work) -> Result<decltype(work())> {
    try {
        return resultOf(work);
    } catch (const DbError& e) {
        return std::unexpected(Failure{e.display()});
    } catch (const std::exception& e) {
        return std::unexpected(Failure{QString::fromUtf8(e.what())});
    }
}
