#pragma once
// The web-view component: a native web view (the stand-in engine::sdk::WebView) below a header
// bar with a close button. The page's top margin is the header's height times the object's
// vertical scale. The close button raises OnWebViewClosed(whether a page had loaded) and destroys
// the whole object.
//
// The desktop has no native web view: in a window, an address is handed to the system's browser
// (and the view says so), but only a well-formed https address; any other is refused, logged
// and not loaded. Headless runs open nothing. Every address asked for is recorded by the stand-in.
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "services/webview/IWebView.h"

namespace engine::sdk {
class WebView;
}
namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace ZizivodiVuruv::WebView {

class WebViewWrapper final : public engine::Behaviour, public IWebView {
public:
    static constexpr const char* PrefabPath = "WebView/WebViewPrefab";
    // The ready-made object of the built-in resources: the wrapper, its header and close button.
    static WebViewWrapper* Instantiate();

    ~WebViewWrapper() override;

    engine::Signal<const std::string&>& OnUrlError() override { return _onUrlError; }
    engine::Signal<const std::string&>& OnUrlStarted() override { return _onUrlStarted; }
    engine::Signal<const std::string&>& OnUrlLoaded() override { return _onUrlLoaded; }
    engine::Signal<bool>& OnWebViewClosed() override { return _onWebViewClosed; }
    void LoadUrl(const std::string& url) override;
    // The close button's handler.
    void Close();
    bool DidUrlLoaded() const { return didUrlLoaded; }
    engine::sdk::WebView* Platform() const { return webView_.get(); }

    // Designer fields.
    engine::ui::Button* closeButton = nullptr;
    engine::ui::RectTransform* webViewHeader = nullptr;
    engine::ui::Text* _pageText = nullptr;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Signal<const std::string&> _onUrlError, _onUrlStarted, _onUrlLoaded;
    engine::Signal<bool> _onWebViewClosed;
    std::unique_ptr<engine::sdk::WebView> webView_;
    bool didUrlLoaded = false;
    std::string urlToLoad;
};

}  // namespace ZizivodiVuruv::WebView
