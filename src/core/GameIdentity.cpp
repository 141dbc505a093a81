/*
 * Fills the engine's identity record with this game's values and installs it; GameIdentity alone
 * changes nothing in the engine.
 */
#include "core/GameIdentity.h"

namespace Voredude {

engine::AppIdentity GameIdentity() {
    engine::AppIdentity identity;
    identity.folderName = "petshop";
    identity.settingPrefix = "PETSHOP_";
    identity.bundleFolder = std::filesystem::path("Bundles") / "Android";
    identity.designWidth = 1080;
    identity.designHeight = 1920;
    return identity;
}

void ApplyGameIdentity() {
    engine::SetAppIdentity(GameIdentity());
}

}  // namespace Voredude
