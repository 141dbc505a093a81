#pragma once
// One web page shown inside the game under a header bar with a close button.
#include <string>

#include "engine/core/Signal.h"

namespace ZizivodiVuruv::WebView {

class IWebView {
public:
    virtual ~IWebView() = default;
    virtual engine::Signal<const std::string&>& OnUrlError() = 0;
    virtual engine::Signal<const std::string&>& OnUrlStarted() = 0;
    virtual engine::Signal<const std::string&>& OnUrlLoaded() = 0;
    // Raised when the player closes the view: whether a page had finished loading.
    virtual engine::Signal<bool>& OnWebViewClosed() = 0;
    virtual void LoadUrl(const std::string& url) = 0;
};

}  // namespace ZizivodiVuruv::WebView
