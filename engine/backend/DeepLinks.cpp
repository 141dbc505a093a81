/*
 * Holds the latest address in one process-wide string; Activate stores it before raising the
 * signal, so a handler that asks AbsoluteUrl already gets the new address.
 */
#include "engine/backend/DeepLinks.h"

namespace engine::backend {

namespace {
std::string& LaunchUrl() {
    static std::string url;
    return url;
}
}  // namespace

std::string DeepLinks::AbsoluteUrl() {
    return LaunchUrl();
}

void DeepLinks::SetLaunchUrl(const std::string& url) {
    LaunchUrl() = url;
}

void DeepLinks::Activate(const std::string& url) {
    LaunchUrl() = url;
    Activated().Emit(url);
}

Signal<const std::string&>& DeepLinks::Activated() {
    static Signal<const std::string&> signal;
    return signal;
}

}  // namespace engine::backend
