#pragma once
// Loads one pet shop's scene out of its bundle (additively) and unloads it again; only one shop
// stands at a time, so a load first unloads the shop before.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/TaskFwd.h"

namespace engine {
class Scene;
}
namespace ZizivodiVuruv::AssetBundleSimplified {
class SceneLoadRequest;
}

namespace Voredude::Idle::PetShop {

class PetShopBundleData;

class PetShopLoader {
public:
    using Handler = std::function<void(const PetShopBundleData&, engine::Scene&)>;

    PetShopLoader() = default;
    ~PetShopLoader();
    PetShopLoader(const PetShopLoader&) = delete;
    PetShopLoader& operator=(const PetShopLoader&) = delete;

    Handler OnLoaded;
    Handler OnUnload;

    // Answers the scene's load request (after the shop before it, if any, has been unloaded).
    engine::Task<std::shared_ptr<ZizivodiVuruv::AssetBundleSimplified::SceneLoadRequest>> LoadPetShop(
        std::shared_ptr<const PetShopBundleData> bundleData);
    engine::Task<> UnloadPetShop();
    // Unloads the shop without waiting (the idle scene is going).
    void Dispose();

    bool IsPetShopLoaded() const;
    const PetShopBundleData* ActivePetShop() const { return _activePetShop.get(); }
    engine::Scene* LoadedScene() const;

private:
    std::shared_ptr<const PetShopBundleData> _activePetShop;
    bool _sceneLoaded = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Voredude::Idle::PetShop
