#pragma once
// A headless level for the worker tests: the engine, the event bus, a navigation service over
// a few flat points, a walker that arrives when told to, plain targets, a test workstation
// with a test task, and the real carrier and slots.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "core/navigation/ICanMove.h"
#include "core/navigation/INavigationService.h"
#include "core/navigation/Surface.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "level/carrying/Carrier.h"
#include "level/carrying/ContainerSlot.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/workers/Courier.h"
#include "level/workers/IInteractable.h"
#include "level/workers/WorkerController.h"
#include "level/workers/WorkerData.h"
#include "level/workers/WorkerInteractions.h"
#include "level/workers/WorkerManager.h"
#include "level/workstations/GameplayTask.h"
#include "level/workstations/IWorkstation.h"
#include "level/workstations/IWorkstationService.h"

namespace WorkerTests {

using namespace Voredude;
using namespace Voredude::Gameplay;
using namespace Voredude::Gameplay::Workers;

// Walks nowhere: it records destinations and arrives when the test says so.
class TestMovement : public engine::Behaviour, public ICanMove, public virtual Navigation::IGrounded {
public:
    engine::Signal<>& OnPathStarted() override { return _started; }
    engine::Signal<>& OnPathFinished() override { return _finished; }
    engine::Signal<Navigation::Surface*, Navigation::Surface*>& OnSurfaceChanged() override {
        return _surface;
    }
    engine::Signal<>& OnPauseMovement() override { return _pause; }
    // Still gives the newest destination after a stop or an arrival, since the list is not
    // cleared. Before the first destination it gives an empty position.
    Navigation::PositionInSurface CurrentDestination() const override {
        return destinations.empty() ? Navigation::PositionInSurface{} : destinations.back();
    }
    engine::Vector3 Velocity() const override { return {}; }
    Stat& Speed() override { return speed; }
    bool HasPath() const override { return hasPath; }
    bool IsPaused() const override { return paused; }
    Navigation::Path* GetPath() const override { return nullptr; }
    const Navigation::SurfaceKindList& ValidSurfaceTypes() const override { return kinds; }
    // Takes the target's position at the time of the call. A target that moves later is not
    // followed unless the caller sets a new destination.
    bool SetDestination(Navigation::IGrounded& target) override {
        return SetDestination(target.GetPositionInSurface());
    }
    // Accepts any destination, also while paused, and emits no started signal. Repeated
    // destinations are recorded again, so the list counts the calls.
    bool SetDestination(const Navigation::PositionInSurface& destination) override {
        destinations.push_back(destination);
        hasPath = true;
        return true;
    }
    // Counts calls made without a path too, and does not emit the finished signal, so a stop is
    // never taken for an arrival.
    void Stop() override {
        hasPath = false;
        ++stops;
    }
    bool PathHasSurface(const Navigation::Surface*) const override { return false; }
    bool TryGetTimeToReachDestination(float&) const override { return false; }
    bool TryGetTimeToReachConnection(const Navigation::Connection&, float&) const override { return false; }
    void PauseMovement(bool pause) override {
        // Set before the signal, so listeners already read the new value. The signal is sent on
        // each call, even if the value stays the same.
        paused = pause;
        _pause.Emit();
    }
    void NudgeToDirection(bool) override {}
    Navigation::Surface* GetSurface() override { return surface; }
    Navigation::PositionInSurface GetPositionInSurface() override {
        return {surface, GetGameObject().Position()};
    }

    // Arrives at the last destination.
    void Arrive() {
        // Cleared before the signal because listeners run inside Emit and may set the next
        // destination at once. Clearing it afterwards would wipe out that new path.
        hasPath = false;
        if (!destinations.empty()) GetGameObject().SetPosition(destinations.back().Position);
        _finished.Emit();
    }
    void EnterSurface(Navigation::Surface* next) {
        // The new surface is in place before listeners run, so GetSurface agrees with the second
        // argument of the signal.
        Navigation::Surface* previous = std::exchange(surface, next);
        _surface.Emit(previous, next);
    }

    std::vector<Navigation::PositionInSurface> destinations;
    bool hasPath = false;
    bool paused = false;
    int stops = 0;
    Navigation::Surface* surface = nullptr;
    // Starts at 1, so a bonus can be read off directly: 1.5 means half as fast again.
    Stat speed{1.f, Utilities::MinMax(0.f, 100.f)};
    Navigation::SurfaceKindList kinds;

private:
    engine::Signal<> _started, _finished, _pause;
    engine::Signal<Navigation::Surface*, Navigation::Surface*> _surface;
};

// Finds the nearest point on a line y = 0 of default surface (any x).
class TestNavigation : public Navigation::INavigationService {
public:
    bool TryGetNearestSurface(engine::Vector3 position, Navigation::Surface*& nearest, engine::Vector3& point,
                              float tolerance) const override {
        // The list of kinds may be empty here because the search below does not look at it.
        return TryGetNearestValidSurface(position, {}, nearest, point, tolerance);
    }
    bool TryGetNearestValidSurface(engine::Vector3 position, const Navigation::SurfaceKindList&,
                                   Navigation::Surface*& nearest, engine::Vector3& point,
                                   float tolerance) const override {
        // Height alone decides: with a tolerance of 0.5, y = 0.3 is found and y = 0.6 is not. On a
        // refusal the two output arguments stay untouched.
        if (std::abs(position.y) > tolerance) return false;
        nearest = floor;
        point = {position.x, 0, 0};
        return true;
    }
    bool TryGetNearestForegroundConnection(engine::Vector3, Navigation::Surface*&,
                                           engine::Vector3&) const override {
        return false;
    }
    // Null unless a test sets it, so a search may succeed with a valid point and a null surface.
    Navigation::Surface* floor = nullptr;
};

// A target a worker can be ordered to; it may move and stop accepting.
class TestTarget : public engine::Behaviour, public IInteractable, public IHasComponents {
public:
    engine::GameObject& Transform() override { return GetGameObject(); }
    bool IsInteractable() override { return interactable; }
    Navigation::Surface* GetSurface() override { return nullptr; }
    // Reads the object's position on each call, so moving the object is all it takes to move the
    // target.
    Navigation::PositionInSurface GetPositionInSurface() override {
        return {nullptr, GetGameObject().Position()};
    }
    engine::GameObject& ComponentsOwner() const override { return GetGameObject(); }
    // Can be switched off while orders to this target are queued, which turns them stale.
    bool interactable = true;
};

// A second class no interaction record names.
class OtherTarget : public TestTarget {};

class TestTask : public Workstations::GameplayTask {
public:
    bool CanPerform() const override { return true; }
    float Duration() const override { return duration; }
    float duration = 1.f;
};
// Differs from TestTask only in its type, which tells an exact type match from a match through the
// base class.
class SubTestTask : public TestTask {};

// A workstation on the base contract offering its tasks.
class TestStation : public TestTarget, public Workstations::IWorkstation {
public:
    Workstations::WorkstationDataSet* DataSet() const override { return nullptr; }
    int Level() const override { return 0; }
    bool IsActive() const override { return true; }
    void Setup(int) override {}
    void Dispose() override {}
    void SetActive(bool) override {}
    // Adds to the list without clearing it, so tasks already collected by the caller are kept.
    void GetAvailableTasks(std::vector<Workstations::GameplayTask*>& tasks) override {
        for (auto* task : offered) tasks.push_back(task);
    }
    void Begin() override {}
    void Stop() override {}
    void UpdateLevel(int) override {}
    // Not owned: the test has to keep the tasks alive for as long as the station offers them.
    std::vector<Workstations::GameplayTask*> offered;
};
// Gives a second station its own dynamic type, by which the service below can tell the two apart.
class OtherStation : public TestStation {};

class TestStations : public Workstations::IWorkstationService {
public:
    Workstations::IWorkstation* GetWorkstation(std::type_index type) override {
        // Compares the dynamic type exactly, so asking for TestStation never yields an
        // OtherStation, although that derives from it. The first match in the list wins, and no
        // match gives null.
        for (auto* station : stations)
            if (std::type_index(typeid(*station)) == type) return station;
        return nullptr;
    }
    void GetWorkstations(std::vector<Workstations::IWorkstation*>& all) override {
        all.insert(all.end(), stations.begin(), stations.end());
    }
    std::vector<Workstations::IWorkstation*> stations;
};

// The real worker data bundle of the game.
inline std::shared_ptr<WorkerData> LoadWorkerData(const std::string& name) {
    // Both kinds of failure are recorded as test failures here, so callers only need to check for
    // null.
    std::string error;
    auto bundle = engine::AssetBundle::LoadFromFile(
        std::filesystem::path(PETSHOP_SOURCE_DATA_DIR) / "Bundles" / "Android" / "workers", &error);
    if (!bundle) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    auto data = bundle->LoadAsset<WorkerData>(name);
    if (!data) ADD_FAILURE() << "no worker data " << name;
    return data;
}

inline void RegisterTestTypes() {
    // The initializer of the static runs once per process, so each world and each MakeData call
    // can ask for the registration without repeating it.
    static const bool done = [] {
        engine::TypeRegistry::Global().Register<TestTask>("TestTask");
        engine::TypeRegistry::Global().Register<SubTestTask>("SubTestTask");
        InteractableType::Register<TestTarget>("TestTarget");
        InteractableType::Register<TestStation>("TestStation");
        return true;
    }();
    (void)done;
}

class WorkerWorld {
public:
    WorkerWorld() {
        RegisterTestTypes();
        ServiceLocator::GameServices::RegisterService<IEventManager>(&events);
        ServiceLocator::GameServices::RegisterService<Navigation::INavigationService>(&navigation);
        events.AddEventListener<Events::ActionBlockedEvent>(&WorkerWorld::CountBlocked);
        // The counter is static and would otherwise still hold the events of the previous world.
        blocked = 0;
    }
    ~WorkerWorld() {
        // Disposed first, while the event bus and the services are still registered. The pointer
        // is null if the test never called Wire.
        if (manager) manager->Dispose();
        events.RemoveEventListener<Events::ActionBlockedEvent>(&WorkerWorld::CountBlocked);
        ServiceLocator::GameServices::DeregisterService<Navigation::INavigationService>();
        ServiceLocator::GameServices::DeregisterService<IEventManager>();
    }

    // Makes an object in the active scene and gives it a T. The position is set before the
    // component is added, so the component finds its object in place from the start. The pointer
    // is good until the object is destroyed.
    template <typename T>
    T* Make(const std::string& name, engine::Vector3 at = {}) {
        auto* object = engine::GameObject::Create(name, engine.Scenes().ActiveScene());
        object->SetPosition(at);
        return object->AddComponent<T>();
    }

    // A worker of class W with the given data on a walker, with a carrier for couriers.
    template <typename W>
    W* MakeWorker(std::shared_ptr<const WorkerData> data, engine::Vector3 at = {}) {
        auto* object = engine::GameObject::Create("Worker", engine.Scenes().ActiveScene());
        object->SetPosition(at);
        // Walker and carrier are added before the worker, so both are already on the object when
        // the worker arrives there. The data follows at once, ahead of the setup in Wire.
        object->AddComponent<TestMovement>();
        object->AddComponent<Carrier>();
        auto* worker = object->template AddComponent<W>();
        worker->SetData(std::move(data));
        return worker;
    }

    // Sets the workers up through a worker manager, the way the level wires them.
    void Wire(std::vector<Worker*> workers, std::vector<WorkerController*> controllers = {}) {
        // Meant to be called once per world: a second call would replace the pointer, and the
        // destructor would dispose only the newer manager.
        manager = Make<WorkerManager>("Workers");
        manager->Configure(std::move(workers), std::move(controllers));
        manager->Setup();
    }
    void Run(float seconds, float step = 0.05f) {
        // Adding 0.5 rounds to the nearest whole tick, so a quotient such as 7.9999 still gives 8
        // ticks. A time below half a step runs none. Only the manager is ticked; engine frames
        // have to be run separately.
        for (int i = 0, n = static_cast<int>(seconds / step + 0.5f); i < n; ++i) manager->Tick(step);
    }
    // Only for workers made by MakeWorker: the component is dereferenced without a check.
    static TestMovement& MovementOf(Worker& worker) { return *worker.GetComponent<TestMovement>(); }

    static void CountBlocked(Events::ActionBlockedEvent*) { ++blocked; }
    static inline int blocked = 0;

    // Members are destroyed in reverse order, so navigation and events go before the engine.
    // Whatever still needs them has to be done in the destructor's body.
    engine::Engine engine;
    KVEventManager events;
    TestNavigation navigation;
    WorkerManager* manager = nullptr;
};

// Data made in code, for the rules that do not depend on the shipped numbers.
inline std::shared_ptr<WorkerData> MakeData(std::vector<std::string> states,
                                            std::vector<std::type_index> tasks,
                                            std::vector<WorkerData::InteractionData> records,
                                            int maxOrders = 6) {
    // Arguments are evaluated before this line runs. A record built with InteractableType::Named
    // in the call therefore relies on a WorkerWorld constructed earlier for its registered names.
    RegisterTestTypes();
    auto data = std::make_shared<WorkerData>();
    WorkerAnimationData animation;
    // Fills both optional parts, so the same data serves state lists with PickingUp and with
    // Waving.
    animation.PickUp = PickUpData{};
    animation.WavingDuration = 1.5f;
    data->Initialize(std::move(states), std::move(tasks), animation, std::move(records), maxOrders);
    return data;
}

}  // namespace WorkerTests
