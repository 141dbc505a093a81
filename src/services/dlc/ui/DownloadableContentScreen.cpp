/*
 * Runs the download screen as one coroutine that shows a panel, waits for its answer and picks the
 * next, and handles the simpler delete screen with two button listeners. Setup finds the content
 * service and starts the flow; SetBundleGroupName comes after it, since it hands that service to
 * the panels. Dispose raises a flag in a shared Flow object, and DownloadSucceeded waits for that
 * flag before it asks the service for the outcome.
 */
#include "services/dlc/ui/DownloadableContentScreen.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/render/EmojiSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/framework/localization/ILocalizationService.h"

namespace Voredude::DownloadableContent::UI {

using ServiceLocator::GameServices;

namespace {

// Gives the fallback when there is no localization service, when the text is empty and when the
// text equals the entry's own name. So a lookup of "error_offline" that returns "error_offline"
// shows the English sentence and not the key.
std::string Text(const std::string& entry, const std::string& fallback) {
    if (auto* texts = GameServices::GetService<Localization::ILocalizationService>()) {
        std::string text = texts->GetLocalizedString(DownloadableContentScreen::ScreenTable, entry);
        if (!text.empty() && text != entry) return text;
    }
    return fallback;
}

}  // namespace

void DownloadableContentScreen::Setup() {
    // Dispose leaves this true. Without the reset, DownloadSucceeded would answer at once on a
    // screen that is set up again.
    _flow->finished = false;
    UIScreen::Setup();
    SetUseBackKeyToReturn(true);
    _downloadableContentService = GameServices::GetService<IDownloadableContentService>();
    // The array lets PanelFinished hide the other panels in one loop. A field that was not set
    // stays null here and is skipped there.
    _panels[0] = _startPanel;
    _panels[1] = _preDownloadPanel;
    _panels[2] = _inProgressPanel;
    _panels[3] = _errorPanel;
    _panels[4] = _completePanel;
    // The lambda is no coroutine itself: it returns the task of PanelsFlow, so nothing in the
    // running flow depends on the lambda's captures.
    auto flow = [this]() -> engine::Task<> { return PanelsFlow(); };
    StartTask(flow).Forget();
}

void DownloadableContentScreen::Dispose() {
    UIScreen::Dispose();
    _flow->finished = true;
}

void DownloadableContentScreen::SetBundleGroupName(const std::string& bundleName,
                                                   const std::string& previewImage, const std::string& icon) {
    // The name is kept twice: in the screen for BundleGroupName, and in the shared Flow for
    // DownloadSucceeded.
    _bundleGroupName = bundleName;
    _flow->group = bundleName;
    if (_previewImage && !previewImage.empty())
        _previewImage->SetSprite(engine::EmojiSprites::Get(previewImage));
    if (_inProgressPanel) _inProgressPanel->Setup(_downloadableContentService, bundleName, icon);
    if (_preDownloadPanel && _downloadableContentService)
        _preDownloadPanel->SetSize(TotalSize(_downloadableContentService->GetBundleGroupData(bundleName)));
}

engine::Task<bool> DownloadableContentScreen::DownloadSucceeded() {
    // After the wait only this local copy is used and no member, and the service is looked up
    // afresh, because the screen may be gone by then.
    auto flow = _flow;
    auto done = [flow] { return flow->finished; };
    co_await engine::WaitUntil(done);
    auto* service = GameServices::GetService<IDownloadableContentService>();
    co_return service && service->IsBundleGroupDownloaded(flow->group);
}

// Makes the given panel the only active one, then waits until it is answered. A null panel hides
// them all and returns at once, so the flow moves on as if that step were over.
engine::Task<> DownloadableContentScreen::PanelFinished(DLCPanel* panel) {
    for (auto* p : _panels)
        if (p) p->GetGameObject().SetActive(p == panel);
    _current = panel;
    if (!panel) co_return;
    panel->Show();
    auto finished = panel->Finished();
    co_await finished;
}

void DownloadableContentScreen::ShowErrorReason() {
    if (!_errorReasonText || !_inProgressPanel) return;
    const std::string& why = _inProgressPanel->FailureReason();
    if (why == "offline") {
        _errorReasonText->SetText(Text("error_offline", "You seem to be offline. Connect and try again."));
    } else if (why == "failed") {
        _errorReasonText->SetText(
            Text("error_failed",
                 "The shop could not be downloaded or what arrived did not pass its checks. "
                 "Nothing of it was kept."));
    } else {
        // Any other reason, an empty one included, ends up here.
        _errorReasonText->SetText(
            Text("error_unavailable", "The shop is not available right now. Try again later."));
    }
}

// A download that fails once and then works passes through start, pre-download, in-progress,
// error, in-progress and complete before the screen closes.
engine::Task<> DownloadableContentScreen::PanelsFlow() {
    auto start = PanelFinished(_startPanel);
    co_await start;
    auto pre = PanelFinished(_preDownloadPanel);
    co_await pre;
    if (_preDownloadPanel && _preDownloadPanel->Denied()) {
        CloseSelf();
        co_return;
    }
    auto download = PanelFinished(_inProgressPanel);
    co_await download;
    while (true) {
        if (_inProgressPanel && _inProgressPanel->Confirmed()) {
            if (_completePanel) {
                // Activated directly because PanelFinished would hide the in-progress panel, which
                // has to stay visible underneath.
                _completePanel->GetGameObject().SetActive(true);
                _current = _completePanel;
                auto complete = _completePanel->Finished();
                co_await complete;
            }
            CloseSelf();
            co_return;
        }
        // The text is set before the panel appears, so the reason of an earlier attempt is not
        // seen again.
        ShowErrorReason();
        auto error = PanelFinished(_errorPanel);
        co_await error;
        // The null check matters: without an error panel the wait above ends at once, and the loop
        // would retry without asking the player.
        if (!_errorPanel || _errorPanel->Denied()) {
            CloseSelf();
            co_return;
        }
        auto again = PanelFinished(_inProgressPanel);
        co_await again;
    }
}

// ---------------------------------------------------------------------------------------------

void DeleteDLCScreen::Setup() {
    UIScreen::Setup();
    SetUseBackKeyToReturn(true);
    if (_confirmButton) _confirmButton->OnClick().AddListener([this] { DeleteAllDLC(); });
    if (_denyButton) _denyButton->OnClick().AddListener([this] { CloseSelf(); });
}

// Removing the listeners keeps a later Setup from adding a second set, with which one press would
// act twice.
void DeleteDLCScreen::Dispose() {
    UIScreen::Dispose();
    if (_confirmButton) _confirmButton->OnClick().RemoveAllListeners();
    if (_denyButton) _denyButton->OnClick().RemoveAllListeners();
}

// The event goes out last, so its listeners run after the deletion was requested. No member is
// used after CloseSelf.
void DeleteDLCScreen::DeleteAllDLC() {
    if (auto* service = GameServices::GetService<IDownloadableContentService>()) service->DeleteAll();
    CloseSelf();
    if (auto* events = GameServices::GetService<IEventManager>()) events->DispatchEvent<DLCDeletedEvent>();
}

}  // namespace Voredude::DownloadableContent::UI
