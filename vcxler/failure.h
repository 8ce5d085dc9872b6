#pragma once

#include "vcxler/dberror.h"

#include <QString>
#include <exception>
#include <expected>
#include <type_traits>

// A step that may fail says why: the text the user sees (in the activity list or a box) and what
// the job does with it. Exceptions stay inside the data layer; at its edge they become a Failure.
struct Failure {
    enum class Then {
        GoOn,   // this step failed; the job goes on with the next company or file
        EndRun, // the job's run ends here
    };
    QString text;
    Then then = Then::GoOn;

    static Failure from(const DbError& e, Then then = Then::GoOn) { return {e.message, then}; }
};

template <class T = void> using Result = std::expected<T, Failure>;

// Runs `work` and gives what it returns as a Result (nothing, for void work).
template <class F> auto resultOf(F&& work) -> Result<decltype(work())> {
    if constexpr (std::is_void_v<decltype(work())>) {
        work();
        return {};
    } else {
        return work();
    }
}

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

inline std::unexpected<Failure> failed(QString text, Failure::Then then = Failure::Then::GoOn) {
    return std::unexpected(Failure{std::move(text), then});
}
