#pragma once
// Stand-in for the store's in-app review package: a review manager's two asynchronous
// operations, requesting the review information and launching the review flow with it. Each
// ends on the next frame with an error code (NoError unless a test chose another), or never when
// a test says so. Nothing is shown; every request and launch is written to "store-review.log" in
// the data folder.
#include <memory>

#include "engine/core/Cancellation.h"

namespace engine::sdk {

enum class ReviewErrorCode { NoError, NoPlayStore, InvalidRequest, InternalError };
const char* ReviewErrorName(ReviewErrorCode code);

struct ReviewOperation {
    bool isDone = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
};

class StoreReview {
public:
    static constexpr const char* RecordFile = "store-review.log";
    enum class Outcome { Answer, Never };

    static StoreReview& Instance();

    std::shared_ptr<const ReviewOperation> RequestReviewFlow();
    std::shared_ptr<const ReviewOperation> LaunchReviewFlow();
    int RequestCount() const { return requests_; }
    int LaunchCount() const { return launches_; }

    // Test controls.
    void SetRequestError(ReviewErrorCode code) { requestError_ = code; }
    void SetLaunchError(ReviewErrorCode code) { launchError_ = code; }
    void SetRequestOutcome(Outcome outcome) { requestOutcome_ = outcome; }
    void Reset();

private:
    StoreReview() = default;
    std::shared_ptr<const ReviewOperation> Operation(ReviewErrorCode error, Outcome outcome,
                                                     const char* what);

    int requests_ = 0;
    int launches_ = 0;
    ReviewErrorCode requestError_ = ReviewErrorCode::NoError;
    ReviewErrorCode launchError_ = ReviewErrorCode::NoError;
    Outcome requestOutcome_ = Outcome::Answer;
    CancellationTokenSource life_;
};

}  // namespace engine::sdk
