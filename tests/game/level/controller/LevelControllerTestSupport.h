/*
 * Plays a real GameplaySystem frame by frame against fake managers and keeps an ordered trace that
 * tests compare as text. LevelHarness wires it together: its constructor runs the first frame,
 * Begin sends the begin event over the bus, and the two RunUntil helpers step the engine until the
 * controller's phase changes. The fakes and the EventRecorder write into one shared Journal, so
 * the order across managers and events can be read from a single list. Tests steer a run through
 * the fakes' public fields and signals, and the switches have to be set before the step that reads
 * them.
 */
#pragma once
// Recording stand-ins of the level scene's managers for driving a GameplaySystem headless. Each
// call is written to one journal with the game time and the frame it happened at.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/level/rules/LevelTestContent.h"
#include "level/controller/ControllerEvents.h"
#include "level/controller/GameplaySystem.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/levels/LevelCollection.h"

namespace level_test {

// One call or event: its text, with arguments written into it, plus the time and frame for
// measuring waits. Two entries can share a frame, and their order is then given by their place in
// the list.
struct Entry {
    std::string what;
    double time;
    unsigned long long frame;
};

struct Journal {
    std::vector<Entry> entries;
    void Add(std::string what) {
        entries.push_back({std::move(what), engine::Time::GameTime(), engine::Time::FrameCount()});
    }
    // Position of the first entry, or -1.
    int Index(const std::string& what) const {
        // Finds the first match, so a test that looks at a later level or a later phase has to
        // clear the journal first or it will get the older entry.
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].what == what) return static_cast<int>(i);
        }
        return -1;
    }
    // A missing entry gives -1, which turns into a huge index, and at() throws std::out_of_range
    // instead of reading past the end. The reference is good until the next Add or Clear, so copy
    // what is needed before running more frames.
    const Entry& At(const std::string& what) const { return entries.at(static_cast<size_t>(Index(what))); }
    int Count(const std::string& what) const {
        int n = 0;
        // The comparison counts as 1 or 0. Whole texts are compared, so "UI.Begin" doesn't count
        // "UI.Begin 4".
        for (const auto& e : entries) n += e.what == what;
        return n;
    }
    // The entries from the first `from` on, without per-frame ticks.
    std::vector<std::string> From(const std::string& from) const {
        std::vector<std::string> out;
        // A missing start entry counts as position 0, so the result is the whole journal and not
        // an empty list; a comparison with an expected list then fails and prints what did happen.
        for (int i = std::max(Index(from), 0); i < static_cast<int>(entries.size()); ++i) {
            // Searching backwards from position 0 can match nowhere but at the start, which makes
            // this a prefix test.
            if (entries[i].what.rfind("Tick.", 0) != 0) out.push_back(entries[i].what);
        }
        return out;
    }
    void Clear() { entries.clear(); }
};

using namespace Voredude::Gameplay;

// Pausing is written with its value, so a stop and a restart of the music can be counted
// separately.
struct FakeAudio : IAudioManager {
    Journal& j;
    explicit FakeAudio(Journal& journal) : j(journal) {}
    void SetMusicPaused(bool paused) override {
        j.Add(std::string("Audio.MusicPaused=") + (paused ? "1" : "0"));
    }
    void Begin(const Levels::LevelState&) override { j.Add("Audio.Begin"); }
    void HandleWin() override { j.Add("Audio.HandleWin"); }
    void HandleDefeat() override { j.Add("Audio.HandleDefeat"); }
    void Stop() override { j.Add("Audio.Stop"); }
};

// Offers no stations: the lookups return null and the list passed to GetWorkstations stays as it
// came. The controller has to begin and end a level with that. The key is part of the set-up
// entry, so a test can see which shop's levels were asked for.
struct FakeWorkstations : IWorkstationManager {
    Journal& j;
    explicit FakeWorkstations(Journal& journal) : j(journal) {}
    void Setup(Save::WorkstationSaveData&, const std::string& key) override {
        j.Add("Workstations.Setup " + key);
    }
    void Begin() override { j.Add("Workstations.Begin"); }
    void Stop() override { j.Add("Workstations.Stop"); }
    void Dispose() override { j.Add("Workstations.Dispose"); }
    void GetWorkstations(std::vector<Workstations::IWorkstation*>&) override {}
    Workstations::ICheckInStation* CheckIn() const override { return nullptr; }
    Workstations::ICheckOutStation* CheckOut() const override { return nullptr; }
    IObjectContainer* PickUpContainer() const override { return nullptr; }
    Workstations::IShopStation* Shop() const override { return nullptr; }
};

// Adds no workers to the list it is given and finishes each step at once, so the time seen in the
// journal between two worker entries comes from the controller.
struct FakeWorkers : IWorkerManager {
    Journal& j;
    int ticks = 0;
    explicit FakeWorkers(Journal& journal) : j(journal) {}
    void Setup() override { j.Add("Workers.Setup"); }
    void Tick(float) override {
        ++ticks;
        j.Add("Tick.Workers");
    }
    void Stop() override { j.Add("Workers.Stop"); }
    void SetPauseOrders(bool paused) override {
        j.Add(std::string("Workers.PauseOrders=") + (paused ? "1" : "0"));
    }
    void HandleWin() override { j.Add("Workers.HandleWin"); }
    void HandleDefeat() override { j.Add("Workers.HandleDefeat"); }
    void MoveWorkersToDefaultPositions() override { j.Add("Workers.MoveToDefault"); }
    void GetWorkers(std::vector<Workers::Worker*>&) override {}
    void Dispose() override { j.Add("Workers.Dispose"); }
};

// Has no factory or provider to offer, so the managers that are set up with them receive null.
// Patience is written with its value because the begin is expected to switch it on before the
// clients start.
struct FakePets : IPetManager {
    Journal& j;
    int ticks = 0;
    explicit FakePets(Journal& journal) : j(journal) {}
    void Setup(Pets::IServiceFactory*, Pets::IPetAppearanceFactory*) override { j.Add("Pets.Setup"); }
    void Tick(float) override {
        ++ticks;
        j.Add("Tick.Pets");
    }
    void SetPatienceEnabled(bool enabled) override {
        j.Add(std::string("Pets.Patience=") + (enabled ? "1" : "0"));
    }
    void TeleportAllPetsToCheckOut() override { j.Add("Pets.Teleport"); }
    void Dispose() override { j.Add("Pets.Dispose"); }
    Pets::IPetFactory* PetFactory() override { return nullptr; }
    Pets::IPetProvider* PetProvider() override { return nullptr; }
};

struct FakeServices : IServiceManager {
    Journal& j;
    bool throwOnBegin = false;
    explicit FakeServices(Journal& journal) : j(journal) {}
    void Begin(const std::vector<Workstations::IWorkstation*>&, const Levels::LevelState&) override {
        j.Add("Services.Begin");
        // Thrown after the entry is written, so the journal shows how far the begin got. The text
        // reappears in the log and in the outcome's reason, and tests compare it word for word.
        if (throwOnBegin) throw std::runtime_error("no station offers the level's services");
    }
    void Stop() override { j.Add("Services.Stop"); }
    Pets::IServiceFactory* ServiceFactory() override { return nullptr; }
};

// Reports clients when a test says so and remembers which definition it was begun with. begunWith
// is a borrowed address meant for comparing; the level is kept alive elsewhere.
struct FakeClients : IClientManager {
    Journal& j;
    bool hasClients = false;
    int served = 3;
    int ticks = 0;
    const Levels::LevelState* begunWith = nullptr;
    explicit FakeClients(Journal& journal) : j(journal) {}
    void Setup(Pets::IPetFactory*, Workstations::ICheckOutStation*, Workstations::ICheckInStation*,
               IObjectContainer*, Workstations::IShopStation*) override {
        j.Add("Clients.Setup");
    }
    void Begin(const Levels::LevelState& level, bool patience) override {
        begunWith = &level;
        j.Add(std::string("Clients.Begin patience=") + (patience ? "1" : "0"));
    }
    void Tick(float) override {
        ++ticks;
        j.Add("Tick.Clients");
    }
    void Stop() override { j.Add("Clients.Stop"); }
    void Dispose() override { j.Add("Clients.Dispose"); }
    bool HasClients() const override { return hasClients; }
    void DestroyAllClients() override {
        // Without this reset the fake would go on reporting clients after they were cleared.
        hasClients = false;
        j.Add("Clients.DestroyAll");
    }
    void SendAllClientsAwayAsync() override { j.Add("Clients.SendAway"); }
    int ServedClients() const override { return served; }
    Clients::IClientProvider* ClientProvider() override { return nullptr; }
};

// Supplies fixed figures for the end of a level. The last four, 100 + 20 + 10 + 5, are the 135
// coins expected in LevelWonEvent.
struct FakePlayer : IPlayerManager {
    Journal& j;
    PlayerGameplayStats stats{2, 1, 0, 4, 100, 20, 10, 5};
    explicit FakePlayer(Journal& journal) : j(journal) {}
    void SetInputService(Voredude::Input::IInputService*) override { j.Add("Player.SetInput"); }
    void Begin(const std::vector<Workers::Worker*>&, Playing::ICourierReleaseView*,
               Playing::ICourierCancelView*) override {
        j.Add("Player.Begin");
    }
    void Stop() override { j.Add("Player.Stop"); }
    Playing::Player* GetPlayer() const override { return nullptr; }
    PlayerGameplayStats GetStats(int servedClients) const override {
        // Works on a copy, so the served count passed in doesn't stick to the stored figures.
        auto s = stats;
        s.ServedClients = servedClients;
        return s;
    }
};

// Owns the three outcome signals. The controller listens to them, and a test ends a level by
// emitting one; nothing here emits them by itself. The defeat and miss signals carry a pointer
// that the tests leave null.
struct FakeObjectives : IObjectiveManager {
    Journal& j;
    engine::Signal<> won;
    engine::Signal<Goals::IDefeatCondition*> defeated;
    engine::Signal<Goals::Goal*> goalNotReached;
    explicit FakeObjectives(Journal& journal) : j(journal) {}
    void Setup(Goals::IPostDefeatOfferDisplayer*, Clients::IClientProvider*, Pets::IPetProvider*) override {
        j.Add("Objectives.Setup");
    }
    void Begin(const Levels::LevelState&, Playing::Player*) override { j.Add("Objectives.Begin"); }
    void Stop() override { j.Add("Objectives.Stop"); }
    void Dispose() override { j.Add("Objectives.Dispose"); }
    engine::Signal<>& OnWon() override { return won; }
    engine::Signal<Goals::IDefeatCondition*>& OnDefeated() override { return defeated; }
    engine::Signal<Goals::Goal*>& OnGoalNotReached() override { return goalNotReached; }
};

// The overlay fades over a few frames, advanced by the per-frame tick as the real one is by
// its tweens; the intro lasts a few frames too.
struct FakeUI : IGameplayUIManager {
    Journal& j;
    static constexpr int kFadeFrames = 4;
    int introFrames = 5;
    bool shown = false;
    int fading = 0;
    int ticks = 0;
    bool throwOnBegin = false;
    explicit FakeUI(Journal& journal) : j(journal) {}
    engine::Task<> LoadAndSetupUI(const Levels::LevelState&) override {
        // Finishes without waiting for a frame, so the intro can follow in the same frame.
        j.Add("UI.LoadAndSetupUI");
        co_return;
    }
    engine::Task<> PlayIntroAsync(const Levels::LevelState&) override {
        j.Add("UI.PlayIntro");
        // Spreads the intro over introFrames frames, which leaves a stretch of the begin where
        // tests can send events that must be ignored.
        for (int i = 0; i < introFrames; ++i) co_await engine::NextFrame();
        j.Add("UI.IntroDone");
    }
    Playing::ICourierReleaseView* ReleaseButton() override { return nullptr; }
    Playing::ICourierCancelView* CourierCancelButton() override { return nullptr; }
    Goals::IPostDefeatOfferDisplayer* PostDefeatOfferDisplayer() override { return nullptr; }
    void Begin(const Levels::LevelState&, int levelIndex) override {
        j.Add("UI.Begin " + std::to_string(levelIndex));
        // By this point the audio has begun, so this switch tests a failure near the end of the
        // begin, while the one in FakeServices tests an earlier one.
        if (throwOnBegin) throw std::runtime_error("the HUD could not open");
    }
    void Tick(float) override {
        ++ticks;
        j.Add("Tick.UI");
        // With fading at 4, four ticks bring it to 0 and the fourth writes the entry, once per
        // fade. The first condition keeps the counter from going below zero. The fade moves in
        // Tick alone, so a controller that stopped ticking the UI would wait for the overlay
        // forever.
        if (fading > 0 && --fading == 0) j.Add(shown ? "UI.OverlayShown" : "UI.OverlayHidden");
    }
    void Stop() override { j.Add("UI.Stop"); }
    void ShowOverlay() override {
        j.Add("UI.ShowOverlay");
        // Set at the start of the fade, so it tells the direction and not the state.
        // IsOverlayShowing also needs fading to be 0, which holds four ticks later.
        shown = true;
        fading = kFadeFrames;
    }
    void HideOverlay() override {
        j.Add("UI.HideOverlay");
        shown = false;
        fading = kFadeFrames;
    }
    bool IsOverlayShowing() const override { return shown && fading == 0; }
    bool IsTransitioning() const override { return fading > 0; }
};

// Counts its transition in polls, not in frames or ticks. After Begin the counter is 3, so
// InTransition answers true three times and then false until the next Begin.
struct FakeCamera : IGameplayCameraManager {
    Journal& j;
    int transitionFrames = 0;
    explicit FakeCamera(Journal& journal) : j(journal) {}
    void Begin() override {
        j.Add("Camera.Begin");
        transitionFrames = 3;
    }
    // Asking changes the answer: the counter goes down on each call, past zero as well. A second
    // poll in the same frame would shorten the move, so the frame distances that tests check rely
    // on one poll a frame. The cast is needed because the interface declares the method const.
    bool InTransition() const override { return const_cast<FakeCamera*>(this)->transitionFrames-- > 0; }
};

// Records how many boosters were passed, not which; the harness sends none.
struct FakeBoosters : IBoosterManager {
    Journal& j;
    explicit FakeBoosters(Journal& journal) : j(journal) {}
    void Setup() override { j.Add("Boosters.Setup"); }
    void Begin(const std::vector<Voredude::Boosters::PreGameBooster*>& boosters) override {
        j.Add("Boosters.Begin " + std::to_string(boosters.size()));
    }
    void Dispose() override { j.Add("Boosters.Dispose"); }
};

// Its begin completes at once, so the tutorial never holds up the steps that follow.
// Tutorial.HandleWin matters to the timing tests, which take it as the start of the clean-up wait.
struct FakeTutorial : IGameplayTutorialManager {
    Journal& j;
    explicit FakeTutorial(Journal& journal) : j(journal) {}
    engine::Task<> BeginAsync(Voredude::Tutorials::GameplayTutorialData*) override {
        j.Add("Tutorial.Begin");
        co_return;
    }
    void Stop() override { j.Add("Tutorial.Stop"); }
    void HandleWin() override { j.Add("Tutorial.HandleWin"); }
    void HandleDefeat() override { j.Add("Tutorial.HandleDefeat"); }
};

// Hears the level's events on the bus and writes them to the journal.
struct EventRecorder {
    Journal& j;
    Voredude::IEventManager& events;
    std::vector<std::shared_ptr<Levels::LevelState>> endLevels;
    std::vector<bool> giveUpFlags;
    std::vector<int> earnedCoins;
    bool overlayShownAtEnd = true;
    FakeUI* ui = nullptr;

    // Registers this object's address on the bus, so the recorder must stay where it is. The
    // destructor removes the same four pairs, which needs the bus to be alive: in LevelHarness the
    // bus is declared earlier and is therefore destroyed later.
    EventRecorder(Journal& journal, Voredude::IEventManager& bus) : j(journal), events(bus) {
        using namespace Voredude::Gameplay::Events;
        events.AddEventListener<LevelWonEvent>(this, &EventRecorder::Won);
        events.AddEventListener<LevelDefeatEvent>(this, &EventRecorder::Defeat);
        events.AddEventListener<GoalNotReachedEvent>(this, &EventRecorder::NotReached);
        events.AddEventListener<LevelEndTransitionFinishedEvent>(this, &EventRecorder::Finished);
    }
    ~EventRecorder() {
        using namespace Voredude::Gameplay::Events;
        events.RemoveEventListener<LevelWonEvent>(this, &EventRecorder::Won);
        events.RemoveEventListener<LevelDefeatEvent>(this, &EventRecorder::Defeat);
        events.RemoveEventListener<GoalNotReachedEvent>(this, &EventRecorder::NotReached);
        events.RemoveEventListener<LevelEndTransitionFinishedEvent>(this, &EventRecorder::Finished);
    }
    void Note() {
        // Once an end event arrives without a full overlay the flag stays false, however good the
        // later ones are. With no UI set it is left at true.
        if (ui) overlayShownAtEnd = overlayShownAtEnd && ui->IsOverlayShowing();
    }
    void Won(Events::LevelWonEvent* e) {
        j.Add("LevelWonEvent");
        // Holding the shared pointer keeps a played definition alive, so a later one can't reuse
        // its address and pass for the same. endLevels grows with each end, but earnedCoins grows
        // with wins alone and giveUpFlags with losses alone, so their positions don't match across
        // a mixed run.
        endLevels.push_back(e->LevelState());
        earnedCoins.push_back(e->EarnedCoins());
        Note();
    }
    void Defeat(Events::LevelDefeatEvent* e) {
        j.Add("LevelDefeatEvent");
        endLevels.push_back(e->LevelState());
        giveUpFlags.push_back(e->LoseByGiveUp());
        Note();
    }
    void NotReached(Events::GoalNotReachedEvent* e) {
        j.Add("GoalNotReachedEvent");
        endLevels.push_back(e->LevelState());
        giveUpFlags.push_back(e->LoseByGiveUp());
        Note();
    }
    void Finished(Events::LevelEndTransitionFinishedEvent* e) {
        j.Add("LevelEndTransitionFinishedEvent " + e->PetShopKey());
        // An extra line instead of an assertion: tests that compare the tail of the journal fail
        // when the level is declared finished before the fade is over.
        if (ui && ui->IsTransitioning()) j.Add("(overlay still fading)");
    }
};

// A headless engine with the event bus, a level scene holding a GameplaySystem and the
// recording managers (each may be left out), and a level definition to begin.
struct LevelOptions {
    // False leaves the controller without its managers and the recorder without a UI to question.
    bool managers = true;
    // In seconds. The controller waits for the whole part, so 2.9 acts like 2.
    float timeBeforeCleanup = 2;
};

class LevelHarness {
public:
    using Options = LevelOptions;

    // Options is an alias for a struct declared outside the class. As a nested struct, its default
    // member values couldn't be used in this default argument, because the enclosing class isn't
    // complete yet.
    explicit LevelHarness(Options options = Options()) {
        // The bus must be registered before the first frame, in which the controller adds its
        // listeners. The time scale is global, so it is set to 1 here and again in the destructor;
        // a test that ends while paused would otherwise stop the next one.
        ServiceLocator::GameServices::RegisterService<Voredude::IEventManager>(&bus);
        engine::Time::SetTimeScale(1);
        auto* object = engine::GameObject::Create("GameplaySystem", engine.Scenes().ActiveScene());
        system = object->AddComponent<GameplaySystem>();
        // Key, clean-up time and managers are set between adding the component and running the
        // first frame, since its start-up uses them.
        system->SetPetShopKey("pet_shop_001");
        system->SetTimeBeforeCleanup(options.timeBeforeCleanup);
        if (options.managers) {
            LevelManagers m;
            m.AudioManager = &audio;
            m.WorkstationManager = &workstations;
            m.PetManager = &pets;
            m.ServiceManager = &services;
            m.WorkerManager = &workers;
            m.ClientManager = &clients;
            m.PlayerManager = &player;
            m.ObjectiveManager = &objectives;
            m.UIManager = &ui;
            m.CameraManager = &camera;
            m.BoosterManager = &boosters;
            m.TutorialManager = &tutorial;
            system->SetManagers(m);
            recorder.ui = &ui;
        }
        engine.RunFrame();  // Start: listeners and set-up
    }
    ~LevelHarness() {
        // The frame after Destroy lets the controller go while the bus and the fakes still exist,
        // because members are destroyed after this body. A begin that is still open is settled as
        // failed on the way.
        engine::GameObject::Destroy(&system->GetGameObject());
        engine.RunFrame();
        engine::Time::SetTimeScale(1);
        ServiceLocator::GameServices::DeregisterService<Voredude::IEventManager>();
    }

    // Builds a new object on each call from the same record, so two levels with equal content
    // still differ by address. Tests rely on that to tell a replayed definition from the original.
    std::shared_ptr<Levels::LevelState> MakeLevel(int index = 0) {
        return std::make_shared<Levels::LevelState>(index, Levels::LevelRecordReader::ReadRecord(Record()),
                                                    catalogue.Content());
    }
    // Sends a begin as the progression does; the outcome says what became of it.
    std::shared_ptr<Events::LevelBeginOutcome> Begin(std::shared_ptr<Levels::LevelState> level) {
        // The 4 is the index that reaches UI.Begin and has nothing to do with the index given to
        // MakeLevel. The event lives on the stack and ends with this call; the outcome is shared,
        // so the caller can go on asking it. A null level is allowed and gets refused.
        Events::LevelBeginEvent begin("pet_shop_001", std::move(level), 4, nullptr, {});
        bus.DispatchEvent(begin);
        return begin.Outcome();
    }
    bool RunUntilRunning() {
        // Returns false if the phase isn't reached within 600 frames, ten seconds at 60 a second.
        // A begin that failed uses up the full count.
        return engine.RunUntil([this] { return system->Phase() == GameplaySystem::LevelPhase::Running; },
                               600);
    }
    bool RunUntilFinished() {
        // Waits for Idle, which follows a failed begin as well as a finished end, so tests check
        // the journal to tell which it was. The limit of 1200 frames leaves room for the clean-up
        // wait, both fades and a pause.
        return engine.RunUntil([this] { return system->Phase() == GameplaySystem::LevelPhase::Idle; }, 1200);
    }

    engine::Engine engine;
    Voredude::KVEventManager bus;
    // Declared before the fakes and the recorder, which take a reference to it when they are built
    // and may write to it until they are gone.
    Journal journal;
    TestCatalogue catalogue;
    FakeAudio audio{journal};
    FakeWorkstations workstations{journal};
    FakePets pets{journal};
    FakeServices services{journal};
    FakeWorkers workers{journal};
    FakeClients clients{journal};
    FakePlayer player{journal};
    FakeObjectives objectives{journal};
    FakeUI ui{journal};
    FakeCamera camera{journal};
    FakeBoosters boosters{journal};
    FakeTutorial tutorial{journal};
    EventRecorder recorder{journal, bus};
    // Belongs to its game object, not to the harness, and is gone once the destructor has
    // destroyed that object.
    GameplaySystem* system = nullptr;
};

}  // namespace level_test
