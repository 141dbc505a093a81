#pragma once
// The address the application was opened with, kept up to date on deep-link activations.
#include <string>

#include "engine/core/Signal.h"

namespace ZizivodiVuruv::BuildSetuper::Runtime {

class DeepLinkService {
public:
    DeepLinkService();
    const std::string& Link() const { return link_; }
    // Sets Link without raising OnDeepLinkUpdated.
    void UpdateLink(const std::string& url) { link_ = url; }
    engine::Signal<const std::string&> OnDeepLinkUpdated;

private:
    std::string link_;
    engine::ScopedConnection activation_;
};

}  // namespace ZizivodiVuruv::BuildSetuper::Runtime
