/*
 * Seeds the link from the engine's current URL, then replaces it on each activation, storing it
 * before listeners are told.
 */
#include "core/buildconfig/DeepLinkService.h"

#include "engine/backend/DeepLinks.h"

namespace ZizivodiVuruv::BuildSetuper::Runtime {

DeepLinkService::DeepLinkService() : link_(engine::backend::DeepLinks::AbsoluteUrl()) {
    activation_ = engine::backend::DeepLinks::Activated().Connect([this](const std::string& url) {
        link_ = url;
        OnDeepLinkUpdated.Emit(link_);
    });
}

}  // namespace ZizivodiVuruv::BuildSetuper::Runtime
