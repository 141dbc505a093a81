#pragma once
// The in-app store review, as the rate-us offer asks for it.
#include "engine/core/TaskFwd.h"

namespace ZizivodiVuruv::NativeReview {

class INativeReviewObject {
public:
    virtual ~INativeReviewObject() = default;
    // Shows the store's review prompt; true when the flow ran to its end.
    virtual engine::Task<bool> RequestReview() = 0;
};

}  // namespace ZizivodiVuruv::NativeReview
