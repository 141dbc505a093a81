#include "level/scene/LevelSceneBuilder.h"

#include <algorithm>
#include <map>
#include <set>

#include "content/BundleResources.h"
#include "content/ConfigDefaults.h"
#include "content/IRemoteConfigService.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/ModularMechanicReference.h"
#include "core/camera/PetShopCameraData.h"
#include "core/camera/PetShopCameraSystem.h"
#include "core/navigation/NavigationLoader.h"
#include "core/navigation/NavigationSystem.h"
#include "core/navigation/PathFollower.h"
#include "core/navigation/SurfaceKinds.h"
#include "core/navigation/Waypoint.h"
#include "economy/boosters/BoosterManager.h"
#include "engine/bundles/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "level/carrying/Carrier.h"
#include "level/content/ShopContent.h"
#include "level/controller/GameplaySystem.h"
#include "level/controller/Selector.h"
#include "level/elevators/Elevator.h"
#include "level/elevators/ElevatorView.h"
#include "level/elevators/PanoramicElevatorView.h"
#include "level/equipment/EquipmentComponent.h"
#include "level/equipment/EquipmentSlotType.h"
#include "level/equipment/Item.h"
#include "level/equipment/ReptileGloves.h"
#include "level/pets/Pet.h"
#include "level/pets/PetBreedProvider.h"
#include "level/pets/SkinSystem.h"
#include "level/rules/camera/GameplayCameraManager.h"
#include "level/rules/clients/Client.h"
#include "level/rules/clients/ClientManager.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/levels/LevelCollection.h"
#include "level/rules/levels/SerializedLevelData.h"
#include "level/rules/objectives/LevelRules.h"
#include "level/rules/objectives/ObjectiveManager.h"
#include "level/rules/pets/PetBreed.h"
#include "level/rules/pets/PetType.h"
#include "level/rules/pets/capital/CapitalPetManager.h"
#include "level/rules/pets/capital/PetAquarium.h"
#include "level/rules/pets/escapes/EscapeWaypointProvider.h"
#include "level/rules/pets/escapes/HidingSpot.h"
#include "level/rules/pets/services/ServiceManager.h"
#include "level/rules/player/PlayerManager.h"
#include "level/scene/LevelSceneParts.h"
#include "level/stations/FeatureSwitches.h"
#include "level/stations/containers/ReservableContainer.h"
#include "level/stations/containers/ServicingStationPetContainer.h"
#include "level/stations/feeding/FeedingStations.h"
#include "level/stations/queues/PetShopQueue.h"
#include "level/stations/reception/NewReception.h"
#include "level/stations/resting/RestingStations.h"
#include "level/stations/services/TreatmentStations.h"
#include "level/stations/shop/ShopStation.h"
#include "level/workers/Courier.h"
#include "level/workers/Worker.h"
#include "level/workers/WorkerController.h"
#include "level/workers/WorkerData.h"
#include "level/workers/WorkerManager.h"
#include "level/workers/WorkerTypes.h"
#include "level/workstations/CleanableBase.h"
#include "level/workstations/Workstation.h"
#include "level/workstations/WorkstationDataSet.h"
#include "level/workstations/WorkstationManager.h"
#include "level/workstations/WorkstationRemoteOverride.h"
#include "level/workstations/save/WorkstationSaveData.h"
#include "narrative/tutorials/GameplayTutorialManager.h"
#include "persistence/save/ISaveService.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/tooltips/TooltipSelector.h"
#include "ui/level/GameplayUIManager.h"
#include "ui/level/audio/AudioManager.h"
#include "ui/level/views/clients/ClientView.h"
#include "ui/level/views/pets/PetView.h"
#include "ui/level/views/workers/WorkerView.h"
#include "ui/level/views/workstations/DirtViews.h"
#include "ui/level/views/workstations/ServiceStationViews.h"
#include "ui/level/views/workstations/StationViews.h"
#include "ui/level/views/workstations/WorkstationView.h"

namespace Voredude::Gameplay::Scene {

using ServiceLocator::GameServices;
using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
namespace St = Voredude::Gameplay::Stations;
namespace Ws = Voredude::Gameplay::Workstations;
namespace WsView = Voredude::Gameplay::Workstations::View;

namespace {

// The calm palette of the building: soft tints that keep the emoji on top readable.
constexpr engine::Color kOutside{0.84f, 0.90f, 0.92f, 1};
constexpr engine::Color kWall{0.96f, 0.93f, 0.87f, 1};
constexpr engine::Color kRoof{0.62f, 0.50f, 0.44f, 1};
constexpr engine::Color kFloor{0.72f, 0.62f, 0.52f, 1};
constexpr engine::Color kShaft{0.80f, 0.80f, 0.86f, 1};
constexpr engine::Color kRest{0.93f, 0.82f, 0.72f, 1};

// Orders within the layers, back to front.
constexpr int kOrderWall = -30, kOrderFloor = -20, kOrderFurniture = 0, kOrderFurnitureIcon = 1;

// How far to the side it faces a client holds what it carries: none, the pet held against the
// client's front, so in a closed-up line (the second shop's stands 0.74 apart with eight) a pet
// about 0.7 wide stays over its own client's figure, not the next one's.
constexpr float kHeldReach = 0.0f;

// The popups over the level's things draw under its interface (the HUD's order is 100).
constexpr int kPopupSortingOrder = 50;

// Height of the room over the walkway of a shop with one floor, in world units.
constexpr float kRoomHeight = 3.4f;
// The booster feature switch of the bundle "modular-mechanic".
constexpr const char* kBoosterMechanicAsset = "BoosterMechanic";
// The walls and the lift shaft, world units.
constexpr float kSideWall = 0.25f, kShaftWidth = 1.25f;
// Room the building keeps right of a lift shaft's middle.
constexpr float kShaftBeside = 0.85f;
// A panoramic lift: where a rider waits on its floor's approach (left of the shaft's middle),
// the floor's area in which a rider is met (a rider's tap area reaches into it from the
// approach's start), and its cabin.
constexpr float kApproachWaitOffset = 0.25f, kAboardOffset = 0.35f;
constexpr engine::Vector2 kLiftAreaSize{0.7f, 2.0f};
constexpr float kLiftAreaOffsetX = 0.1f;
constexpr engine::Color kCabinGlass{0.70f, 0.86f, 0.96f, 0.45f};
constexpr engine::Color kCabinFloor{0.45f, 0.50f, 0.58f, 1};
constexpr engine::Color kLiftGate{0.55f, 0.75f, 0.90f, 0.65f};
// The HUD's top bar (with the defeat conditions under it) and its bottom row of buttons, design
// pixels: the shop is framed between them.
constexpr float kHudTopPixels = 355, kHudBottomPixels = 225;
// The box shelf hangs on the wall this high over the floor.
constexpr float kShelfHeight = 1.25f;

using Looks::HidingLayer;
using Looks::TapLayer;

engine::SpriteRenderer* AddShape(engine::GameObject& parent, const std::string& name, engine::Vector2 size,
                                 engine::Color color, int order, engine::Vector2 pivot = {0.5f, 0.f},
                                 const char* layer = Looks::Background) {
    return Looks::Shape(parent, name, size, color, layer, order, pivot);
}

engine::SpriteRenderer* AddEmoji(engine::GameObject& parent, const std::string& emoji, float size,
                                 engine::Vector3 offset, int order, const char* layer = Looks::Stations) {
    return Looks::Emoji(parent, emoji, size, offset, layer, order);
}

}  // namespace

// A client made by its manager gets the views of its kind and its tap area; the "Look" child
// marks it as dressed.
void Dress(Clients::Client& client, LevelSceneShared& shared) {
    auto& object = client.GetGameObject();
    engine::GameObject::Create("Look", &object);
    CharacterBuild build{shared, "client", &object};
    build.client = &client;
    BuildCharacter(build);
}

// The level controller's booster hook: the boosters' manager with the booster feature switch.
class LevelBoosterHook final : public IBoosterManager {
public:
    explicit LevelBoosterHook(ModularMechanic* boosterMechanic) : _manager(boosterMechanic) {}
    void Setup() override { _manager.Setup(); }
    void Begin(const std::vector<Boosters::PreGameBooster*>& selected) override { _manager.Begin(selected); }
    void Dispose() override { _manager.Dispose(); }

private:
    Boosters::BoosterManager _manager;
};

// What the scene's objects need for as long as they live: the managers that are plain objects
// and the data they point into. It sits on the scene's root object, so it goes only after every
// behaviour of the scene has heard its OnDestroy (the level controller disposes the managers
// then), whether the scene is torn down or unloaded with its engine scene.
class LevelSceneObjects : public engine::Behaviour {
public:
    std::unique_ptr<Cameras::PetShopCameraData> cameraData;
    std::unique_ptr<GameplayCamera::GameplayCameraManager> cameraManager;
    std::unique_ptr<Playing::PlayerManager> playerManager;
    std::unique_ptr<Goals::ObjectiveManager> objectiveManager;
    std::unique_ptr<Save::WorkstationSaveData> ownWorkstationSave;
    std::unique_ptr<LevelBoosterHook> boosters;
    // Equipment the utility locker hands out.
    std::unique_ptr<EquipmentSlotType> handSlot;
    std::unique_ptr<ReptileGloves> gloves;

    GameplaySystem* system = nullptr;
    LevelManagers managers;
    Clients::ClientManager* clients = nullptr;
    Pets::PetManager* pets = nullptr;
    // What the parts of the scene's things share (popup canvas, parts file).
    LevelSceneShared shared;

protected:
    // Clients are made by their manager during the level; each new one gets its look, its tap
    // area and hands that hold what it carries.
    void Update(float) override {
        if (!clients) return;
        for (auto* client : clients->Clients()) {
            if (!client) continue;
            auto& object = client->GetGameObject();
            if (!object.Find("Look")) Dress(*client, shared);
            // A client's carrier has no attach point, so what it holds is left at the scene's
            // root; it is drawn in the client's arms, against its body on the side it faces: a
            // pet held further out reached over the next client of the line.
            if (auto* carrier = object.GetComponent<Carrier>()) {
                if (auto* held = carrier->Object(); held && held->transform().Parent() == nullptr) {
                    auto* view = object.GetComponent<Clients::View::ClientView>();
                    const float side = view && !view->FacingRight() ? -1.f : 1.f;
                    held->transform().SetPosition(object.Position() +
                                                  engine::Vector3{kHeldReach * side, 0.45f, 0});
                }
            }
        }
    }
    // The scene may go while a level runs (a give-up screen closed, a scene unloaded): what the
    // level began is stopped first, in the level controller's own order, so no listener, goal or
    // order outlives it. The root's behaviours hear OnDestroy before the controller below it.
public:
    // Clients and their pets go through their managers while every part of them and of the
    // stations holding them is still there: a client's own teardown reaches into its other
    // components, and a pet let go by a station during the scene's destruction would be left
    // at the scene's root. Run before the root is destroyed, and again when it is.
    void SendEveryoneAway() {
        auto& m = managers;
        // Each pet (and its box) stands alone first, so its own destruction takes it whatever
        // holds it now.
        if (pets) {
            for (const auto& spec : pets->PetSpecs()) {
                if (spec.Carriable && !spec.Carriable->transform().IsDestroyed())
                    spec.Carriable->transform().SetParent(nullptr, true);
                if (spec.Pet && !spec.Pet->GetGameObject().IsDestroyed())
                    spec.Pet->GetGameObject().SetParent(nullptr, true);
            }
        }
        if (m.ClientManager) m.ClientManager->DestroyAllClients();
        if (pets) {
            const auto specs = pets->PetSpecs();
            for (const auto& spec : specs) pets->DestroyPet(spec);
        }
    }

protected:
    void OnDestroy() override {
        auto& m = managers;
        SendEveryoneAway();
        if (!system || system->Phase() == GameplaySystem::LevelPhase::Idle) return;
        if (m.ClientManager) m.ClientManager->Stop();
        if (m.WorkerManager) m.WorkerManager->Stop();
        if (m.PlayerManager) m.PlayerManager->Stop();
        if (m.ObjectiveManager) m.ObjectiveManager->Stop();
        if (m.ServiceManager) m.ServiceManager->Stop();
        if (m.WorkstationManager) m.WorkstationManager->Stop();
    }
};

class LevelSceneState {
public:
    std::string petShopKey;
    Content::ShopSceneData data;
    engine::Scene* scene = nullptr;
    engine::GameObject* root = nullptr;
    engine::Ref<engine::GameObject> rootLife;
    LevelSceneObjects* objects = nullptr;
    engine::Camera* camera = nullptr;
    GameplaySystem* system = nullptr;
    Navigation::NavigationScene navigation;
    std::map<std::string, Waypoint*> waypoints;
    Cameras::PetShopCameraSystem* cameraSystem = nullptr;

    Ws::WorkstationManager* workstationManager = nullptr;
    Workers::WorkerManager* workerManager = nullptr;
    Pets::Capital::CapitalPetManager* petManager = nullptr;
    Pets::ServiceManager* serviceManager = nullptr;
    Clients::ClientManager* clientManager = nullptr;

    std::vector<engine::GameObject*> stations;
    std::vector<engine::GameObject*> workers;
    std::vector<engine::Ref<engine::GameObject>> pets;
    std::vector<engine::ScopedConnection> connections;

    std::optional<Levels::LevelCollection> levels;
    bool tornDown = false;

    bool Alive() const { return !tornDown && rootLife.IsAlive(); }
    Waypoint* At(const std::string& name) const {
        auto it = waypoints.find(name);
        if (it == waypoints.end())
            throw LevelSceneError("[LevelScene] " + petShopKey + ": no waypoint '" + name + "'");
        return it->second;
    }
    engine::Vector3 PositionOf(const std::string& name) const { return At(name)->GetGameObject().Position(); }
};

LevelScene::LevelScene(std::unique_ptr<LevelSceneState> state) : _state(std::move(state)) {}

LevelScene::~LevelScene() {
    TearDown();
}

const std::string& LevelScene::PetShopKey() const {
    return _state->petShopKey;
}
int LevelScene::ShopId() const {
    return _state->data.ShopId;
}
engine::Scene& LevelScene::EngineScene() const {
    return *_state->scene;
}
GameplaySystem* LevelScene::System() const {
    return _state->Alive() ? _state->system : nullptr;
}
engine::Camera* LevelScene::Camera() const {
    return _state->Alive() ? _state->camera : nullptr;
}

namespace {

Levels::LevelCollection LoadLevels(const std::string& petShopKey, int shopId,
                                   const std::vector<engine::GameObject*>& stations) {
    auto content = Content::PetShopContent::WithCatalogues();
    // Each record is checked against what this shop's stations perform, not only against the
    // catalogues: a level asking for a service no station here performs could never end.
    std::vector<const ServiceType*> services;
    for (auto* station : stations) {
        auto* service = station ? station->GetComponent<Stations::IServiceStation>() : nullptr;
        if (service && service->ServiceType()) services.push_back(service->ServiceType());
    }
    content.ShopServices = std::move(services);
    if (auto* remote = GameServices::GetService<RemoteConfig::IRemoteConfigService>())
        return Levels::LevelCollection::Load(*remote, petShopKey, shopId, false, content);
    // Without the remote configuration the local defaults are all there is.
    const auto key = Levels::Serialization::LevelCollectionJsonUtils::LevelFileName(shopId, false);
    std::string defaultText;
    try {
        const auto& defaults = ZizivodiVuruv::Firebase::ConfigDefaults::Get();
        if (auto it = defaults.find(key); it != defaults.end()) defaultText = it->second;
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("[LevelScene] the level defaults cannot be read: ") + error.what());
    }
    return Levels::LevelCollection::FromTexts(petShopKey, "", defaultText, content);
}

}  // namespace

std::shared_ptr<const Events::LevelBeginOutcome> LevelScene::BeginLevel(
    int levelIndex, Tutorials::GameplayTutorialData* tutorial,
    std::vector<Boosters::PreGameBooster*> selectedPreGameBoosters) {
    auto refused = [&](const std::string& reason) {
        engine::Log::Error("[LevelScene] level " + std::to_string(levelIndex) + " of " + _state->petShopKey +
                           " cannot begin: " + reason);
        auto outcome = std::make_shared<Events::LevelBeginOutcome>();
        outcome->Fail(reason);
        return outcome;
    };
    if (!_state->Alive()) return refused("the scene was torn down");
    auto* events = GameServices::GetService<IEventManager>();
    if (!events) return refused("no event bus");
    if (!_state->levels)
        _state->levels = LoadLevels(_state->petShopKey, _state->data.ShopId, _state->stations);
    auto level = _state->levels->BuildLevel(levelIndex);
    if (!level) return refused("its level record cannot be built");
    Events::LevelBeginEvent begin(_state->petShopKey, std::move(level), levelIndex, tutorial,
                                  std::move(selectedPreGameBoosters));
    events->DispatchEvent(begin);
    auto outcome = begin.Outcome();
    if (!outcome->IsTaken() && !outcome->IsSettled()) {
        engine::Log::Error("[LevelScene] level " + std::to_string(levelIndex) + " of " + _state->petShopKey +
                           " cannot begin: no level controller took it up");
        outcome->Fail("no level controller took it up");
    }
    return outcome;
}

int LevelScene::LevelCount() const {
    if (!_state->levels)
        _state->levels = LoadLevels(_state->petShopKey, _state->data.ShopId, _state->stations);
    return _state->levels->Count();
}

bool IsOnDesignScreen(engine::Vector2 point) {
    return point.x >= 0 && point.y >= 0 && point.x <= static_cast<float>(engine::kDesignWidth) &&
           point.y <= static_cast<float>(engine::kDesignHeight);
}

engine::Vector2 LevelScene::ScreenPoint(const engine::GameObject& object) const {
    return ScreenPoint(object, object.GetComponent<engine::Collider2D>());
}

engine::Vector2 LevelScene::ScreenPoint(const engine::GameObject& object,
                                        const engine::Collider2D* collider) const {
    if (!Camera()) return {};
    engine::Vector3 at = object.Position();
    // A collider's centre is where a tap lands best.
    if (collider) {
        auto bounds = collider->Bounds();
        at = {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2, at.z};
    }
    auto p = _state->camera->WorldToScreenPoint(at);
    return {p.x, p.y};
}

void LevelScene::TappableObjects(std::vector<std::pair<TappableKind, engine::GameObject*>>& out) const {
    out.clear();
    if (!_state->Alive()) return;
    auto add = [&](TappableKind kind, engine::GameObject* object) {
        if (!object || object->IsDestroyed() || !object->ActiveInHierarchy()) return;
        out.emplace_back(kind, object);
    };
    for (auto* station : _state->stations) add(TappableKind::Station, station);
    for (auto* worker : _state->workers) add(TappableKind::Worker, worker);
    for (auto& pet : _state->pets) add(TappableKind::Pet, pet.Get());
    if (_state->clientManager)
        for (auto* client : _state->clientManager->Clients())
            if (client) add(TappableKind::Client, &client->GetGameObject());
}

std::vector<Tappable> LevelScene::Tappables() const {
    std::vector<std::pair<TappableKind, engine::GameObject*>> objects;
    TappableObjects(objects);
    std::vector<Tappable> out;
    out.reserve(objects.size());
    for (auto [kind, object] : objects) {
        Tappable t;
        t.Kind = kind;
        t.Object = object;
        t.Name = object->Name();
        t.ScreenPoint = ScreenPoint(*object);
        t.OnScreen = IsOnDesignScreen(t.ScreenPoint);
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<Tappable> LevelScene::Tappables(TappableKind kind) const {
    std::vector<Tappable> out;
    for (auto& t : Tappables())
        if (t.Kind == kind) out.push_back(t);
    return out;
}

void LevelScene::TearDown() {
    if (!_state || _state->tornDown) return;
    auto& s = *_state;
    s.tornDown = true;
    s.connections.clear();
    // The level controller stops and disposes the managers when its object goes.
    if (s.rootLife.IsAlive()) {
        s.objects->SendEveryoneAway();
        engine::GameObject::Destroy(s.root);
    }
    s.root = nullptr;
    s.stations.clear();
    s.workers.clear();
    s.pets.clear();
}

bool LevelScene::IsTornDown() const {
    return _state->tornDown;
}

namespace {

// Breeds name the stations their pets are dropped off at and picked up from by class name.
void RegisterStationNames() {
    static const bool registered = [] {
        auto& registry = engine::TypeRegistry::Global();
        // A name some other part already bound is left as it is.
        auto bind = [&registry]<typename T>(const char* name, T*) {
            if (!registry.Find(name)) registry.Register<T>(name);
        };
        bind("PlayPen", static_cast<St::PlayPen*>(nullptr));
        bind("GenericPetCushion", static_cast<St::GenericPetCushion*>(nullptr));
        bind("Terrarium", static_cast<St::Terrarium*>(nullptr));
        bind("NewClientReception", static_cast<St::NewClientReception*>(nullptr));
        // The items pet types want (their "desiredItems"), handed over by couriers.
        bind("Biscuit", static_cast<Biscuit*>(nullptr));
        bind("Birdseed", static_cast<Birdseed*>(nullptr));
        return true;
    }();
    (void)registered;
}

class Builder {
public:
    Builder(LevelSceneState& s) : s_(s) {}

    void Build() {
        Ws::WorkstationDataSet::RegisterAssetType();
        Workers::RegisterWorkerTypes();
        RegisterStationNames();
        const auto& parts = LevelSceneParts::Shipped();
        engine::SortingLayer::SetLayers(parts.SortingLayers());
        s_.root = engine::GameObject::Create("Level_" + s_.petShopKey, *s_.scene);
        s_.rootLife = engine::Ref<engine::GameObject>(s_.root);
        s_.objects = s_.root->AddComponent<LevelSceneObjects>();
        ShareWithParts(parts);
        BuildCamera();
        BuildNavigation();
        BuildShell();
        managers_ = engine::GameObject::Create("Managers", s_.root);
        s_.workstationManager = managers_->AddComponent<Ws::WorkstationManager>();
        BuildPopups();
        BuildReception();
        BuildStations();
        ApplyRemoteWorkstationData();
        s_.workstationManager->SetGroups(groups_);
        ResolveDropOffs();
        BuildWorkers();
        BuildElevator();
        BuildPoints();
        BuildPets();
        BuildManagers();
        PlaceSlots();
        // The build's own helpers go with the build; what stays is what characters need later.
        auto& shared = s_.objects->shared;
        shared.addStation = nullptr;
        shared.waypoint = nullptr;
    }

private:
    void ShareWithParts(const LevelSceneParts& parts) {
        auto& shared = s_.objects->shared;
        shared.petShopKey = s_.petShopKey;
        shared.root = s_.root;
        shared.parts = &parts;
        shared.waypoint = [this](const std::string& name) { return s_.At(name); };
        shared.addStation = [this](engine::GameObject& object, Ws::IWorkstation* station) {
            AddToGroup(station);
            s_.stations.push_back(&object);
        };
        auto* objects = s_.objects;
        shared.handSlot = [objects]() -> const EquipmentSlotType* {
            if (!objects->handSlot) objects->handSlot = std::make_unique<EquipmentSlotType>();
            return objects->handSlot.get();
        };
        shared.gloves = [objects]() {
            if (!objects->gloves) objects->gloves = std::make_unique<ReptileGloves>();
            return objects->gloves.get();
        };
        shared.petTypes = [] { return AllPetTypes(); };
        shared.petType = [](const std::string& name) { return PetTypeNamed(name); };
    }

    // The popups over characters and stations float on a screen canvas of the scene's own, under
    // the level's interface. They show and never catch a tap: what is under them is tapped.
    void BuildPopups() {
        auto* canvas = engine::ui::CreateCanvas("LevelPopups", *s_.scene, kPopupSortingOrder);
        canvas->GetGameObject().SetParent(s_.root, false);
        canvas->UpdateLayout();
        if (auto* raycaster = canvas->GetGameObject().GetComponent<engine::ui::GraphicRaycaster>())
            raycaster->SetEnabled(false);
        s_.objects->shared.popups = canvas;
        // Tooltips of the scene's things answer the taps the interface hands on.
        auto* selectorObject = engine::GameObject::Create("TooltipSelector", managers_);
        auto* tapSelector = selectorObject->AddComponent<Selector>();
        tapSelector->SetSelectionLayerMask(engine::LayerBit(TapLayer));
        auto* tooltips = selectorObject->AddComponent<Voredude::UI::TooltipSelector>();
        tooltips->_selector = tapSelector;
        tooltips->Setup();
        s_.objects->shared.tooltipSelector = tooltips;
    }

    template <typename T>
    std::shared_ptr<T> Asset(const std::string& name, const std::string& bundle) {
        auto asset = BundleResources::LoadAsset<T>(bundle, name);
        if (!asset)
            throw LevelSceneError("[LevelScene] " + s_.petShopKey + ": no asset '" + name + "' in bundle '" +
                                  bundle + "'");
        return asset;
    }

    void BuildCamera() {
        auto json = Asset<engine::JsonAsset>(s_.data.Camera, s_.petShopKey);
        s_.objects->cameraData = std::make_unique<Cameras::PetShopCameraData>(
            Cameras::PetShopCameraData::FromJson(json->Data(), s_.petShopKey + "/" + s_.data.Camera));
        auto* object = engine::GameObject::Create("Main Camera", s_.root);
        s_.camera = object->AddComponent<engine::Camera>();
        s_.camera->SetMain(true);
        s_.camera->SetBackgroundColor(kOutside);
        s_.cameraSystem =
            object->AddComponent<Cameras::PetShopCameraSystem>(s_.camera, *s_.objects->cameraData);
        s_.cameraSystem->SetCameraData(s_.objects->cameraData.get());
    }

    void BuildNavigation() {
        auto json = Asset<engine::JsonAsset>(s_.data.Navigation, s_.petShopKey);
        auto data =
            Navigation::NavigationLoader::Parse(json->Data(), s_.petShopKey + "/" + s_.data.Navigation);
        for (auto& surface : data.surfaces) surfaces_.push_back(surface.get());
        s_.navigation = Navigation::NavigationLoader::Build(std::move(data), s_.root);
        for (auto* waypoint : s_.navigation.waypoints)
            s_.waypoints[waypoint->GetGameObject().Name()] = waypoint;
        for (const auto& name : s_.data.ReferencedWaypoints()) (void)s_.At(name);
    }

    // The building: a wall behind the floors, a walkway strip under each floor, the side walls,
    // the roof over the top floor, and the lift shaft.
    void BuildShell() {
        auto* shell = engine::GameObject::Create("Shell", s_.root);
        const float left = InsideLeft(), right = InsideRight(), top = RoofHeight();
        const float width = right - left, centre = (left + right) / 2;
        auto* wall = AddShape(*shell, "Wall", {width, top}, kWall, kOrderWall - 1);
        wall->SetCornerRadius(0);
        wall->GetGameObject().SetPosition({centre, 0, 0});
        std::vector<float> floorsDrawn;
        for (auto* surface : surfaces_) {
            auto a = surface->StartPosition(), b = surface->EndPosition();
            if (IsStreet(*surface)) continue;
            // A floor made of several walkways (a lift's approach beside the floor) is one strip.
            const bool drawn = std::any_of(floorsDrawn.begin(), floorsDrawn.end(),
                                           [&a](float y) { return std::abs(y - a.y) < 0.01f; });
            if (std::abs(a.x - b.x) >= 0.01f && drawn) continue;
            if (std::abs(a.x - b.x) >= 0.01f) floorsDrawn.push_back(a.y);
            if (std::abs(a.x - b.x) < 0.01f) {
                auto* shaft = AddShape(*shell, "Shaft", {kShaftWidth, std::abs(b.y - a.y) + 0.02f}, kShaft,
                                       kOrderWall + 1);
                shaft->SetCornerRadius(0);
                shaft->GetGameObject().SetPosition({a.x, std::min(a.y, b.y), 0});
            } else {
                auto* floor = AddShape(*shell, "Floor", {width + 2 * kSideWall, 0.3f}, kFloor, kOrderFloor,
                                       {0.5f, 1.f});
                floor->GetGameObject().SetPosition({centre, a.y, 0});
            }
        }
        // The top of the lift shaft reaches the roof.
        if (auto topShaft = LiftX()) {
            auto* shaft =
                AddShape(*shell, "ShaftTop", {kShaftWidth, top - TopFloor()}, kShaft, kOrderWall + 1);
            shaft->SetCornerRadius(0);
            shaft->GetGameObject().SetPosition({*topShaft, TopFloor(), 0});
        }
        for (float x : {left - kSideWall / 2, right + kSideWall / 2}) {
            auto* side =
                AddShape(*shell, "SideWall", {kSideWall, top + 0.3f}, kRoof, kOrderWall, {0.5f, 1.f});
            side->SetCornerRadius(0);
            side->GetGameObject().SetPosition({x, top, 0});
        }
        auto* roof = AddShape(*shell, "Roof", {width + 2 * kSideWall + 0.4f, 0.45f}, kRoof, kOrderWall);
        roof->GetGameObject().SetPosition({centre, top, 0});
    }

    engine::GameObject* PlaceAt(const std::string& name, const std::string& waypoint,
                                engine::GameObject* parent) {
        auto* object = engine::GameObject::Create(name, parent ? parent : s_.root);
        object->SetPosition(s_.PositionOf(waypoint));
        return object;
    }

    static std::vector<const Pets::PetType*> AllPetTypes() {
        std::vector<const Pets::PetType*> types;
        for (auto* breed : Pets::PetBreedProvider::Breeds())
            if (breed && breed->Type() && std::find(types.begin(), types.end(), breed->Type()) == types.end())
                types.push_back(breed->Type());
        return types;
    }
    static const Pets::PetType* PetTypeNamed(const std::string& name) {
        for (auto* breed : Pets::PetBreedProvider::Breeds())
            if (breed && breed->Type() && breed->TypeAssetName() == name) return breed->Type();
        return nullptr;
    }

    std::shared_ptr<Ws::WorkstationDataSet> DataSet(const std::string& name) {
        auto set = Asset<Ws::WorkstationDataSet>(name, s_.petShopKey);
        if (std::find(dataSets_.begin(), dataSets_.end(), set.get()) == dataSets_.end())
            dataSets_.push_back(set.get());
        return set;
    }

    // The remote values of the shop's workstation levels go over their designer data once the
    // scene's data sets are loaded, before any station sets its level up from them.
    void ApplyRemoteWorkstationData() {
        auto* remote = GameServices::GetService<RemoteConfig::IRemoteConfigService>();
        if (!remote) return;
        const int applied = Ws::WorkstationRemoteOverride::Apply(*remote, s_.data.ShopId, dataSets_);
        if (applied > 0)
            engine::Log::Info("[LevelScene] " + s_.petShopKey + ": remote values for " +
                              std::to_string(applied) + " workstation levels");
    }

    void AddToGroup(Ws::IWorkstation* station) {
        // Instances of one kind share a group; their order is their instance number.
        auto* dataSet = station->DataSet();
        for (size_t i = 0; i < groupSets_.size(); ++i) {
            if (groupSets_[i] == dataSet) {
                groups_[i].Workstations.push_back(station);
                return;
            }
        }
        groupSets_.push_back(dataSet);
        groups_.push_back({{station}});
    }

    // Makes a station at its waypoint from the parts of its kind. The object is named by the
    // waypoint, so a tutorial can point at it. `station` is set when the builder adds the class
    // itself (the desk, whose wiring is the scene's).
    Ws::Workstation* MakeStation(
        const std::string& name, const std::string& waypoint, const std::string& kind,
        const std::string& dataSetName, const ServiceType* service,
        const std::function<Ws::Workstation*(engine::GameObject&, std::shared_ptr<Ws::WorkstationDataSet>)>&
            addClass = {}) {
        auto* object = PlaceAt(name, waypoint, nullptr);
        auto set = DataSet(dataSetName);
        StationBuild build{s_.objects->shared, kind.empty() ? set->Id() : kind, name, object, set, service};
        if (addClass) build.station = addClass(*object, set);
        BuildStation(build);
        return build.station;
    }

    void BuildReception() {
        const auto& r = s_.data.Reception;
        // The desk: one line of clients, checked in and out at the same counter.
        auto* station = MakeStation("Reception", r.Waypoint, r.Kind, r.DataSet, nullptr,
                                    [this](engine::GameObject& object,
                                           std::shared_ptr<Ws::WorkstationDataSet> set) -> Ws::Workstation* {
                                        object.AddComponent<Waypoint>();
                                        auto* desk = object.AddComponent<St::NewClientReception>();
                                        desk->SetDataSet(std::move(set));
                                        AddToGroup(desk);
                                        s_.stations.push_back(&object);
                                        return desk;
                                    });
        desk_ = static_cast<St::NewClientReception*>(station);
        auto* reception = &desk_->GetGameObject();
        reception_ = reception;
        // The queue runs from its head at the desk to its last place.
        auto* queue = engine::GameObject::Create("Queue", reception)->AddComponent<St::PetShopQueue>();
        queue->SetEnds(s_.At(r.Queue.front()), s_.At(r.Queue.back()));
        if (r.QueueDistance > 0) queue->SetQueueDistance(r.QueueDistance);
        // The pet containers clients arrive with wait on the storage shelves.
        // The shelf is a place of its own, walked to at its middle spot: not part of the desk.
        auto* storageObject = engine::GameObject::Create("PetContainerStorage", s_.root);
        storageObject->SetPosition(s_.PositionOf(r.PetContainerStorage[r.PetContainerStorage.size() / 2]));
        auto* storage = storageObject->AddComponent<ObjectContainerGroup>();
        // The boxes clients arrive with wait on a shelf on the wall: it takes no floor.
        for (const auto& name : r.PetContainerStorage) {
            auto* spot = PlaceAt(name, name, &storage->GetGameObject());
            spot->SetPosition(spot->Position() + engine::Vector3{0, kShelfHeight, 0});
            storage->AddSlot(spot->AddComponent<ContainerSlot>());
            AddShape(*spot, "Shelf", {0.56f, 0.1f}, kRoof, kOrderFurniture, {0.5f, 1.f}, Looks::Stations);
        }
        storage_ = storage;
        deskWiring_ = reception->AddComponent<St::NewReception>();
        deskWiring_->SetClientReception(desk_);
        deskWiring_->SetQueue(queue);
        deskWiring_->SetPetContainerStorage(storage);
        s_.workstationManager->SetNewReception(deskWiring_);
        // Clients leave their pets' boxes where the check-in looks for room.
        s_.workstationManager->SetPetContainerStorage(storage);
        // The play pen: a workstation of its own, with places for pets and their boxes.
        playPen_ = dynamic_cast<St::PlayPen*>(
            MakeStation("PlayPen", r.PlayPenWaypoint, r.PlayPenKind, r.PlayPenDataSet, nullptr));
        if (!playPen_)
            throw LevelSceneError("[LevelScene] " + s_.petShopKey + ": the play pen's parts make no PlayPen");
    }

    void BuildStations() {
        for (size_t i = 0; i < s_.data.Stations.size(); ++i) {
            const auto& placement = s_.data.Stations[i];
            const ServiceType* service = placement.ServiceType.empty()
                                             ? nullptr
                                             : Content::PetShopContent::FindService(placement.ServiceType);
            if (!placement.ServiceType.empty() && !service)
                throw LevelSceneError("[LevelScene] " + s_.petShopKey + ": stations[" + std::to_string(i) +
                                      "]: no service '" + placement.ServiceType + "'");
            MakeStation(placement.Waypoint, placement.Waypoint, placement.Kind, placement.DataSet, service);
        }
    }

    static Navigation::SurfaceKindList WalkerKinds() {
        auto kinds = Navigation::SurfaceKinds::DefaultKinds();
        if (auto lift = Navigation::SurfaceKinds::Find("ElevatorSurface")) kinds.push_back(*lift);
        return kinds;
    }

    // The reception's drop-off points are the drop-off stations standing at the named places.
    void ResolveDropOffs() {
        std::vector<Ws::IPetDropOff*> dropOffs;
        for (const auto& name : s_.data.Reception.DropOffs) {
            Ws::IPetDropOff* found = nullptr;
            for (auto* station : s_.stations) {
                auto* waypoint = station->GetComponent<Waypoint>();
                if (waypoint == s_.At(name) || station->Name() == name)
                    found = station->GetComponent<Ws::IPetDropOff>();
                if (found) break;
            }
            if (!found)
                throw LevelSceneError("[LevelScene] " + s_.petShopKey +
                                      ": reception.dropOffs: no drop-off station at '" + name + "'");
            dropOffs.push_back(found);
        }
        deskWiring_->SetDropOffPoints(std::move(dropOffs));
    }

    const EquipmentSlotType* HandSlot() { return s_.objects->shared.handSlot(); }

    void BuildWorkers() {
        std::vector<Workers::Worker*> workers;
        std::vector<Workers::WorkerController*> controllers;
        int couriers = 0;
        for (size_t i = 0; i < s_.data.Workers.size(); ++i) {
            const auto& placement = s_.data.Workers[i];
            auto data = Asset<Workers::WorkerData>(placement.Data, "workers");
            auto* object = PlaceAt(placement.Waypoint, placement.Waypoint, nullptr);
            auto* walker = object->AddComponent<Navigation::PathFollower>();
            walker->SetValidSurfaceTypes(WalkerKinds());
            Workers::Worker* worker = nullptr;
            std::string kind;
            if (placement.Type == "Courier") {
                auto* carrier = object->AddComponent<Carrier>();
                auto* hands = engine::GameObject::Create("Hands", object);
                hands->SetLocalPosition({0.45f, 0.75f, 0});
                carrier->SetAttachPosition(hands);
                auto* equipment = object->AddComponent<EquipmentComponent>();
                equipment->SetEquipmentSlots({{HandSlot(), object}});
                worker = object->AddComponent<Workers::Courier>();
                object->SetName("Courier_" + std::to_string(couriers++));
                kind = "courier";
            } else if (placement.Type == "Receptionist") {
                worker = object->AddComponent<Workers::Receptionist>();
                // The receptionist works the desk by herself.
                auto* controller = object->AddComponent<Workers::WorkerController>();
                controller->Configure(worker, s_.workstationManager,
                                      {std::type_index(typeid(St::NewClientReception))});
                controllers.push_back(controller);
                object->SetName("Receptionist");
                kind = "receptionist";
            } else {
                throw LevelSceneError("[LevelScene] " + s_.petShopKey + ": workers[" + std::to_string(i) +
                                      "]: no worker type '" + placement.Type + "'");
            }
            worker->SetData(std::move(data));
            CharacterBuild build{s_.objects->shared, kind, object};
            build.worker = worker;
            BuildCharacter(build);
            workers.push_back(worker);
            s_.workers.push_back(object);
        }
        s_.workerManager = managers_->AddComponent<Workers::WorkerManager>();
        s_.workerManager->Configure(std::move(workers), std::move(controllers));
    }

    // Every place that holds a pet or a box stands on the floor below it: that is where a
    // worker walks to put something there or take it.
    void PlaceSlots() {
        std::vector<ContainerSlot*> slots;
        s_.root->GetComponentsInChildren<ContainerSlot>(slots, true);
        for (auto* slot : slots) {
            Navigation::Surface* surface = nullptr;
            engine::Vector3 point{};
            const auto at = slot->GetGameObject().Position();
            if (!s_.navigation.system->TryGetNearestSurface(at, surface, point, 1.5f))
                throw LevelSceneError("[LevelScene] " + s_.petShopKey + ": '" + slot->GetGameObject().Name() +
                                      "' stands on no floor");
            slot->Setup({surface, point});
        }
        // A group of places is walked to at its station's point (or its own); it hands that
        // point to its places when it starts.
        std::vector<ObjectContainerGroup*> groups;
        s_.root->GetComponentsInChildren<ObjectContainerGroup>(groups, true);
        for (auto* group : groups) {
            Waypoint* waypoint = nullptr;
            for (auto* o = &group->GetGameObject(); o && !waypoint; o = o->Parent())
                waypoint = o->GetComponent<Waypoint>();
            if (!waypoint || waypoint->GetGameObject().Name() == "Navigation")
                waypoint = group->GetGameObject().AddComponent<Waypoint>();
            group->SetWaypoint(waypoint);
        }
    }

    // The lift: a door elevator opens its doors at a stop for whoever is about to step in; a
    // panoramic one is a glass shaft riders are seen through.
    void BuildElevator() {
        const auto& lift = s_.data.Elevator;
        auto* root = engine::GameObject::Create("Elevator", s_.root);
        if (lift.Kind == "PanoramicElevator") {
            BuildPanoramicElevator(*root);
            return;
        }
        for (const auto& stopName : lift.Stops) {
            const auto stop = s_.PositionOf(stopName);
            auto* stopObject = engine::GameObject::Create("Stop_" + stopName, root);
            stopObject->SetPosition(stop);
            // The two door leaves slide apart by their own width.
            const float leaf = kShaftWidth / 2 - 0.02f;
            auto* left = engine::GameObject::Create("LeftDoor", stopObject);
            left->SetLocalPosition({-leaf / 2, 0, 0});
            auto* leftSprite = left->AddComponent<engine::SpriteRenderer>();
            auto* right = engine::GameObject::Create("RightDoor", stopObject);
            right->SetLocalPosition({leaf / 2, 0, 0});
            auto* rightSprite = right->AddComponent<engine::SpriteRenderer>();
            for (auto* door : {leftSprite, rightSprite}) {
                door->SetShape(engine::SpriteShape::Rectangle);
                door->SetSize({leaf, 2.3f});
                door->SetShapePivot({0.5f, 0.f});
                door->SetColor({0.60f, 0.64f, 0.70f, 1});
                door->SetSortingLayerName(Looks::Doors);
                door->SetSortingOrder(0);
            }
            // A point in the shaft (above the ground floor's stop, below any other) and one on the
            // floor in front of the doors.
            const bool ground = &stopName == &lift.Stops.front();
            auto* inside = engine::GameObject::Create("Inside", stopObject);
            inside->SetPosition(stop + engine::Vector3{0, ground ? 0.5f : -0.5f, 0});
            auto* outside = engine::GameObject::Create("Outside", stopObject);
            outside->SetPosition(stop + engine::Vector3{-1.0f, 0, 0});
            auto* elevator = stopObject->AddComponent<Elevator>();
            auto* area = stopObject->AddComponent<engine::BoxCollider2D>();
            area->SetIsTrigger(true);
            area->SetSize({2.6f, 2.3f});
            area->SetOffset({0, 1.15f});
            area->SetLayer(HidingLayer);
            ElevatorView::Settings settings;
            settings.Elevator = elevator;
            settings.LeftDoorTransform = left;
            settings.RightDoorTransform = right;
            settings.InternalWaypoint = inside->AddComponent<Waypoint>();
            settings.ExternalWaypoint = outside->AddComponent<Waypoint>();
            stopObject->AddComponent<ElevatorView>()->Configure(settings);
        }
    }

    // A glass cabin that fetches its rider at the rider's floor and carries it up or down the
    // automatic shaft. Each stop has its floor's approach (the short walkway between the floor
    // and the shaft, closed unless the cabin waits there for a rider), a gate and the area in
    // which a rider is met.
    void BuildPanoramicElevator(engine::GameObject& root) {
        const auto& lift = s_.data.Elevator;
        const float shaftX = LiftX().value_or(s_.PositionOf(lift.Stops.front()).x);
        auto* cabin = engine::GameObject::Create("Cabin", &root);
        cabin->SetPosition({shaftX, s_.PositionOf(lift.Stops.front()).y, 0});
        auto* glass = AddShape(*cabin, "Glass", {kShaftWidth - 0.1f, 2.3f}, kCabinGlass, 0, {0.5f, 0.f},
                               Looks::ElevatorLayer);
        glass->SetCornerRadius(0.12f);
        AddShape(*cabin, "CabinFloor", {kShaftWidth - 0.1f, 0.14f}, kCabinFloor, 1, {0.5f, 0.5f},
                 Looks::ElevatorLayer);
        PanoramicElevatorView::Settings settings;
        // A rider counts as aboard within half a unit of this point: right of the shaft's
        // middle, so it stands inside the glass when the cabin moves off. The point rides with
        // the cabin and is not snapped onto the shaft.
        auto* onPlatform = engine::GameObject::Create("OnPlatform", cabin);
        onPlatform->SetLocalPosition({kAboardOffset, 0, 0});
        settings.PlatformWaypoint = onPlatform->AddComponent<Waypoint>();
        settings.PlatformWaypoint->SetEnabled(false);
        settings.ElevatorTransform = cabin;
        for (const auto& stopName : lift.Stops) {
            const auto stop = s_.PositionOf(stopName);
            auto* stopObject = engine::GameObject::Create("Stop_" + stopName, &root);
            stopObject->SetPosition({shaftX, stop.y, 0});
            auto* approach = engine::GameObject::Create("Approach", stopObject);
            approach->SetPosition({shaftX - kApproachWaitOffset, stop.y, 0});
            auto* waypoint = approach->AddComponent<Waypoint>();
            if (!waypoint->GetSurface() || waypoint->GetSurface()->IsAutomatic())
                throw LevelSceneError("[LevelScene] " + s_.petShopKey + ": elevator stop '" + stopName +
                                      "' has no approach walkway beside the shaft");
            // The gate slides a unit into the shaft to let a rider on or off.
            auto* gateFrame = engine::GameObject::Create("GateFrame", stopObject);
            gateFrame->SetPosition({shaftX - kShaftWidth / 2, stop.y, 0});
            auto* gate = engine::GameObject::Create("Gate", gateFrame);
            auto* gateSprite =
                AddShape(*gate, "GatePane", {0.12f, 2.2f}, kLiftGate, 2, {0.5f, 0.f}, Looks::Doors);
            gateSprite->SetCornerRadius(0.04f);
            auto* area = stopObject->AddComponent<engine::BoxCollider2D>();
            area->SetIsTrigger(true);
            area->SetSize(kLiftAreaSize);
            area->SetOffset({kLiftAreaOffsetX, kLiftAreaSize.y / 2});
            area->SetLayer(HidingLayer);
            auto* trigger = stopObject->AddComponent<WaypointTrigger>(waypoint);
            settings.ElevatorFloors.emplace_back(waypoint, gate);
            settings.ProximityTriggers.push_back(trigger);
        }
        root.AddComponent<PanoramicElevatorView>()->Configure(std::move(settings));
    }

    // The exits and the points clients and escaping pets walk to: marked, not furnished.
    void BuildPoints() {
        auto mark = [&](const std::string& name, const char* emoji) {
            auto* object = s_.At(name)->GetGameObject().GetComponent<engine::SpriteRenderer>();
            if (object) return;
            AddEmoji(s_.At(name)->GetGameObject(), emoji, 0.6f, {0, 0.3f, 0}, kOrderFurniture);
        };
        // The way out, drawn where the street meets the shop.
        auto* exit = engine::GameObject::Create("ExitDoor", s_.root);
        exit->SetPosition({InsideLeft() + 0.35f, 0, 0});
        AddEmoji(*exit, "door", 1.7f, {0, 0.85f, 0}, kOrderFurniture, Looks::Background);
        // Escaping pets run between the escape waypoints and hide behind the plants.
        std::vector<Waypoint*> escapes;
        for (const auto& name : s_.data.EscapeWaypoints) escapes.push_back(s_.At(name));
        auto* escapeObject = engine::GameObject::Create("EscapeWaypoints", s_.root);
        escapeObject->AddComponent<Pets::Escape::EscapeWaypointProvider>()->SetWaypoints(std::move(escapes));
        for (const auto& name : s_.data.HidingSpots) {
            auto* spotObject = engine::GameObject::Create("HidingSpot_" + name, s_.root);
            spotObject->SetPosition(s_.PositionOf(name));
            auto* spot = spotObject->AddComponent<Pets::Escape::HidingSpot>();
            spot->SetWaypoint(s_.At(name));
            auto* area = spotObject->AddComponent<engine::CircleCollider2D>();
            area->SetRadius(0.5f);
            area->SetOffset({0, 0.4f});
            area->SetLayer(HidingLayer);
            mark(name, "plant");
        }
    }

    void BuildPets() {
        s_.petManager = managers_->AddComponent<Pets::Capital::CapitalPetManager>();
        s_.objects->pets = s_.petManager;
        s_.petManager->SetPickUpPoints({playPen_});
        const auto& aquarium = s_.data.Aquarium;
        if (!aquarium.Pets.empty()) {
            std::vector<Pets::PetBreed*> breeds;
            for (const auto& name : aquarium.Pets) {
                auto* breed = Pets::PetBreedProvider::GetBreed(name);
                if (!breed)
                    throw LevelSceneError("[LevelScene] " + s_.petShopKey + ": aquarium.pets: no breed '" +
                                          name + "'");
                breeds.push_back(breed);
            }
            s_.petManager->SetAquariumPets(std::move(breeds));
            engine::GameObject* parent = s_.root;
            // The data gives a percentage; the aquarium scales its pet by a factor.
            const float shrink = aquarium.PetShrinkPercentage / 100.f;
            s_.petManager->SetAquariumTemplate([parent, shrink](engine::Vector3 position) {
                auto* object = engine::GameObject::Create("Aquarium", parent);
                object->SetPosition(position);
                auto* tank = object->AddComponent<Pets::Capital::PetAquarium>();
                tank->SetPetShrinkPercentage(shrink);
                AddShape(*object, "Glass", {0.9f, 0.7f}, {0.70f, 0.86f, 0.93f, 0.8f}, 1, {0.5f, 0.f},
                         Looks::Effects);
                return tank;
            });
        }
        auto* root = s_.root;
        auto* state = &s_;
        auto* shared = &s_.objects->shared;
        s_.connections.emplace_back(
            s_.petManager->OnPetCreated().Connect([state, root, shared](Pets::Pet* pet) {
                if (!pet) return;
                auto& object = pet->GetGameObject();
                if (object.Parent() == nullptr) object.SetParent(root, true);
                CharacterBuild build{*shared, "pet", &object};
                build.pet = pet;
                BuildCharacter(build);
                std::erase_if(state->pets, [](const auto& p) { return !p.IsAlive(); });
                state->pets.emplace_back(&object);
            }));
    }

    void BuildManagers() {
        s_.serviceManager = managers_->AddComponent<Pets::ServiceManager>();
        s_.objects->playerManager = std::make_unique<Playing::PlayerManager>();
        // Smiles and hearts count while their switches are on, as the HUD shows them.
        s_.objects->playerManager->SetMechanicReferences({St::FeatureSwitchBundle, "SmileMechanic"},
                                                         {St::FeatureSwitchBundle, "HeartMechanic"});
        s_.objects->objectiveManager = std::make_unique<Goals::ObjectiveManager>();
        // The level's fixed framing: the whole shop between the HUD's bars.
        const auto framing = ShopFraming();
        const engine::Vector3 centre = framing.centre;
        s_.objects->cameraManager = std::make_unique<GameplayCamera::GameplayCameraManager>(
            s_.cameraSystem, centre, framing.width, framing.height);
        LevelManagers managers;
        managers.WorkstationManager = s_.workstationManager;
        managers.WorkerManager = s_.workerManager;
        managers.PetManager = s_.petManager;
        managers.ServiceManager = s_.serviceManager;
        managers.PlayerManager = s_.objects->playerManager.get();
        managers.ObjectiveManager = s_.objects->objectiveManager.get();
        managers.CameraManager = s_.objects->cameraManager.get();
        // The boosters act last in a level's begin; their switch makes them available or not.
        s_.objects->boosters = std::make_unique<LevelBoosterHook>(
            ModularMechanicReference{"modular-mechanic", kBoosterMechanicAsset}.Load());
        managers.BoosterManager = s_.objects->boosters.get();
        s_.objects->playerManager->SetPlayerParent(managers_);
        s_.objects->playerManager->SetSelectionLayerMask(engine::LayerBit(TapLayer));
        BuildClients(managers);
        // The level's interface (HUD, intro, pause and offer screens, floating feedback) and
        // its music and task sounds.
        // Each is left out where the game runs without the service it stands on.
        if (ServiceLocator::GameServices::GetService<Voredude::UI::IUIService>()) {
            auto* ui = managers_->AddComponent<Gameplay::UI::GameplayUIManager>();
            ui->UseDefaultScreens();
            managers.UIManager = ui;
        }
        if (ServiceLocator::GameServices::GetService<Voredude::Audio::IPetShopAudioService>()) {
            auto* audio = managers_->AddComponent<Gameplay::Audio::AudioManager>();
            audio->_taskAudioFeedbacks = managers_->AddComponent<Gameplay::Audio::TaskAudioFeedbacks>();
            managers.AudioManager = audio;
        }
        // The level's tutorial, played through the dialogue service.
        managers.TutorialManager = managers_->AddComponent<Tutorials::GameplayTutorialManager>();
        // The pet appearances unlocked so far, started before the system that hands them to pets.
        managers_->AddComponent<Pets::SkinSystem>();
        s_.system = managers_->AddComponent<GameplaySystem>();
        s_.system->SetPetShopKey(s_.petShopKey);
        s_.system->SetManagers(managers);
        s_.objects->system = s_.system;
        s_.objects->managers = managers;
        auto* save = GameServices::GetService<Voredude::SaveService::ISaveService>();
        if (!save || !save->SaveData() || !save->SaveData()->GetData<Save::WorkstationSaveData>()) {
            // Outside the game (tools, tests) the stations start at their first level.
            s_.objects->ownWorkstationSave = std::make_unique<Save::WorkstationSaveData>();
            s_.system->SetWorkstationSaveData(s_.objects->ownWorkstationSave.get());
        }
        // The camera starts on the shop, not on the street.
        s_.camera->GetGameObject().SetPosition({centre.x, centre.y, -10});
        // The map comes back to the same place: the whole shop, the hotel's annex beside it.
        s_.cameraSystem->SetDefaultPosition({centre.x, centre.y, -10});
        s_.camera->SetOrthographicSize(GameplayCamera::GameplayCameraManager::TargetWidth(
                                           s_.camera->Aspect(), framing.width, framing.height) /
                                       s_.camera->Aspect() / 2);
    }

    // Clients come in from the street, queue at the desk, wait for their pets by the door and
    // walk off down the street.
    void BuildClients(LevelManagers& managers) {
        auto* object = engine::GameObject::Create("Clients", s_.root);
        auto* entrance = engine::GameObject::Create("ShopEntrance", s_.root);
        entrance->SetPosition({InsideLeft() + 0.7f, 0, 0});
        Goals::ClientPlaces places;
        places.StoreExit = s_.At(s_.data.StoreExit);
        places.ShopEnterPosition = entrance->AddComponent<Waypoint>();
        places.ReturnPosition = s_.At(s_.data.ReturnPoints.front());
        places.DespawnPoint = s_.At(s_.data.DespawnPoints.front());
        auto* clients = Goals::AddClientManager(*object, managers, places);
        s_.clientManager = clients;
        s_.objects->clients = clients;
    }

    // The inside of the shop: from the walkways' ends (the walls stand just outside), up to the
    // roof, a room's height above the top floor.
    // The street outside the door is no part of the shop: clients walk it off the screen.
    static bool IsStreet(const Navigation::Surface& surface) { return surface.SortingLayer() == "Street"; }
    float InsideLeft() const {
        float x = 1e9f;
        for (auto* surface : surfaces_)
            if (!IsStreet(*surface)) x = std::min({x, surface->StartPosition().x, surface->EndPosition().x});
        return x - 0.2f;
    }
    float InsideRight() const {
        float x = -1e9f;
        for (auto* surface : surfaces_)
            if (!IsStreet(*surface)) x = std::max({x, surface->StartPosition().x, surface->EndPosition().x});
        // A lift at the end of the floors keeps a shaft's width and a step of room beside it.
        if (auto lift = LiftX()) x = std::max(x, *lift + kShaftBeside);
        return x + 0.2f;
    }
    float TopFloor() const {
        float y = 0;
        for (auto* surface : surfaces_)
            y = std::max({y, surface->StartPosition().y, surface->EndPosition().y});
        return y;
    }
    float RoomHeight() const {
        const auto& heights = s_.data.FloorHeights;
        return heights.size() > 1 ? heights[1] - heights[0] : kRoomHeight;
    }
    float RoofHeight() const { return TopFloor() + RoomHeight(); }
    // The x of the lift shaft, when the shop has one.
    std::optional<float> LiftX() const {
        for (auto* surface : surfaces_)
            if (std::abs(surface->StartPosition().x - surface->EndPosition().x) < 0.01f)
                return surface->StartPosition().x;
        return std::nullopt;
    }

    // The camera frames the whole shop, walls and roof included, in the part of the portrait
    // screen between the HUD's top bar and its bottom buttons: as large as fits.
    struct Framing {
        engine::Vector3 centre;
        float width = 0, height = 0;
    };
    Framing ShopFraming() const {
        const float w = InsideRight() - InsideLeft() + 2 * kSideWall + 0.5f;
        const float bottom = -0.5f, top = RoofHeight() + 0.35f;
        const float h = top - bottom;
        const float band = static_cast<float>(engine::kDesignHeight) - kHudTopPixels - kHudBottomPixels;
        const float perUnit = std::min(static_cast<float>(engine::kDesignWidth) / w, band / h);
        Framing f;
        f.width = static_cast<float>(engine::kDesignWidth) / perUnit;
        f.height = static_cast<float>(engine::kDesignHeight) / perUnit;
        // The shop sits in the middle of the band.
        const float bandCentrePx = kHudBottomPixels + band / 2;
        const float shopCentre = (bottom + top) / 2;
        const float screenCentrePx = static_cast<float>(engine::kDesignHeight) / 2;
        f.centre = {(InsideLeft() + InsideRight()) / 2,
                    shopCentre + (screenCentrePx - bandCentrePx) / perUnit, 0};
        return f;
    }

    LevelSceneState& s_;
    engine::GameObject* managers_ = nullptr;
    engine::GameObject* reception_ = nullptr;
    St::PlayPen* playPen_ = nullptr;
    St::NewClientReception* desk_ = nullptr;
    St::NewReception* deskWiring_ = nullptr;
    ObjectContainerGroup* storage_ = nullptr;
    std::vector<Navigation::Surface*> surfaces_;
    std::vector<Ws::WorkstationGroup> groups_;
    std::vector<const Ws::WorkstationDataSet*> groupSets_;
    std::vector<Ws::WorkstationDataSet*> dataSets_;
};

}  // namespace

std::unique_ptr<LevelScene> LevelSceneBuilder::Build(const std::string& petShopKey, engine::Scene& scene) {
    auto state = std::make_unique<LevelSceneState>();
    state->petShopKey = petShopKey;
    state->scene = &scene;
    try {
        state->data = Content::PetShopContent::LoadScene(petShopKey);
        Builder(*state).Build();
    } catch (const LevelSceneError&) {
        if (state->rootLife.IsAlive()) engine::GameObject::Destroy(state->root);
        throw;
    } catch (const std::exception& e) {
        if (state->rootLife.IsAlive()) engine::GameObject::Destroy(state->root);
        throw LevelSceneError(std::string("[LevelScene] ") + petShopKey + ": " + e.what());
    }
    return std::unique_ptr<LevelScene>(new LevelScene(std::move(state)));
}

}  // namespace Voredude::Gameplay::Scene
