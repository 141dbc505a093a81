#include "engine/sdk/StoreReview.h"

namespace engine::sdk {

StoreReview& StoreReview::Instance() {
    static StoreReview instance;
    return instance;
}

}  // namespace engine::sdk
