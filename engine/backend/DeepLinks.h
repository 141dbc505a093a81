#pragma once
// Local stand-in for the platform's deep-link activation: the address the application was
// opened with, and a notification when the platform hands it a new one.
#include <string>

#include "engine/core/Signal.h"

namespace engine::backend {

class DeepLinks {
public:
    static std::string AbsoluteUrl();
    static void SetLaunchUrl(const std::string& url);
    // The platform opened the application with an address (raises Activated).
    static void Activate(const std::string& url);
    static Signal<const std::string&>& Activated();
};

}  // namespace engine::backend
