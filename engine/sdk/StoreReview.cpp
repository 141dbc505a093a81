/*
 * Answers review requests and launches with operations that a caller polls. Both public calls
 * count themselves and go through one helper, which logs the call, hands back a shared operation
 * and starts a task that fills it in one frame later. The singleton holds the counters and the
 * chosen errors until Reset.
 */
#include "engine/sdk/StoreReview.h"

#include <string>

#include "engine/backend/StandInRecord.h"
#include "engine/core/Task.h"

namespace engine::sdk {

const char* ReviewErrorName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::NoPlayStore:
            return "NoPlayStore";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ReviewErrorCode::InternalError:
            return "InternalError";
    }
    return "Unknown";
}

StoreReview& StoreReview::Instance() {
    static StoreReview instance;
    return instance;
}

std::shared_ptr<const ReviewOperation> StoreReview::Operation(ReviewErrorCode error, Outcome outcome,
                                                              const char* what) {
    auto operation = std::make_shared<ReviewOperation>();
    backend::AppendStandInRecord(
        RecordFile,
        std::string(what) + (outcome == Outcome::Never ? " (no answer)" : "") + " " + ReviewErrorName(error));
    // No task is started here, so isDone stays false for good and a caller that waits needs its
    // own timeout.
    if (outcome == Outcome::Never) return operation;
    CancellationScope scope(life_.Token());
    // The task holds its own shared pointer, so the operation outlives a caller that drops the
    // result early.
    auto answer = [operation, error]() -> Task<> {
        co_await NextFrame();
        operation->error = error;
        operation->isDone = true;
    };
    RunHeld(std::move(answer)).Forget();
    return operation;
}

std::shared_ptr<const ReviewOperation> StoreReview::RequestReviewFlow() {
    ++requests_;
    return Operation(requestError_, requestOutcome_, "review requested");
}

std::shared_ptr<const ReviewOperation> StoreReview::LaunchReviewFlow() {
    ++launches_;
    // The chosen outcome applies to requests alone; a launch is given Answer whatever
    // SetRequestOutcome said.
    return Operation(launchError_, Outcome::Answer, "review flow launched");
}

void StoreReview::Reset() {
    life_.Cancel();
    // Later operations take their token from this source, so the cancelled one has to be replaced.
    life_ = CancellationTokenSource();
    requests_ = 0;
    launches_ = 0;
    requestError_ = ReviewErrorCode::NoError;
    launchError_ = ReviewErrorCode::NoError;
    requestOutcome_ = Outcome::Answer;
}

}  // namespace engine::sdk
