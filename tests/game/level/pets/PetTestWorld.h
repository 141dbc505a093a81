/*
 * Gives pet tests a live PetManager in a running engine, with fakes wherever a pet would otherwise
 * need a whole level. PetTestWorld wires up process-wide state in its constructor (assets folder,
 * bundle provider, event service, breed cache) and undoes it in its destructor, so two worlds must
 * not overlap. It registers the service and walker fakes with PetTemplate under their component
 * names, which has to happen before a pet is created. Tests then steer a pet through the fakes'
 * public fields and signals, and move time on with Run.
 */
#pragma once
// A headless level for the pet tests: the engine, the event bus, the pet bundles of the test
// fixtures behind the real bundle loader, the pet manager, and plain holders and services.
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "content/BundleResources.h"
#include "content/BundleResourcesProvider.h"
#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "core/navigation/ICanMove.h"
#include "core/navigation/SurfaceKinds.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "level/carrying/IObjectCarrier.h"
#include "level/carrying/IObjectContainer.h"
#include "level/pets/Pet.h"
#include "level/pets/PetBreedProvider.h"
#include "level/pets/StandIns.h"
#include "level/rules/pets/PetBreed.h"
#include "level/rules/pets/PetManager.h"
#include "level/rules/pets/PetPatience.h"
#include "level/rules/pets/services/IServiceable.h"

namespace PetTests {

using namespace Voredude::Gameplay;
using namespace Voredude::Gameplay::Pets;

// A service queue that pays nothing: enough for the pet's own reactions.
class TestPetServices : public engine::Behaviour, public IServiceable {
public:
    const ServiceType* CurrentService() const override { return _current; }
    int TotalServicesCost() const override { return 0; }
    int HeartBonusCoins() const override { return 0; }
    int TotalNonWishServices() const override { return 0; }
    int Hearts() const override { return 0; }
    bool NeedsAnyServices() const override { return _current != nullptr; }
    bool NeedsService(const ServiceType* service) const override { return service == _current; }
    void HandleServiced(const ServiceType* service, int) override {
        // With an empty queue _current is null, so a null service would compare equal to it. The
        // explicit null test stops such a call from running MoveNext and announcing the end of all
        // services again.
        if (service == nullptr || service != _current) return;
        MoveNext();
        // Emitted after the queue has moved on, so a handler already sees the next service as
        // current. With A and B queued, servicing A emits the change to B first and the finish of
        // A second; after the last service, "all finished" comes before that service's own finish.
        _onServiceFinished.Emit(service, false);
    }
    engine::Signal<const ServiceType*, bool>& OnServiceFinished() override { return _onServiceFinished; }
    engine::Signal<const ServiceType*>& OnCurrentServiceChanged() override {
        return _onCurrentServiceChanged;
    }
    engine::Signal<>& OnAllServicesFinished() override { return _onAllServicesFinished; }
    // Replaces whatever was still queued and makes the first service current at once, so a
    // listener must subscribe beforehand to hear of it. An empty list emits "all finished" right
    // here.
    void Setup(const std::vector<const ServiceType*>& services, PetPatience&) override {
        _queue.assign(services.begin(), services.end());
        MoveNext();
    }
    // Moves on without OnServiceFinished, which is how a listener tells a skip from a service
    // done. The count rises even when nothing is left to skip.
    void SkipService() override {
        ++skips;
        MoveNext();
    }
    int skips = 0;

private:
    // _current is set before either signal goes out, so handlers read the new state. Each call on
    // an empty queue emits "all finished" again.
    void MoveNext() {
        if (_queue.empty()) {
            _current = nullptr;
            _onAllServicesFinished.Emit();
            return;
        }
        _current = _queue.front();
        _queue.pop_front();
        _onCurrentServiceChanged.Emit(_current);
    }
    std::deque<const ServiceType*> _queue;
    const ServiceType* _current = nullptr;
    engine::Signal<const ServiceType*, bool> _onServiceFinished;
    engine::Signal<const ServiceType*> _onCurrentServiceChanged;
    engine::Signal<> _onAllServicesFinished;
};

// A slot that holds one object.
class TestContainer : public engine::Behaviour, public IObjectContainer {
public:
    ICarriableObject* Object() override { return _object; }
    engine::GameObject* AttachPosition() override { return &GetGameObject(); }
    // The object must not be null. Whether the slot is free is for the caller to ask through
    // CanStore; Store itself replaces what is held.
    void Store(ICarriableObject* object) override {
        _object = object;
        object->SetContainer(this);
    }
    // Gives out only the object that is held and answers null for another one, leaving the slot as
    // it was. The object's own link to its container is not touched here.
    ICarriableObject* Remove(ICarriableObject* object) override {
        if (_object != object) return nullptr;
        _object = nullptr;
        return object;
    }
    ICarriableObject* Get(IHasObject*, std::string& blockType) override {
        blockType.clear();
        return Remove(_object);
    }
    // A full slot is refused with an empty block type, so callers get no reason along with the
    // refusal.
    bool CanStore(ICarriableObject*, std::string& blockType) override {
        blockType.clear();
        return _object == nullptr;
    }

private:
    ICarriableObject* _object = nullptr;
};

// A pair of hands.
class TestCarrier : public engine::Behaviour, public IObjectCarrier {
public:
    ICarriableObject* Object() override { return _object; }
    engine::GameObject* AttachPosition() override { return &GetGameObject(); }
    void Store(ICarriableObject* object) override {
        _object = object;
        object->SetContainer(this);
    }
    ICarriableObject* Remove(ICarriableObject* object) override {
        _object = nullptr;
        return object;
    }
    ObjectChangedHandler& OnCarriedObjectChanged() override { return _changed; }
    engine::GameObject& transform() override { return GetGameObject(); }
    bool IsCarryingObject() override { return _object != nullptr; }
    // The hands are emptied before the object is told, so code that SetContainer calls back into
    // finds nothing carried. Releasing empty hands does nothing.
    void Release() override {
        ICarriableObject* object = _object;
        _object = nullptr;
        if (object != nullptr) object->SetContainer(nullptr);
    }

private:
    ICarriableObject* _object = nullptr;
    ObjectChangedHandler _changed;
};

// A walker that only remembers where it was sent.
class TestMover : public engine::Behaviour, public Voredude::ICanMove {
public:
    using PositionInSurface = Voredude::Navigation::PositionInSurface;
    // Shares one signal with OnPauseMovement. This class never emits it, so a listener of either
    // hears nothing when a path starts.
    engine::Signal<>& OnPathStarted() override { return _signal; }
    engine::Signal<>& OnPathFinished() override { return _finished; }
    engine::Signal<Voredude::Navigation::Surface*, Voredude::Navigation::Surface*>& OnSurfaceChanged()
        override {
        return _surfaceChanged;
    }
    engine::Signal<>& OnPauseMovement() override { return _signal; }
    PositionInSurface CurrentDestination() const override { return destination; }
    engine::Vector3 Velocity() const override { return {}; }
    Voredude::Stat& Speed() override { return _speed; }
    bool HasPath() const override { return hasPath; }
    bool IsPaused() const override { return false; }
    Voredude::Navigation::Path* GetPath() const override { return nullptr; }
    const Voredude::Navigation::SurfaceKindList& ValidSurfaceTypes() const override { return _kinds; }
    bool SetDestination(Voredude::Navigation::IGrounded&) override { return false; }
    // A refusal leaves the former destination, path and count as they were, so a test can set
    // refuse and still see where the walker was last sent.
    bool SetDestination(const PositionInSurface& position) override {
        if (refuse) return false;
        destination = position;
        hasPath = true;
        ++paths;
        return true;
    }
    // Drops the path silently and keeps the destination. Only Arrive emits OnPathFinished.
    void Stop() override { hasPath = false; }
    bool PathHasSurface(const Voredude::Navigation::Surface*) const override { return false; }
    bool TryGetTimeToReachDestination(float&) const override { return false; }
    bool TryGetTimeToReachConnection(const Voredude::Navigation::Connection&, float&) const override {
        return false;
    }
    void PauseMovement(bool) override {}
    void NudgeToDirection(bool) override {}

    // Reaches the destination: the path ends.
    void Arrive() {
        // Cleared before the signal: a handler may send the walker on at once, and clearing
        // afterwards would wipe out that new path.
        hasPath = false;
        _finished.Emit();
    }

    PositionInSurface destination;
    bool hasPath = false;
    bool refuse = false;
    // Counts accepted destinations, so being sent to the same place twice still shows.
    int paths = 0;

private:
    engine::Signal<> _signal;
    engine::Signal<> _finished;
    engine::Signal<Voredude::Navigation::Surface*, Voredude::Navigation::Surface*> _surfaceChanged;
    Voredude::Stat _speed{1, {0, 10}};
    Voredude::Navigation::SurfaceKindList _kinds;
};

class TestOwner : public engine::Behaviour, public StandIns::IPetOwner {};

// Offers no pick-up container, only a clean-up one that the test supplies and keeps alive; it is
// null until then.
class PlayPen : public Workstations::IPetPickUp {
public:
    IObjectContainer* PickUpContainer() override { return nullptr; }
    IObjectContainer* CleanUpContainer() override { return container; }
    IObjectContainer* container = nullptr;
};

class PetTestWorld {
public:
    // The bundles of the pet fixtures, or those under another streaming-assets folder.
    explicit PetTestWorld(
        std::filesystem::path streamingAssets = std::filesystem::path(PETSHOP_FIXTURES_DIR) / "pets") {
        // Set before the provider's Init, so that anything looked up under the streaming assets
        // during Init comes from the chosen folder.
        engine::Folders::SetStreamingAssetsPath(streamingAssets);
        auto provider = std::make_unique<ZizivodiVuruv::AssetBundleSimplified::BundleResourcesProvider>();
        provider->Init();
        ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(std::move(provider));
        // The bus is registered by address, so a world must stay where it was built. The
        // destructor deregisters it before the member is destroyed.
        ServiceLocator::GameServices::RegisterService<Voredude::IEventManager>(&events);
        PetTemplate::RegisterComponent("TestPetServices",
                                       [](engine::GameObject& o) { o.AddComponent<TestPetServices>(); });
        PetTemplate::RegisterComponent("TestMover",
                                       [](engine::GameObject& o) { o.AddComponent<TestMover>(); });
        // Breeds are cleared at both ends of a world's life, so none looked up under one assets
        // folder is handed to a test that uses another.
        PetBreedProvider::Clear();
        managerObject = engine::GameObject::Create("PetManager", engine.Scenes().ActiveScene());
        manager = managerObject->AddComponent<PetManager>();
        manager->Setup(nullptr, nullptr);
    }
    ~PetTestWorld() {
        ServiceLocator::GameServices::DeregisterService<Voredude::IEventManager>();
        PetBreedProvider::Clear();
        ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(nullptr);
        engine::Folders::SetStreamingAssetsPath({});
    }

    Pet* Create(const std::string& breed, std::vector<const ServiceType*> services = {}) {
        return manager
            ->CreatePet({}, PetBreedProvider::GetBreed(breed), Services::ServiceCollection(services))
            .Pet;
    }
    // The pet must carry TestPetServices, since the component is dereferenced without a check.
    static TestPetServices& ServicesOf(Pet& pet) { return *pet.GetComponent<TestPetServices>(); }

    template <typename T>
    T* Make(const std::string& name) {
        return engine::GameObject::Create(name, engine.Scenes().ActiveScene())->AddComponent<T>();
    }

    // Ticks the pet in steps of 0.1 s.
    void Run(Pet& pet, float seconds) {
        // The step count is rounded to the nearest whole number once, so float error cannot lose a
        // step: 0.25 s gives 2.5 + 0.5 = 3 steps, 0.04 s gives none. The manager is ticked rather
        // than the single pet, so other pets it manages may advance too.
        for (int i = 0, n = static_cast<int>(seconds * 10 + 0.5f); i < n; ++i) manager->Tick(0.1f);
        (void)pet;
    }

    // Declared first, so it is constructed before the other members and destroyed after them. The
    // constructor body relies on it for the active scene.
    engine::Engine engine;
    Voredude::KVEventManager events;
    engine::GameObject* managerObject = nullptr;
    PetManager* manager = nullptr;
};

}  // namespace PetTests
