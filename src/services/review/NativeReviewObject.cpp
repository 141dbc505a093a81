#include "services/review/NativeReviewObject.h"

#include "engine/sdk/StoreReview.h"

namespace ZizivodiVuruv::NativeReview {

engine::Task<bool> NativeReviewObject::RequestReview() {
    if (!pending_) {
        pending_.emplace();
        auto flow = [this, result = *pending_]() -> engine::Task<> { return RunFlow(result); };
        StartTask(flow).Forget();
    }
    return pending_->GetTask();
}

engine::Task<> NativeReviewObject::RunFlow(engine::TaskCompletionSource<bool> result) {
    // The stand-in has no review info to fetch; the prompt is launched and the flow ends on
    // the next frame, as the store's own flow does.
    engine::sdk::StoreReview::Instance().RequestReview();
    // When the object is gone meanwhile, whoever waits hears that the flow did not end.
    const bool ended = !co_await engine::WasCanceled(engine::NextFrame());
    if (ended) pending_.reset();
    result.TrySetResult(ended);
}

}  // namespace ZizivodiVuruv::NativeReview
