#pragma once
// Stand-in for the platform's native web view, which draws a page over the game. Nothing is
// drawn: every address it is asked to load is written to "web-view.log" in the data folder, and
// it reports the load by its callbacks on the main loop: started, then loaded, on the next
// frames (or an error, or nothing at all, as a test chooses for the next loads).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"

namespace engine::sdk {

class WebView {
public:
    static constexpr const char* RecordFile = "web-view.log";
    using Callback = std::function<void(const std::string&)>;
    enum class Behaviour { Load, Fail, Hang };

    struct Options {
        bool transparent = false;
        std::string userAgent;
        Callback error, started, loaded;
    };

    WebView();
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    void Init(Options options);
    void SetMargins(int left, int top, int right, int bottom);
    void SetVisibility(bool visible);
    void Load(const std::string& url);

    bool Visible() const { return visible_; }
    int TopMargin() const { return top_; }

    // Test controls, for every web view: what the next loads do (Load by default), and the
    // addresses loaded since the last reset.
    static void SetBehaviour(Behaviour behaviour);
    static const std::vector<std::string>& LoadedUrls();
    static int LiveCount();
    static void Reset();

private:
    Options options_;
    bool visible_ = false;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    CancellationTokenSource life_;
};

}  // namespace engine::sdk
