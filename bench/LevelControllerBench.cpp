// One frame of the level scene's controller with a running level and every manager present but
// no clients, against an empty frame of the engine.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "level/controller/GameplaySystem.h"
#include "level/pets/ServiceType.h"
#include "level/rules/levels/LevelCollection.h"
#include "level/rules/pets/PetBreed.h"

namespace {

using namespace Voredude::Gameplay;

// Managers that do nothing: the frame measures the controller's own work.
struct Idle : IAudioManager,
              IWorkstationManager,
              IPetManager,
              IServiceManager,
              IWorkerManager,
              IClientManager,
              IPlayerManager,
              IObjectiveManager,
              IGameplayUIManager,
              IGameplayCameraManager,
              IBoosterManager,
              IGameplayTutorialManager {
    // The On... getters below hand out references to these three signals, so they must be fields
    // that live as long as the object. Nothing here raises them, so no win, defeat or missed goal
    // comes from this object.
    engine::Signal<> won;
    engine::Signal<Goals::IDefeatCondition*> defeated;
    engine::Signal<Goals::Goal*> missed;
    // Shared by all the manager roles this object plays: a frame that ticks several of them raises
    // it several times.
    int ticks = 0;

    void SetMusicPaused(bool) override {}
    void Begin(const Levels::LevelState&) override {}
    void HandleWin() override {}
    void HandleDefeat() override {}
    void Setup(Save::WorkstationSaveData&, const std::string&) override {}
    // One body overrides the function of this signature in every base that declares it, so a
    // single line can serve several managers.
    void Begin() override {}
    void Stop() override {}
    void Dispose() override {}
    void GetWorkstations(std::vector<Workstations::IWorkstation*>&) override {}
    // The getters for stations, factories, providers and views answer null, so this object suits
    // only callers that accept null from them.
    Workstations::ICheckInStation* CheckIn() const override { return nullptr; }
    Workstations::ICheckOutStation* CheckOut() const override { return nullptr; }
    IObjectContainer* PickUpContainer() const override { return nullptr; }
    Workstations::IShopStation* Shop() const override { return nullptr; }
    void Setup(Pets::IServiceFactory*, Pets::IPetAppearanceFactory*) override {}
    void Tick(float) override { ++ticks; }
    void SetPatienceEnabled(bool) override {}
    void TeleportAllPetsToCheckOut() override {}
    Pets::IPetFactory* PetFactory() override { return nullptr; }
    Pets::IPetProvider* PetProvider() override { return nullptr; }
    void Begin(const std::vector<Workstations::IWorkstation*>&, const Levels::LevelState&) override {}
    Pets::IServiceFactory* ServiceFactory() override { return nullptr; }
    void Setup() override {}
    void SetPauseOrders(bool) override {}
    void MoveWorkersToDefaultPositions() override {}
    void GetWorkers(std::vector<Workers::Worker*>&) override {}
    void Setup(Pets::IPetFactory*, Workstations::ICheckOutStation*, Workstations::ICheckInStation*,
               IObjectContainer*, Workstations::IShopStation*) override {}
    void Begin(const Levels::LevelState&, bool) override {}
    // Stays false even though the level record below lists a client: the Begin overrides ignore
    // the level state and create nobody.
    bool HasClients() const override { return false; }
    void DestroyAllClients() override {}
    void SendAllClientsAwayAsync() override {}
    int ServedClients() const override { return 0; }
    Clients::IClientProvider* ClientProvider() override { return nullptr; }
    void SetInputService(Voredude::Input::IInputService*) override {}
    void Begin(const std::vector<Workers::Worker*>&, Playing::ICourierReleaseView*,
               Playing::ICourierCancelView*) override {}
    Playing::Player* GetPlayer() const override { return nullptr; }
    PlayerGameplayStats GetStats(int) const override { return {}; }
    void Setup(Goals::IPostDefeatOfferDisplayer*, Clients::IClientProvider*, Pets::IPetProvider*) override {}
    void Begin(const Levels::LevelState&, Playing::Player*) override {}
    engine::Signal<>& OnWon() override { return won; }
    engine::Signal<Goals::IDefeatCondition*>& OnDefeated() override { return defeated; }
    engine::Signal<Goals::Goal*>& OnGoalNotReached() override { return missed; }
    // With no co_await in the body, the task has nothing to wait for once it runs, so UI loading
    // adds no frames of its own. The intro and tutorial tasks work the same way.
    engine::Task<> LoadAndSetupUI(const Levels::LevelState&) override { co_return; }
    engine::Task<> PlayIntroAsync(const Levels::LevelState&) override { co_return; }
    Playing::ICourierReleaseView* ReleaseButton() override { return nullptr; }
    Playing::ICourierCancelView* CourierCancelButton() override { return nullptr; }
    Goals::IPostDefeatOfferDisplayer* PostDefeatOfferDisplayer() override { return nullptr; }
    void Begin(const Levels::LevelState&, int) override {}
    void ShowOverlay() override {}
    void HideOverlay() override {}
    // A fixed answer that ShowOverlay and HideOverlay do not change. Together with the two false
    // transition answers below, it describes an overlay already fully shown.
    bool IsOverlayShowing() const override { return true; }
    bool IsTransitioning() const override { return false; }
    bool InTransition() const override { return false; }
    void Begin(const std::vector<Voredude::Boosters::PreGameBooster*>&) override {}
    engine::Task<> BeginAsync(Voredude::Tutorials::GameplayTutorialData*) override { co_return; }
};

// The baseline: subtracting its time from that of the other benchmark leaves roughly what the
// level controller adds to a frame.
void BM_EmptyEngineFrame(benchmark::State& state) {
    engine::Engine engine;
    // One frame runs before the loop, so work done only in an engine's first frame is not timed.
    engine.RunFrame();
    for (auto _ : state) engine.RunFrame();
}
BENCHMARK(BM_EmptyEngineFrame)->Unit(benchmark::kMicrosecond);

// Builds the controller, starts a level through the bus, waits until it runs, and only then times
// frames. The set-up and tear-down lie outside the timed loop.
void BM_GameplaySystemFrameWithoutClients(benchmark::State& state) {
    engine::Engine engine;
    Voredude::KVEventManager bus;
    // The locator gets the address of a local variable, so the service has to be deregistered
    // before this function returns.
    ServiceLocator::GameServices::RegisterService<Voredude::IEventManager>(&bus);
    Idle managers;
    // One object fills all twelve slots; each pointer converts to the interface its slot expects.
    LevelManagers m{&managers, &managers, &managers, &managers, &managers, &managers,
                    &managers, &managers, &managers, &managers, &managers, &managers};
    // The stations' set-up needs the save; their part of a frame is nothing here anyway.
    m.WorkstationManager = nullptr;
    auto* system = engine::GameObject::Create("GameplaySystem", engine.Scenes().ActiveScene())
                       ->AddComponent<GameplaySystem>();
    // Set before the first frame, so the system never runs one without its managers.
    system->SetManagers(m);
    engine.RunFrame();

    auto breed = std::make_shared<Pets::PetBreed>();
    auto service = std::make_shared<Voredude::Gameplay::ServiceType>();
    Levels::LevelContent content;
    // Both lookups ignore the key and return the same object, so "dog" needs no real breed data.
    // They capture the shared pointers by reference and hand out raw pointers, so breed and
    // service must outlive every use of the content.
    content.FindBreed = [&](const std::string&) { return breed.get(); };
    content.FindService = [&](const std::string&) { return service.get(); };
    // A small but complete record: one client at second 0, loops 60 apart, a goal of 10 coins and
    // an end by time at 60. The idle objective manager evaluates none of it.
    auto level = std::make_shared<Levels::LevelState>(
        0,
        Levels::LevelRecordReader::ReadRecord(
            R"({"ClientSpawning": {"TimeBetweenLoops": 60, "ClientDataList": [{"SpawnTime": 0, "PetBreed": "dog", "PetServices": []}]},
                "Goal": {"Type": "EarnCoins", "Amount": 10}, "DefeatConditions": [],
                "LevelEnd": {"Type": "Time", "Amount": 60}})"),
        content);
    // The level starts by an event on the bus, not by a direct call on the system, so the system
    // must exist before this line.
    bus.DispatchEvent(Voredude::Gameplay::Events::LevelBeginEvent("pet_shop_001", level, 0, nullptr, {}));
    // Steps the engine until the phase is Running, with a limit of 60, so the starting phases stay
    // out of the measurement.
    engine.RunUntil([system] { return system->Phase() == GameplaySystem::LevelPhase::Running; }, 60);
    for (auto _ : state) engine.RunFrame();
    // Uses the counter after the loop, so the compiler cannot discard the increments as unused.
    benchmark::DoNotOptimize(managers.ticks);
    // The system was given pointers to the local managers, so it is destroyed, and one more frame
    // run, while they and the bus still exist.
    engine::GameObject::Destroy(&system->GetGameObject());
    engine.RunFrame();
    // Comes after that last frame, so the event manager can still be found while the system goes
    // away.
    ServiceLocator::GameServices::DeregisterService<Voredude::IEventManager>();
}
// Reported in microseconds like the empty frame, so the two results can be compared directly.
BENCHMARK(BM_GameplaySystemFrameWithoutClients)->Unit(benchmark::kMicrosecond);

}  // namespace
