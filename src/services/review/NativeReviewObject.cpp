/*
 * Runs the store's review in two awaited steps, asking for the review information and then
 * launching the prompt, and answers with one bool. The pending completion source doubles as the
 * sign that a flow is running: while it is set, a further request gets the same task. RunFlow
 * clears it at the end, after which the next request starts afresh.
 */
#include "services/review/NativeReviewObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/sdk/StoreReview.h"

namespace ZizivodiVuruv::NativeReview {

using engine::sdk::ReviewErrorCode;
using engine::sdk::StoreReview;

namespace {

// Waits, frame by frame, until the operation is done or the time is up; false when it is not done.
engine::Task<bool> Await(std::shared_ptr<const engine::sdk::ReviewOperation> operation,
                         double timeoutSeconds) {
    const double start = engine::Time::RealtimeSinceStartup();
    auto doneOrLate = [operation, start, timeoutSeconds] {
        return operation->isDone || engine::Time::RealtimeSinceStartup() - start >= timeoutSeconds;
    };
    co_await engine::WaitUntil(doneOrLate);
    // Read again rather than inferred from the wait, so an operation that finishes in the same
    // frame as the time limit still counts as done.
    co_return operation->isDone;
}

}  // namespace

engine::Task<bool> NativeReviewObject::RequestReview() {
    if (reviewFlow) return reviewFlow->GetTask();
    return RequestReviewAndroid();
}

engine::Task<bool> NativeReviewObject::RequestReviewAndroid() {
    reviewFlow.emplace();
    // A copy is kept because RunFlow empties the member when it ends, perhaps before StartTask
    // returns; the task below must not depend on the member.
    auto result = *reviewFlow;
    auto flow = [this, result]() -> engine::Task<> { return RunFlow(result); };
    StartTask(flow).Forget();
    return result.GetTask();
}

engine::Task<> NativeReviewObject::RunFlow(engine::TaskCompletionSource<bool> result) {
    // When the object is gone meanwhile, the flow ends where it waits: whoever waits hears
    // that it did not run.
    struct Unanswered {
        engine::TaskCompletionSource<bool>& result;
        // After a normal end the result is already set, so this second attempt changes nothing.
        ~Unanswered() { result.TrySetResult(false); }
    } unanswered{result};
    bool ok = false;
    auto request = StoreReview::Instance().RequestReviewFlow();
    const bool requested = co_await Await(request, FlowTimeoutSeconds);
    if (!requested) {
        engine::Log::Warning("[NativeReview] The store did not answer the review request in time");
    } else if (request->error != ReviewErrorCode::NoError) {
        engine::Log::Error(engine::sdk::ReviewErrorName(request->error));
    } else {
        auto launch = StoreReview::Instance().LaunchReviewFlow();
        const bool launched = co_await Await(launch, FlowTimeoutSeconds);
        if (!launched) {
            engine::Log::Warning("[NativeReview] The store did not answer the review launch in time");
        } else if (launch->error != ReviewErrorCode::NoError) {
            engine::Log::Error(engine::sdk::ReviewErrorName(launch->error));
        } else {
            ok = true;
        }
    }
    // Cleared before the answer, so a waiter that resumes inside TrySetResult and asks again
    // starts a new flow instead of joining the finished one.
    reviewFlow.reset();
    result.TrySetResult(ok);
}

}  // namespace ZizivodiVuruv::NativeReview
