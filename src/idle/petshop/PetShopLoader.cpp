/*
 * Tracks one pet shop at a time with a shop pointer and a loaded flag. LoadPetShop clears the
 * previous shop, records the new one and returns the request without waiting for the scene; the
 * completion callback later sets the flag and calls OnLoaded. UnloadPetShop and Dispose call
 * OnUnload before they ask for the scene's unload, so the handler still gets the scene.
 */
#include "idle/petshop/PetShopLoader.h"

#include "content/BundleResources.h"
#include "content/SceneLoadRequest.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/Scene.h"
#include "idle/petshop/PetShopBundleData.h"

namespace Voredude::Idle::PetShop {

using ZizivodiVuruv::AssetBundleSimplified::BundleResources;

PetShopLoader::~PetShopLoader() {
    Dispose();
    *_alive = false;
}

engine::Scene* PetShopLoader::LoadedScene() const {
    auto* engine = engine::Engine::Current();
    if (!engine || !_activePetShop || !_sceneLoaded) return nullptr;
    return engine->Scenes().GetSceneByName(_activePetShop->SceneName());
}

bool PetShopLoader::IsPetShopLoaded() const {
    auto* scene = LoadedScene();
    return scene && scene->IsLoaded();
}

engine::Task<std::shared_ptr<ZizivodiVuruv::AssetBundleSimplified::SceneLoadRequest>>
PetShopLoader::LoadPetShop(std::shared_ptr<const PetShopBundleData> bundleData) {
    if (_activePetShop) co_await UnloadPetShop();
    _activePetShop = bundleData;
    _sceneLoaded = false;
    auto request = BundleResources::LoadScene(bundleData->SceneBundleName(), bundleData->SceneName(),
                                              engine::LoadSceneMode::Additive);
    auto alive = _alive;
    request->OnComplete([this, alive, request, bundleData] {
        // alive shares ownership of the flag, so the callback can read it even after the loader is
        // gone, when no member may be touched.
        if (!*alive) return;
        if (_activePetShop != bundleData) {
            // Another shop was asked for meanwhile: this one does not stay.
            if (!request->Failed())
                BundleResources::UnloadScene(bundleData->SceneBundleName(), bundleData->SceneName());
            return;
        }
        // The shop stays active after a failure, so ActivePetShop alone does not show that a scene
        // stands.
        if (request->Failed()) {
            engine::Log::Error("[PetShopLoader] The scene of " + bundleData->PetShopKeyText() +
                               " did not load: " + request->Error());
            return;
        }
        _sceneLoaded = true;
        auto* scene = LoadedScene();
        if (scene && OnLoaded) OnLoaded(*bundleData, *scene);
    });
    co_return request;
}

engine::Task<> PetShopLoader::UnloadPetShop() {
    // While a load is still running there is no scene here, so only the shop is cleared. If the
    // callback later finds another shop, or none, it unloads the late scene.
    auto* scene = LoadedScene();
    if (!_activePetShop) co_return;
    auto bundle = _activePetShop;
    if (scene) {
        if (OnUnload) OnUnload(*bundle, *scene);
        auto operation = BundleResources::UnloadScene(bundle->SceneBundleName(), bundle->SceneName());
        co_await engine::Await(operation);
    }
    _activePetShop.reset();
    _sceneLoaded = false;
}

void PetShopLoader::Dispose() {
    auto* scene = LoadedScene();
    if (_activePetShop && scene) {
        if (OnUnload) OnUnload(*_activePetShop, *scene);
        // The destructor calls Dispose, and an exception leaving a destructor ends the program, so
        // a failed unload is only logged.
        try {
            BundleResources::UnloadScene(_activePetShop->SceneBundleName(), _activePetShop->SceneName());
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[PetShopLoader] The pet shop's scene could not be unloaded: ") +
                               e.what());
        }
    }
    _activePetShop.reset();
    _sceneLoaded = false;
}

}  // namespace Voredude::Idle::PetShop
