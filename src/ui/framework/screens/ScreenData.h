#pragma once
// The data asset that names the scene holding one screen. One asset exists per screen scene;
// assets are files under data/ui/screens/ ("<AssetName>.json" with a "_sceneName" field),
// loaded once and kept for the whole run, so an asset is compared by identity: the same
// file always gives the same object.
#include <string>
#include <string_view>

namespace Voredude::UI {

struct ScreenData {
    std::string _sceneName;

    const std::string& SceneName() const { return _sceneName; }

    // The asset of that name from data/ui/screens/, loaded on first use; null (with an error
    // line) when the name is not a plain file name, the file is missing or it does not parse.
    static const ScreenData* Load(std::string_view assetName);
    // The next load of every asset reads its file again (the data folder changed, as in a
    // test of missing data). Assets loaded before stay valid for whoever holds them.
    static void ReloadFromFiles();
};

}  // namespace Voredude::UI
