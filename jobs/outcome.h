#pragma once

#include "config/result.h"

#include <optional>

// How a job's run ended: it ran (`Ran`); it failed and its lines say why (`FailedAndReported`);
// or a Failure ended it whose text is not written yet (the run's frame writes it as the error
// line). Each is said by name: `return Outcome::Ran;`, `return failed(text, Failure::Then::EndRun);`.
class Outcome {
public:
    enum class Ended { Ran, FailedAndReported };
    static constexpr Ended Ran = Ended::Ran;
    static constexpr Ended FailedAndReported = Ended::FailedAndReported;

    Outcome(Ended ended) : ended(ended) {}
    Outcome(std::unexpected<Failure> f) : ended(Ended::FailedAndReported), failure(std::move(f.error())) {}

    bool ran() const { return !failure && ended == Ended::Ran; }
    // Failed with its lines written: nothing left for the frame to say.
    bool failedAndReported() const { return !failure && ended == Ended::FailedAndReported; }
    // The Failure that ended the run, not written yet.
    const std::optional<Failure>& endingFailure() const { return failure; }

private:
    Ended ended;
    std::optional<Failure> failure;
};
