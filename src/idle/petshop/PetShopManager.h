#pragma once
// The pet shops of the map: loads the active one when the map starts, switches to another on
// request (the next one after an unlock, one picked by key), applies the remote tuning to the
// freshly loaded data (levels, extra levels, workstation upgrades), sets up the shop's scene
// object and announces it with PetShopLoadedEvent. Registered as IPetShopLoader and
// IPetShopDataProvider while set up.
//
// Beyond the plain flow: a load asked for while another runs waits for it, and a shop whose
// set-up fails (no data, its scene object missing, a failure in its tuning) is reported to the
// player and replaced by the shop before it (or the first shop), so the map never stays empty.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/GameObject.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "idle/petshop/IPetShopLoader.h"

namespace engine {
class Behaviour;
class Scene;
}  // namespace engine
namespace Voredude::UI {
struct ScreenData;
}
namespace Voredude::DownloadableContent {
class DLCDeletedEvent;
}

namespace Voredude::Idle::PetShop {

class PetShop;
class PetShopBundleData;
class PetShopLoader;

class PetShopManager final : public IPetShopLoader, public IPetShopDataProvider {
public:
    static constexpr const char* LogPrefix = "[PetShopManager] ";

    explicit PetShopManager(
        std::shared_ptr<::Voredude::Idle::PetShop::PetShopDataSet> petShopDataSet = nullptr);
    ~PetShopManager() override;
    PetShopManager(const PetShopManager&) = delete;
    PetShopManager& operator=(const PetShopManager&) = delete;

    // `host` runs the loads (they end with it).
    void Setup(engine::Behaviour& host);
    void Dispose();
    // The loading screen of a load, and the one of a journey from the loaded shop to another
    // (told both shops); either may be null (a loading screen already up is used again).
    void SetScreens(const UI::ScreenData* loadingScreenData,
                    const UI::ScreenData* petShopLoadingScreenData = nullptr) {
        _loadingScreenData = loadingScreenData;
        _petShopLoadingScreenData = petShopLoadingScreenData;
    }

    void Load(std::shared_ptr<const PetShopBundleData> bundleData);

    // IPetShopLoader
    engine::Signal<>& OnPetShopLoadStarted() override { return _onPetShopLoadStarted; }
    engine::Signal<>& OnPetShopLoadFinished() override { return _onPetShopLoadFinished; }
    const ::Voredude::Idle::PetShop::PetShopDataSet& PetShopDataSet() const override {
        return *_petShopDataSet;
    }
    PetShopData* ActivePetShop() const override { return _activePetShopData.get(); }
    bool IsLastPetShop() const override;
    void LoadPetShop(const std::string& petShopKey) override;
    bool LoadNextPetShop() override;

    // IPetShopDataProvider
    bool IsPetShopUnlocked(const std::string& petShopKey) override;
    std::string GetLastUnlockedPetShop() override;

    void LockFacadeFade();
    void UnlockFacadeFade();
    bool IsPetShopLoaded() const { return _isPetShopLoaded; }
    bool IsLoading() const { return *_loading; }
    // The loaded shop's scene object; none while none is loaded.
    PetShop* LoadedPetShop() const;
    const std::shared_ptr<::Voredude::Idle::PetShop::PetShopDataSet>& DataSet() const {
        return _petShopDataSet;
    }

private:
    engine::Task<> LoadAsync(std::shared_ptr<const PetShopBundleData> bundleData);
    engine::Task<bool> IsBundleAvailable(const PetShopBundleData& bundleData);
    void HandleContentDeleted(DownloadableContent::DLCDeletedEvent*);
    void HandlePetShopLoaded(const PetShopBundleData& bundleData, engine::Scene& scene);
    void HandlePetShopUnload(const PetShopBundleData& bundleData, engine::Scene& scene);
    // Throws std::runtime_error naming what failed.
    void SetUpLoadedShop(const PetShopBundleData& bundleData, engine::Scene& scene);
    void FallBackFrom(const PetShopBundleData& failed, const std::string& reason);

    engine::Signal<> _onPetShopLoadStarted;
    engine::Signal<> _onPetShopLoadFinished;
    const UI::ScreenData* _loadingScreenData = nullptr;
    const UI::ScreenData* _petShopLoadingScreenData = nullptr;
    std::shared_ptr<::Voredude::Idle::PetShop::PetShopDataSet> _petShopDataSet;
    std::unique_ptr<PetShopLoader> _loader;
    std::shared_ptr<PetShopData> _activePetShopData;
    // The scene object, with its object's life (the shop's scene may go first at the end).
    PetShop* _petShop = nullptr;
    engine::Ref<engine::GameObject> _petShopObject;
    bool _isPetShopLoaded = false;
    engine::Behaviour* _host = nullptr;
    std::shared_ptr<bool> _loading = std::make_shared<bool>(false);
    bool _registered = false;
    // The key of the last shop that loaded and set up (the fallback of a failed one).
    std::string _lastGoodPetShop;
    // Shops that failed since the last good one: none is tried twice.
    std::vector<std::string> _failedPetShops;
};

}  // namespace Voredude::Idle::PetShop
