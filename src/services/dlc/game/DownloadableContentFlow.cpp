/*
 * Decides whether a shop's content group still has to be fetched and, if so, hands the work to the
 * download screen. The service is asked first; only when it reports the group as not downloaded
 * does the screen open, and the screen's own answer becomes the result. Being unable to show that
 * screen counts as not downloaded.
 */
#include "services/dlc/game/DownloadableContentFlow.h"

#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "services/dlc/game/IDownloadableContentService.h"
#include "services/dlc/ui/DownloadableContentScreen.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"

namespace Voredude::DownloadableContent {

using ServiceLocator::GameServices;

// The names are taken by value because the coroutine still uses them after it has been suspended,
// when the caller's strings may be gone.
engine::Task<bool> DownloadableContentFlow::EnsureBundleGroupDownloaded(std::string bundleGroupName,
                                                                        std::string previewImage,
                                                                        std::string icon) {
    auto* service = GameServices::GetService<IDownloadableContentService>();
    if (!service || service->IsBundleGroupDownloaded(bundleGroupName)) co_return true;
    auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
    if (!ui) {
        engine::Log::Error("[DownloadableContent] No screen service to download " + bundleGroupName +
                           " with");
        co_return false;
    }
    engine::Log::Info("[DownloadableContent] " + bundleGroupName +
                      " is not on the device; opening the download screen");
    auto open = ui->OpenScreenAsync<UI::DownloadableContentScreen>(
        Voredude::UI::ScreenData::Load(ScreenAsset), true, false);
    auto* screen = co_await open;
    if (!screen) {
        engine::Log::Error("[DownloadableContent] The download screen did not open");
        co_return false;
    }
    // The screen has to know its group before its result is awaited; the open call above does not
    // carry it.
    screen->SetBundleGroupName(bundleGroupName, previewImage, icon);
    auto succeeded = screen->DownloadSucceeded();
    const bool downloaded = co_await succeeded;
    engine::Log::Info("[DownloadableContent] " + bundleGroupName +
                      (downloaded ? " is on the device" : " was not downloaded"));
    co_return downloaded;
}

}  // namespace Voredude::DownloadableContent
