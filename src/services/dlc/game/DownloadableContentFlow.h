#pragma once
// The one call a shop loader makes before it loads a pet shop: "make sure this shop's content
// is here". When the shop's group is on the device (or no downloadable-content service runs, or
// the group is not downloadable) it answers true at once; otherwise it opens the download screen
// for the group and answers, once that screen has gone, whether the group is now on the device.
// The loader loads the shop only on true.
//
//   if (co_await DownloadableContentFlow::EnsureBundleGroupDownloaded(data.DataBundleName,
//                                                                    data.DLCPreviewImage, data.Icon)) ...
//
// `previewImage` and `icon` name pictures (emoji sprites); empty keeps the screen's own.
#include <string>

#include "engine/core/TaskFwd.h"

namespace Voredude::DownloadableContent {

class DownloadableContentFlow {
public:
    static constexpr const char* ScreenAsset = "DownloadableContentScreen";
    static engine::Task<bool> EnsureBundleGroupDownloaded(std::string bundleGroupName,
                                                          std::string previewImage = {},
                                                          std::string icon = {});
};

}  // namespace Voredude::DownloadableContent
