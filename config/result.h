#pragma once

#include <QString>
#include <expected>
#include <type_traits>
#include <utility>

// How every layer says that a step failed, and why. It sits in the lowest layer so that the
// settings code may use it too; vcxler/failure.h adds the data layer's edge (`attempt`).

// The text the user sees (in the activity list or a box) and what the job does with it.
struct Failure {
    enum class Then {
        GoOn,   // this step failed; the job goes on with the next company or file
        EndRun, // the job's run ends here
    };
    QString text;
    Then then = Then::GoOn;

    // From an error that carries its text as `message` (the data layer's DbError).
    template <class E> static Failure from(const E& e, Then then = Then::GoOn) { return {e.message, then}; }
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

inline std::unexpected<Failure> failed(QString text, Failure::Then then = Failure::Then::GoOn) {
    return std::unexpected(Failure{std::move(text), then});
}

// A Result of a Result as the one Result: the outer failure, else the inner result.
template <class T> Result<T> flat(Result<Result<T>> r) {
    if (!r) return std::unexpected(std::move(r.error()));
    return std::move(*r);
}
