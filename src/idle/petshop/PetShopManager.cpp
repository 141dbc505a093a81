/*
 * Moves the map from one pet shop scene to another. A request by key, by position or from a
 * fallback ends in a bundle entry, which runs as a task on the host: it waits its turn, makes sure
 * the content is downloaded, shows a loading screen and asks the loader for the scene. The
 * loader's two callbacks then set up the arriving shop or tear down the leaving one, and they keep
 * the active data, the scene object and the loaded flag in step. Setup has to come first, because
 * loads are ignored without a host.
 */
#include "idle/petshop/PetShopManager.h"

#include <algorithm>

#include "content/BundleResources.h"
#include "content/ConfigDefaults.h"
#include "content/IRemoteConfigService.h"
#include "content/SceneLoadRequest.h"
#include "core/CoreEvents.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "idle/events/IdleEvents.h"
#include "idle/petshop/IPetShopLoadingScreen.h"
#include "idle/petshop/PetShop.h"
#include "idle/petshop/PetShopData.h"
#include "idle/petshop/PetShopDataSet.h"
#include "idle/petshop/PetShopLoader.h"
#include "level/content/ShopContent.h"
#include "level/rules/levels/LevelCollection.h"
#include "level/rules/levels/SerializedLevelData.h"
#include "level/workstations/WorkstationRemoteOverride.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "services/dlc/game/DownloadableContentFlow.h"
#include "services/dlc/game/IDownloadableContentService.h"
#include "ui/framework/screens/ILoadingScreen.h"
#include "ui/framework/screens/IUIService.h"

namespace Voredude::Idle::PetShop {

using ServiceLocator::GameServices;
using ZizivodiVuruv::AssetBundleSimplified::BundleResources;

namespace {

// Null when the save service, its save or the section for shops is missing; the caller has to
// check.
SaveService::PetShopSaveData* ShopSave() {
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    return save ? save->GetData<SaveService::PetShopSaveData>() : nullptr;
}

// With no save data at hand a shop counts as not completed, so the unlock check then grants the
// first shop alone.
bool IsCompleted(const std::string& key) {
    auto* shops = ShopSave();
    return shops && shops->GetData(key).IsCompleted;
}

// A shop's regular or extra levels: the remote value of its key over the local default.
std::shared_ptr<const Gameplay::Levels::LevelCollection> LoadLevels(const std::string& petShopKey, int shopId,
                                                                    bool isExtra, int amount) {
    auto content = Gameplay::Content::PetShopContent::WithCatalogues();
    // A shop that declares no levels of this kind gets an empty JSON array, and neither the remote
    // configuration nor the defaults are asked.
    if (amount == 0)
        return std::make_shared<Gameplay::Levels::LevelCollection>(
            Gameplay::Levels::LevelCollection::FromTexts(petShopKey, "", "[]", content));
    // The remote service is handed over whole; the collection's own Load picks the value by shop
    // number and kind.
    if (auto* remote = GameServices::GetService<RemoteConfig::IRemoteConfigService>())
        return std::make_shared<Gameplay::Levels::LevelCollection>(
            Gameplay::Levels::LevelCollection::Load(*remote, petShopKey, shopId, isExtra, content));
    // Without the remote configuration the local defaults are all there is.
    const auto key =
        Gameplay::Levels::Serialization::LevelCollectionJsonUtils::LevelFileName(shopId, isExtra);
    std::string defaultText;
    const auto& defaults = ZizivodiVuruv::Firebase::ConfigDefaults::Get();
    // A key without a default is no error here: the collection is still built, from the text as it
    // stands.
    if (auto it = defaults.find(key); it != defaults.end()) defaultText = it->second;
    return std::make_shared<Gameplay::Levels::LevelCollection>(
        Gameplay::Levels::LevelCollection::FromTexts(petShopKey, "", defaultText, content));
}

}  // namespace

PetShopManager::PetShopManager(std::shared_ptr<::Voredude::Idle::PetShop::PetShopDataSet> petShopDataSet)
    : _petShopDataSet(std::move(petShopDataSet)) {
    // The other methods use the data set without a null check, so a caller that passes none gets
    // the catalogue loaded here.
    if (!_petShopDataSet) _petShopDataSet = ::Voredude::Idle::PetShop::PetShopDataSet::Load();
}

PetShopManager::~PetShopManager() {
    // An earlier Dispose does no harm to this one: the loader is then null and the registered flag
    // false, so both blocks are skipped.
    Dispose();
}

void PetShopManager::Setup(engine::Behaviour& host) {
    // Kept as a plain pointer, so the host must outlive its use here, until Dispose clears it.
    _host = &host;
    _loader = std::make_unique<PetShopLoader>();
    // Both callbacks capture this manager, which is why Dispose clears them before it lets the
    // loader go.
    _loader->OnLoaded = [this](const PetShopBundleData& bundle, engine::Scene& scene) {
        HandlePetShopLoaded(bundle, scene);
    };
    _loader->OnUnload = [this](const PetShopBundleData& bundle, engine::Scene& scene) {
        HandlePetShopUnload(bundle, scene);
    };
    GameServices::RegisterService<IPetShopDataProvider>(this);
    GameServices::RegisterService<IPetShopLoader>(this);
    // Tells Dispose that there are registrations and a listener to undo; a manager that was never
    // set up leaves the services alone.
    _registered = true;
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->AddEventListener<DownloadableContent::DLCDeletedEvent>(this,
                                                                    &PetShopManager::HandleContentDeleted);
}

void PetShopManager::Dispose() {
    if (_loader) {
        // The callbacks are cut before the loader is disposed, so nothing it does on its way out
        // can call into a manager that is being taken apart.
        _loader->OnLoaded = nullptr;
        // The shop's scene goes with the map; its unload is not announced.
        _loader->OnUnload = nullptr;
        _loader->Dispose();
        _loader.reset();
    }
    // Has to run before the object reference is cleared below, since LoadedPetShop answers by that
    // reference. A shop already destroyed with its scene is skipped.
    if (auto* petShop = LoadedPetShop()) petShop->Dispose();
    _petShop = nullptr;
    _petShopObject = {};
    _isPetShopLoaded = false;
    if (_registered) {
        if (auto* bus = GameServices::GetService<IEventManager>())
            bus->RemoveEventListener<DownloadableContent::DLCDeletedEvent>(
                this, &PetShopManager::HandleContentDeleted);
        _registered = false;
        // Another manager may have registered itself in the meantime; its registration must stay,
        // so each service is removed only if it is still this object.
        if (GameServices::GetService<IPetShopDataProvider>() == this)
            GameServices::DeregisterService<IPetShopDataProvider>();
        if (GameServices::GetService<IPetShopLoader>() == this)
            GameServices::DeregisterService<IPetShopLoader>();
    }
    // From here on Load returns without starting anything.
    _host = nullptr;
}

bool PetShopManager::IsLastPetShop() const {
    // Between two shops there is no active data, and the answer is then false even if the last
    // shop is the one being loaded.
    if (!_activePetShopData) return false;
    return _petShopDataSet->IsLastPetShop(_activePetShopData->PetShopKeyText());
}

void PetShopManager::LoadPetShop(const std::string& petShopKey) {
    auto index = _petShopDataSet->GetPetShopIndex(petShopKey);
    // A negative index means the key is unknown; the cast to an unsigned index below relies on
    // this check.
    if (index < 0) {
        engine::Log::Error(std::string(LogPrefix) + "No pet shop '" + petShopKey + "' in the catalogue");
        return;
    }
    Load(_petShopDataSet->PetShops()[static_cast<size_t>(index)]);
}

// Steps on from the shop that is set up, or from the one the loader holds as active while none is
// set up yet. True means only that a load was asked for: the download may still be refused later.
bool PetShopManager::LoadNextPetShop() {
    const std::string active = _activePetShopData ? _activePetShopData->PetShopKeyText()
                               : _loader && _loader->ActivePetShop()
                                   ? _loader->ActivePetShop()->PetShopKeyText()
                                   : std::string();
    const int index = _petShopDataSet->GetPetShopIndex(active);
    // With three shops, index 1 passes (2 is below 3) and shop 2 is loaded, while index 2 stops
    // here (3 is not below 3). The size is cast to int so that the comparison stays signed.
    if (index < 0 || index + 1 >= static_cast<int>(_petShopDataSet->PetShops().size())) return false;
    Load(_petShopDataSet->PetShops()[static_cast<size_t>(index) + 1]);
    return true;
}

// A null entry or a missing host is ignored silently. The task is not awaited by anyone, so
// callers learn the outcome from the signals, the events and IsLoading.
void PetShopManager::Load(std::shared_ptr<const PetShopBundleData> bundleData) {
    if (!bundleData || !_host) return;
    _host->StartTask([this, bundleData] { return LoadAsync(bundleData); }).Forget();
}

// The entry comes by reference, so the caller has to keep it alive until the returned task is
// done; LoadAsync does so with its own shared pointer.
engine::Task<bool> PetShopManager::IsBundleAvailable(const PetShopBundleData& bundleData) {
    // A shop held as downloadable content is downloaded first, through the download screen; its
    // data bundle names its bundle group. A loading screen still up (the boot's) would cover it.
    auto* content = GameServices::GetService<DownloadableContent::IDownloadableContentService>();
    if (content && !content->IsBundleGroupDownloaded(bundleData.DataBundleName())) {
        // The loading screen interface is cast to the general screen interface, which is the one
        // used for closing; a screen that does not offer it stays open.
        if (auto* ui = GameServices::GetService<UI::IUIService>())
            if (auto* open = ui->GetScreen<UI::ILoadingScreen>())
                if (auto* screen = dynamic_cast<UI::IUIScreen*>(open)) screen->Close();
    }
    // This is a plain function and not a coroutine, so the screen above is closed at the call
    // itself, before the task is awaited.
    return DownloadableContent::DownloadableContentFlow::EnsureBundleGroupDownloaded(
        bundleData.DataBundleName(), bundleData.DLCPreviewImage(), bundleData.Icon());
}

// The event's own content is not read. The handler checks whether the active shop is still on the
// device, so deleting another shop's content changes nothing.
void PetShopManager::HandleContentDeleted(DownloadableContent::DLCDeletedEvent*) {
    if (!_activePetShopData) return;
    const auto* active = _petShopDataSet->GetPetShop(_activePetShopData->PetShopKeyText());
    auto* content = GameServices::GetService<DownloadableContent::IDownloadableContentService>();
    if (!active || !content || content->IsBundleGroupDownloaded(active->DataBundleName())) return;
    // The active shop's content is gone: back to the first shop.
    if (auto* ui = GameServices::GetService<UI::IUIService>()) ui->CloseActiveScreen();
    // If the deleted shop is the default one itself, it is asked for again, and the load then
    // passes through the download step.
    if (const auto* first = _petShopDataSet->DefaultPetShop()) LoadPetShop(first->PetShopKeyText());
}

// The entry is taken by value so that the coroutine's frame owns it across each suspension. Shop
// data and scene object are not touched here directly: the loader's callbacks change them while
// this task waits.
engine::Task<> PetShopManager::LoadAsync(std::shared_ptr<const PetShopBundleData> bundleData) {
    // One load at a time: a second one waits for the first to end.
    if (*_loading) {
        engine::Log::Info(std::string(LogPrefix) + "Loading " + bundleData->PetShopKeyText() +
                          " waits for the load in progress");
        // Named first: g++ 12 destroys a temporary made inside co_await twice.
        auto loading = [flag = _loading] { return *flag; };
        // The predicate holds its own share of the flag, so polling it does not go through the
        // manager.
        auto wait = engine::WaitWhile(loading);
        co_await wait;
    }
    *_loading = true;
    // The flag is shared with this frame: a load cancelled after its manager went (at shutdown)
    // still ends here, and must not write into the manager.
    struct Done {
        std::shared_ptr<bool> flag;
        // Runs on each way out: the normal end, the early return after a refused download, an
        // exception, or the destruction of a cancelled frame. A flag left set would block later
        // loads for good.
        ~Done() { *flag = false; }
    } done{_loading};
    // A refused or failed download leaves everything as it was.
    // Awaited into a local: with g++ 12 a co_await in a condition is destroyed twice when the
    // wait is cancelled.
    const bool available = co_await IsBundleAvailable(*bundleData);
    if (!available) {
        engine::Log::Warning(std::string(LogPrefix) + bundleData->PetShopKeyText() +
                             " is not on the device; the shop stays as it is");
        co_return;
    }
    // Emitted only once the content is there, so listeners hear nothing of a load that was
    // refused.
    _onPetShopLoadStarted.Emit();
    auto* ui = GameServices::GetService<UI::IUIService>();
    UI::ILoadingScreen* loading = ui ? ui->GetScreen<UI::ILoadingScreen>() : nullptr;
    // A journey from the loaded shop to another has its own loading screen.
    const std::string from = _activePetShopData ? _activePetShopData->PetShopKeyText() : std::string();
    // The first load has no shop to leave, and a reload of the same shop goes nowhere, so neither
    // is a journey. The key was copied above because the unload handler resets the active data
    // during the switch.
    const bool journey = !from.empty() && from != bundleData->PetShopKeyText();
    // A journey without a screen of its own falls back to the general loading screen.
    const UI::ScreenData* chosen =
        journey && _petShopLoadingScreenData ? _petShopLoadingScreenData : _loadingScreenData;
    // A screen that is already up is brought back rather than replaced, even on a journey; the
    // chosen data counts only when none is open.
    if (loading) {
        if (auto* screen = dynamic_cast<UI::IUIScreen*>(loading)) ui->ReactivateScreen(screen);
    } else if (ui && chosen) {
        loading = co_await ui->OpenScreenAsync<UI::ILoadingScreen>(chosen, true, true);
    }
    // The cast gives null for no screen or a screen without the journey interface, so a plain
    // loading screen is simply not told the shops.
    if (auto* travel = dynamic_cast<IPetShopLoadingScreen*>(loading); travel && journey)
        if (const auto* fromShop = _petShopDataSet->GetPetShop(from))
            travel->SetPetShops(*fromShop, *bundleData);
    auto request = co_await _loader->LoadPetShop(bundleData);
    // The bar goes on from where it stood instead of jumping back. Starting at 0.4, a scene
    // progress of 0.5 shows as 0.4 + 0.6 * 0.5 = 0.7.
    const float initial = loading ? loading->Progress() : 0;
    // Takes only the UI service and looks the screen up again when it runs, as the screen seen
    // above may have been closed or replaced by then.
    request->OnComplete([ui] {
        if (!ui) return;
        if (auto* open = ui->GetScreen<UI::ILoadingScreen>())
            if (auto* screen = dynamic_cast<UI::IUIScreen*>(open)) screen->Close();
    });
    // Marks that the loader has handed over its request, not that the scene is ready: listeners
    // who need the shop itself should wait for PetShopLoadedEvent.
    _onPetShopLoadFinished.Emit();
    // Until the scene request is done, its bundle's load included (the scene's operation starts
    // only once the bundle is there): the next load must find this one finished.
    while (!request->IsDone()) {
        co_await engine::WaitForEndOfFrame();
        // There is no scene operation while the bundle is still loading; that counts as 0 and the
        // bar rests at its starting value.
        const float progress = request->AsyncOperation() ? request->AsyncOperation()->Progress() : 0.0f;
        // The pointer is compared with the screen open now before it is used, because the screen
        // can close during the wait.
        if (loading && ui && ui->GetScreen<UI::ILoadingScreen>() == loading)
            loading->SetProgress(initial + (1 - initial) * progress);
    }
    // The loop samples progress before its last check, so the bar may have stopped short of full.
    if (loading && ui && ui->GetScreen<UI::ILoadingScreen>() == loading) loading->SetProgress(1);
    // A request that failed before its scene load (its bundle, its scene) leaves no shop: the one
    // before it stands in.
    if (request->Failed() && !_isPetShopLoaded) FallBackFrom(*bundleData, request->Error());
}

// Nothing derived from std::exception leaves this callback: a failed set-up is undone and turned
// into a fallback load, and the loaded event is sent only for a shop that is complete.
void PetShopManager::HandlePetShopLoaded(const PetShopBundleData& bundleData, engine::Scene& scene) {
    try {
        SetUpLoadedShop(bundleData, scene);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(LogPrefix) + "The pet shop " + bundleData.PetShopKeyText() +
                           " could not be set up: " + e.what());
        // Set-up may throw after it has stored the data and the scene object, so each of them is
        // taken back here.
        _activePetShopData.reset();
        _petShop = nullptr;
        _petShopObject = {};
        _isPetShopLoaded = false;
        FallBackFrom(bundleData, e.what());
        return;
    }
    _lastGoodPetShop = bundleData.PetShopKeyText();
    // A success ends the chain of failures, so shops that failed earlier may be tried again later.
    _failedPetShops.clear();
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent(Events::PetShopLoadedEvent(_activePetShopData.get(), &scene));
}

// Members are assigned only after both the data and the scene object are found, so an earlier
// throw leaves no reference to a half-loaded shop.
void PetShopManager::SetUpLoadedShop(const PetShopBundleData& bundleData, engine::Scene& scene) {
    // 1. The shop's data: exactly one PetShopData in its data bundle.
    ::Voredude::Idle::PetShop::PetShopDataSet::RegisterAssetTypes();
    const auto& dataBundle = bundleData.DataBundleName();
    auto all = BundleResources::LoadAllAssets<PetShopData>(dataBundle);
    if (all.empty()) throw std::runtime_error("No PetShopData found in bundle '" + dataBundle + "'");
    // With two candidates, taking the first would make the choice depend on their order in the
    // bundle, so this is refused like an empty bundle.
    if (all.size() > 1) throw std::runtime_error("Multiple PetShopData found in bundle '" + dataBundle + "'");
    auto data = all.front();
    data->Resolve(dataBundle);
    // 2.-3. The remote tuning, by the shop's number.
    const int shopId = _petShopDataSet->ShopId(bundleData.PetShopKeyText());
    data->SetLevels(LoadLevels(data->PetShopKeyText(), shopId, false, data->LevelsAmount()));
    // Differs from the regular levels in its flag and amount alone; an amount of 0 takes the
    // shortcut to an empty collection.
    data->SetExtraLevels(LoadLevels(data->PetShopKeyText(), shopId, true, data->ExtraLevelsAmount()));
    // Borrowed pointers for this one call: the catalogue items remain the owners.
    std::vector<Gameplay::Workstations::WorkstationDataSet*> dataSets;
    for (const auto& item : data->CatalogueData().Items) dataSets.push_back(item.DataSet.get());
    if (auto* remote = GameServices::GetService<RemoteConfig::IRemoteConfigService>())
        Gameplay::Workstations::WorkstationRemoteOverride::Apply(*remote, shopId, dataSets);
    // 4. The scene object.
    PetShop* petShop = nullptr;
    // The assignment inside the condition is intended: the first root with the component ends the
    // search, and if no root has it the pointer is null after the loop.
    for (auto* root : scene.GetRootGameObjects())
        if ((petShop = root->GetComponent<PetShop>())) break;
    if (!petShop) throw std::runtime_error("No PetShop objects found in scene '" + scene.Name() + "'");
    // Stored before the shop's own Setup runs, so code called from there can already reach the new
    // shop through ActivePetShop and LoadedPetShop.
    _activePetShopData = data;
    _petShop = petShop;
    _petShopObject = engine::Ref<engine::GameObject>(&petShop->GetGameObject());
    _petShop->Setup();
    // 5.
    _isPetShopLoaded = true;
}

// Tries the last good shop, then the default one, then gives up. With A as default and B last
// good, a failing C leads to B; should B fail too, A is next; if A fails as well, all three are
// listed and the chain ends.
void PetShopManager::FallBackFrom(const PetShopBundleData& failed, const std::string& reason) {
    _failedPetShops.push_back(failed.PetShopKeyText());
    auto tried = [this](const std::string& key) {
        return std::find(_failedPetShops.begin(), _failedPetShops.end(), key) != _failedPetShops.end();
    };
    std::string fallback;
    // The last good key is empty until a first shop has succeeded.
    if (!_lastGoodPetShop.empty() && !tried(_lastGoodPetShop))
        fallback = _lastGoodPetShop;
    else if (const auto* first = _petShopDataSet->DefaultPetShop(); first && !tried(first->PetShopKeyText()))
        fallback = first->PetShopKeyText();
    // The player is told; the reason is in the log.
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent(
            Voredude::Events::InformActionEvent("shop_load_failed_title", "shop_load_failed", "ok"));
    if (fallback.empty()) {
        engine::Log::Error(std::string(LogPrefix) + "No pet shop could be loaded (last: " +
                           failed.PetShopKeyText() + ": " + reason + ")");
        return;
    }
    engine::Log::Warning(std::string(LogPrefix) + "Loading " + fallback + " in place of " +
                         failed.PetShopKeyText());
    // When this is reached from LoadAsync the loading flag is still set, so the new load waits
    // until the failed one has ended.
    LoadPetShop(fallback);
}

// Listeners get the event while the data and the scene object are still there, though
// IsPetShopLoaded already says no. Only then is the shop disposed and forgotten.
void PetShopManager::HandlePetShopUnload(const PetShopBundleData&, engine::Scene& scene) {
    _isPetShopLoaded = false;
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent(Events::PetShopUnloadEvent(_activePetShopData.get(), &scene));
    if (auto* petShop = LoadedPetShop()) petShop->Dispose();
    _activePetShopData.reset();
    _petShop = nullptr;
    _petShopObject = {};
}

// The plain pointer cannot tell whether the scene has already destroyed its object, so the tracked
// reference decides.
PetShop* PetShopManager::LoadedPetShop() const {
    return _petShopObject.IsAlive() ? _petShop : nullptr;
}

// Does nothing while no shop is loaded, and the request is not remembered for the next shop; the
// same holds for unlocking.
void PetShopManager::LockFacadeFade() {
    if (auto* petShop = LoadedPetShop()) petShop->LockFacadeFade();
}

void PetShopManager::UnlockFacadeFade() {
    if (auto* petShop = LoadedPetShop()) petShop->UnlockFacadeFade();
}

// Looks one step back only: of A, B and C, shop C is open once B is completed, whatever the state
// of A.
bool PetShopManager::IsPetShopUnlocked(const std::string& petShopKey) {
    if (_petShopDataSet->IsFirstPetShop(petShopKey)) return true;
    const auto* previous = _petShopDataSet->GetPreviousPetShop(petShopKey);
    if (!previous) return false;
    return IsCompleted(previous->PetShopKeyText());
}

// Gives the first shop in catalogue order that is not completed: with A and B done it is C. When
// all are done it is the last shop, and an empty catalogue gives an empty key.
std::string PetShopManager::GetLastUnlockedPetShop() {
    for (const auto& shop : _petShopDataSet->PetShops())
        if (shop && !IsCompleted(shop->PetShopKeyText())) return shop->PetShopKeyText();
    const auto* last = _petShopDataSet->LastPetShop();
    return last ? last->PetShopKeyText() : std::string();
}

}  // namespace Voredude::Idle::PetShop
