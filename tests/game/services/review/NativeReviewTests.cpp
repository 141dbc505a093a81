// The in-app review flow over the store stand-in.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/StoreReview.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "services/review/NativeReviewObject.h"

namespace {

using engine::sdk::ReviewErrorCode;
using engine::sdk::StoreReview;
using ZizivodiVuruv::NativeReview::NativeReviewObject;

// Runs the review flow of a NativeReviewObject against a simulated store and checks its result,
// the store's request and launch counts, and the log. A flow has two steps, a request and then a
// launch; calls made while one is running join it instead of starting another. Since the store is
// a shared instance, the fixture resets it before and after each test.
class NativeReview : public ::testing::Test {
protected:
    NativeReview() {
        StoreReview::Instance().Reset();
        review_ = engine::GameObject::Create("NativeReview")->AddComponent<NativeReviewObject>();
    }
    ~NativeReview() override { StoreReview::Instance().Reset(); }
    // An unfinished task is recorded as a failure here as well as returned as false. A test that
    // expects false therefore cannot pass merely because the flow hung.
    bool Finish(engine::Task<bool>& task, int frames = 60 * 60) {
        engine_.RunUntil([&] { return task.IsCompleted(); }, frames);
        EXPECT_TRUE(task.IsCompleted());
        return task.IsCompleted() && task.Result();
    }

    persistence_test::ScopedDataFolder folder_;
    engine::Engine engine_;
    NativeReviewObject* review_ = nullptr;
};

TEST_F(NativeReview, RequestsWhileAFlowRunsShareItsResultAndTheStoreIsAskedOnce) {
    auto first = review_->RequestReview();
    auto second = review_->RequestReview();
    EXPECT_TRUE(Finish(first));
    EXPECT_TRUE(Finish(second));
    EXPECT_EQ(StoreReview::Instance().RequestCount(), 1);
    EXPECT_EQ(StoreReview::Instance().LaunchCount(), 1);
    // A finished flow: the next request starts a new one.
    auto third = review_->RequestReview();
    EXPECT_TRUE(Finish(third));
    EXPECT_EQ(StoreReview::Instance().RequestCount(), 2);
    std::ifstream in(folder_.File(StoreReview::RecordFile));
    std::stringstream record;
    record << in.rdbuf();
    EXPECT_NE(record.str().find("review requested NoError"), std::string::npos);
    EXPECT_NE(record.str().find("review flow launched NoError"), std::string::npos);
}

TEST_F(NativeReview, AnErrorOfEitherStepEndsTheFlowWithFalse) {
    struct Case {
        const char* name;
        // A failed request must stop the flow before the launch, hence 0 launches in the first
        // case and 1 in the second.
        ReviewErrorCode request, launch;
        int launches;
        const char* line;
    };
    const Case cases[] = {
        {"request fails", ReviewErrorCode::NoPlayStore, ReviewErrorCode::NoError, 0, "NoPlayStore"},
        {"launch fails", ReviewErrorCode::NoError, ReviewErrorCode::InternalError, 1, "InternalError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the counts, so the expected launches hold for each case alone.
        StoreReview::Instance().Reset();
        StoreReview::Instance().SetRequestError(c.request);
        StoreReview::Instance().SetLaunchError(c.launch);
        engine::LogCapture log;
        auto result = review_->RequestReview();
        EXPECT_FALSE(Finish(result));
        EXPECT_EQ(StoreReview::Instance().LaunchCount(), c.launches);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.line));
        EXPECT_FALSE(review_->IsFlowRunning());
    }
}

TEST_F(NativeReview, AStoreThatNeverAnswersDoesNotHoldLaterRequests) {
    StoreReview::Instance().SetRequestOutcome(StoreReview::Outcome::Never);
    auto stuck = review_->RequestReview();
    // The store stays silent, so the flow has to give up by itself within these 3600 frames. If it
    // did not, it would stay marked as running and later calls would join a flow that never ends.
    EXPECT_FALSE(Finish(stuck, 60 * 60));
    EXPECT_FALSE(review_->IsFlowRunning());
    StoreReview::Instance().SetRequestOutcome(StoreReview::Outcome::Answer);
    auto next = review_->RequestReview();
    EXPECT_TRUE(Finish(next));
}

}  // namespace
