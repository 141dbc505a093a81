#pragma once
// The scenes of the downloadable-content screens, "DownloadableContentScreen" and
// "DeleteDLCScreen", with their screen data assets data/ui/screens/<name>.json and the texts of
// the table "DownloadableContentScreen".
namespace Voredude::DownloadableContent::UI {

class DLCScreenScenes {
public:
    static void Register();
};

}  // namespace Voredude::DownloadableContent::UI
