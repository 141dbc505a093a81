/*
 * Imitates page loads by running a small task per Load that fires the callbacks given to Init over
 * two frames. The chosen behaviour, the list of addresses and the count of live views are shared
 * by all instances, while options, margins and visibility belong to each view.
 */
#include "engine/sdk/WebView.h"

#include "engine/backend/StandInRecord.h"
#include "engine/core/Task.h"

namespace engine::sdk {

namespace {

struct Shared {
    WebView::Behaviour behaviour = WebView::Behaviour::Load;
    std::vector<std::string> loaded;
    int live = 0;
};

Shared& State() {
    static Shared state;
    return state;
}

}  // namespace

WebView::WebView() {
    ++State().live;
}

WebView::~WebView() {
    // Load's task keeps a bare pointer to this view, so pending loads must be cancelled before the
    // members go.
    life_.Cancel();
    --State().live;
}

void WebView::Init(Options options) {
    options_ = std::move(options);
}

void WebView::SetMargins(int left, int top, int right, int bottom) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
}

void WebView::SetVisibility(bool visible) {
    visible_ = visible;
}

void WebView::Load(const std::string& url) {
    State().loaded.push_back(url);
    backend::AppendStandInRecord(RecordFile, "load " + backend::QuoteForRecord(url));
    // Copied now, so a later SetBehaviour or Reset does not alter a load already under way.
    const Behaviour behaviour = State().behaviour;
    CancellationScope scope(life_.Token());
    auto run = [this, url, behaviour]() -> Task<> {
        co_await NextFrame();
        if (options_.started) options_.started(url);
        if (behaviour == Behaviour::Hang) co_return;
        co_await NextFrame();
        if (behaviour == Behaviour::Fail) {
            if (options_.error) options_.error("the page could not be loaded");
        } else if (options_.loaded) {
            options_.loaded(url);
        }
    };
    RunHeld(std::move(run)).Forget();
}

void WebView::SetBehaviour(Behaviour behaviour) {
    State().behaviour = behaviour;
}

const std::vector<std::string>& WebView::LoadedUrls() {
    return State().loaded;
}

int WebView::LiveCount() {
    return State().live;
}

void WebView::Reset() {
    // The live count is left alone because it follows objects that still exist.
    State().behaviour = Behaviour::Load;
    State().loaded.clear();
}

}  // namespace engine::sdk
