/*
 * Builds the web view's canvas in code and carries a page from request to close. Awake connects
 * the native view's callbacks to the signals of IWebView, Start places the page under the header,
 * and LoadUrl lets only https addresses through. Close reports whether a page had loaded and then
 * destroys the object.
 */
#include "services/webview/WebViewWrapper.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/WebView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "startup/SystemBrowser.h"
#include "ui/framework/screens/ScreenLayoutKit.h"

namespace ZizivodiVuruv::WebView {

using Kit = Voredude::UI::ScreenLayoutKit;

namespace {
// Above every screen, below the loading screen.
constexpr int kSortingOrder = 900;
constexpr float kHeaderHeight = 170;
}  // namespace

WebViewWrapper* WebViewWrapper::Instantiate() {
    auto* canvas = engine::ui::CreateCanvas("WebViewPrefab",
                                            engine::Engine::Current()->Scenes().ActiveScene(), kSortingOrder);
    auto* root = &canvas->GetGameObject();
    // Kept inactive while it is built, because Awake hooks closeButton and must not run before
    // that field is set.
    root->SetActive(false);
    auto* wrapper = root->AddComponent<WebViewWrapper>();
    Kit::Panel(Kit::Fill(root, "Page"), Kit::kPaper);
    // Anchored at the top edge and moved down by half its height: 170 high puts the centre 85
    // below the edge, so the bar sits flush with the top.
    auto* header =
        Kit::Place(root, "Header", {0.5f, 1}, {Kit::kDesignSize.x, kHeaderHeight}, {0, -kHeaderHeight / 2});
    Kit::Panel(header, Kit::kDeepTeal);
    auto* h = &header->GetGameObject();
    Kit::Label(Kit::Place(h, "Title", {0.5f, 0.5f}, {700, 120}), "Survey", 56, Kit::kPaper, true);
    wrapper->closeButton =
        Kit::PillButton(h, "CloseButton", "Close", {1, 0.5f}, {220, 110}, {-140, 0}, Kit::kSun, Kit::kInk);
    wrapper->webViewHeader = header;
    wrapper->_pageText =
        Kit::Label(Kit::Place(root, "PageText", {0.5f, 0.5f}, {900, 600}), "", 46, Kit::kInk);
    wrapper->_pageText->SetWordWrapping(true);
    root->SetActive(true);
    return wrapper;
}

WebViewWrapper::~WebViewWrapper() = default;

void WebViewWrapper::Awake() {
    if (closeButton) closeButton->OnClick().AddListener([this] { Close(); });
    webView_ = std::make_unique<engine::sdk::WebView>();
    engine::sdk::WebView::Options options;
    options.transparent = false;
    options.error = [this](const std::string& text) { _onUrlError.Emit(text); };
    options.started = [this](const std::string& text) { _onUrlStarted.Emit(text); };
    options.loaded = [this](const std::string& text) {
        // Stays true once set, so a later error does not change what Close reports.
        didUrlLoaded = true;
        _onUrlLoaded.Emit(text);
    };
    webView_->Init(std::move(options));
    if (!urlToLoad.empty()) LoadUrl(urlToLoad);
}

void WebViewWrapper::Start() {
    if (!webView_) return;
    const float height = webViewHeader ? webViewHeader->SizeDelta().y : 0;
    const float scale = GetGameObject().LocalScale().y;
    // The header height is in canvas units, so it is scaled to get the top margin: 170 at a scale
    // of 0.5 gives 85. Without a header the margin is 0.
    webView_->SetMargins(0, static_cast<int>(height * scale), 0, 0);
    webView_->SetVisibility(true);
}

void WebViewWrapper::LoadUrl(const std::string& url) {
    if (!webView_) {
        urlToLoad = url;
        return;
    }
    urlToLoad.clear();
    // The check stands before both the native view and the system browser, so a refused address
    // reaches neither. The log message leaves the address out, as a survey address carries player
    // details.
    if (!engine::Url::IsHttps(url)) {
        engine::Log::Error("[WebView] Refused to load an address that is not a well-formed https address");
        if (_pageText) _pageText->SetText("This page cannot be opened.");
        return;
    }
    webView_->Load(url);
    auto* engine = engine::Engine::Current();
    // Skipped in headless runs, which still load the page in the native view.
    if (engine && !engine->IsHeadless()) Voredude::Master::Startup::SystemBrowser::Open(url);
    if (_pageText) _pageText->SetText("The page is open in your browser. Close this when you are done.");
}

void WebViewWrapper::Close() {
    // Emitted before the object is destroyed, since OnDestroy clears the listeners. Closing before
    // any page has loaded sends false.
    _onWebViewClosed.Emit(didUrlLoaded);
    webView_.reset();
    engine::GameObject::Destroy(&GetGameObject());
}

// Also covers a view destroyed without Close; listeners then get no closed signal. After Close,
// the reset finds an empty pointer and does nothing.
void WebViewWrapper::OnDestroy() {
    if (closeButton) closeButton->OnClick().RemoveAllListeners();
    _onUrlError.Clear();
    _onUrlStarted.Clear();
    _onUrlLoaded.Clear();
    _onWebViewClosed.Clear();
    webView_.reset();
}

}  // namespace ZizivodiVuruv::WebView
