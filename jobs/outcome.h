#pragma once

#include "vcxler/failure.h"

#include <optional>

// How a job's run ended: it ran; it failed and its lines say why; or a Failure ended it whose text
// is not written yet (the run's frame writes it as the error line). A run written as a
// Result<bool> fits as it is: false is a failure its lines told.
class Outcome {
public:
    enum class Ended { Ran, FailedAndReported };

    Outcome(Ended ended) : ended(ended) {}
    Outcome(bool ran) : ended(ran ? Ended::Ran : Ended::FailedAndReported) {}
    Outcome(const Result<bool>& ran)
        : ended(ran && *ran ? Ended::Ran : Ended::FailedAndReported),
          failure(ran ? std::nullopt : std::optional<Failure>(ran.error())) {}
    Outcome(std::unexpected<Failure> f) : ended(Ended::FailedAndReported), failure(std::move(f.error())) {}

    bool ran() const { return !failure && ended == Ended::Ran; }
    // The Failure that ended the run, not written yet.
    const std::optional<Failure>& endingFailure() const { return failure; }

private:
    Ended ended;
    std::optional<Failure> failure;
};
