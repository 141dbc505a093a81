#pragma once
// The behaviour of the surviving object "NativeReview": runs the store's review flow (request
// the review information, then launch the flow with it) over the engine stand-in
// engine::sdk::StoreReview. Requests made while a flow runs share its result; each flow asks the
// store once. A step that does not answer within FlowTimeoutSeconds ends the flow with false (a
// store that never answers would otherwise hold every later request).
#include <optional>

#include "engine/core/Task.h"
#include "engine/scene/Behaviour.h"
#include "services/review/INativeReviewObject.h"

namespace ZizivodiVuruv::NativeReview {

class NativeReviewObject final : public engine::Behaviour, public INativeReviewObject {
public:
    static constexpr double FlowTimeoutSeconds = 30;

    engine::Task<bool> RequestReview() override;
    engine::Task<bool> RequestReviewAndroid();
    bool IsFlowRunning() const { return reviewFlow.has_value(); }

private:
    engine::Task<> RunFlow(engine::TaskCompletionSource<bool> result);
    std::optional<engine::TaskCompletionSource<bool>> reviewFlow;
};

}  // namespace ZizivodiVuruv::NativeReview
