#pragma once
// The behaviour of the surviving object "NativeReview": runs the store review flow over the
// engine stand-in (engine::sdk::StoreReview). Requests made while a flow runs share its result.
#include <optional>

#include "engine/scene/Behaviour.h"
#include "services/review/INativeReviewObject.h"

namespace ZizivodiVuruv::NativeReview {

class NativeReviewObject final : public engine::Behaviour, public INativeReviewObject {
public:
    engine::Task<bool> RequestReview() override;

private:
    engine::Task<> RunFlow(engine::TaskCompletionSource<bool> result);
    std::optional<engine::TaskCompletionSource<bool>> pending_;
};

}  // namespace ZizivodiVuruv::NativeReview
