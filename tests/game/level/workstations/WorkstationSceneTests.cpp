// Station groups in a level scene: saved and clamped levels, active instances, delivered
// upgrades, lookups, and the cleaning cycle of a service station, through the manager, the
// station objects and the event bus.
#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/level/workstations/WorkstationTestSupport.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/rules/events/UpgradeEvents.h"
#include "level/workstations/CleanableBase.h"
#include "level/workstations/PetTasks.h"
#include "level/workstations/Workstation.h"
#include "level/workstations/WorkstationManager.h"
#include "level/workstations/save/WorkstationSaveData.h"

using namespace workstations_test;
using Voredude::Gameplay::Save::WorkstationSaveData;

namespace {

// Counts the manager's calls. The counters show whether a station was left out, which its active
// flag alone would not.
class CountingStation : public Workstation {
public:
    void Begin() override { ++begun; }
    void Stop() override {
        ++stopped;
        Workstation::Stop();
    }
    int begun = 0, stopped = 0;
};
// This class and the one below form a small hierarchy, so that a lookup by exact type and one by
// base class give different answers.
class CushionStation : public CountingStation {};
class TerrariumStation final : public CushionStation {};
class ShopCounter final : public CountingStation, public IShopStation {
public:
    bool HasClient() const override { return false; }
    bool IsEmpty() const override { return false; }
};
// Not a Workstation, so it belongs to no group and is handed to the manager on its own. One object
// plays the desk and both of its sides, which lets the test compare plain pointers.
class ReceptionDesk final : public engine::Behaviour,
                            public IReceptionDesk,
                            public ICheckInStation,
                            public ICheckOutStation {
public:
    void Setup() override { ++setups; }
    ICheckInStation* CheckIn() override { return this; }
    ICheckOutStation* CheckOut() override { return this; }
    bool HasClient() const override { return false; }
    ICanCheckIn* CurrentCheckIn() const override { return nullptr; }
    IPetDropOff* CurrentDropOff() const override { return nullptr; }
    void BeginCheckIn(ICanCheckIn*) override {}
    void BeginCheckOut(ICanCheckOut*) override {}
    int setups = 0;
};

// A service station as far as the cleaning cycle needs it: it turns dirty after its uses and
// forbids cleaning while a pet lies in it.
class ServiceStation final : public Workstation, public IHasTasks, public IPetContainer {
public:
    // Lists only the service's own task. The cleaning task comes from the cleanable component and
    // still shows up in the station's available tasks.
    void GetAllTasks(std::vector<GameplayTask*>& tasks) override { tasks.push_back(grooming.get()); }
    PetChangeHandler& OnPetChanged() override { return changed; }
    Pet* GetPet() override { return pet; }
    bool HasPet() override { return pet != nullptr; }
    ICarriableObject* Object() override { return pet; }
    engine::GameObject* AttachPosition() override { return nullptr; }
    void Store(ICarriableObject*) override {}
    ICarriableObject* Remove(ICarriableObject*) override { return nullptr; }
    PetChangeHandler changed;
    // Storing a pet and forbidding cleaning happen together here, so the two cannot drift apart.
    // Placing nullptr takes the pet away and allows cleaning again.
    void Place(Pet* p) {
        pet = p;
        cleanable->SetCanClean(pet == nullptr);
    }
    void FinishService() {
        // With two uses allowed, the first call leaves the count at 1 and the second sets it back
        // to 0 and turns the station dirty. The comparison is >= so that a limit lowered by a
        // level change below the current count still triggers.
        if (++uses >= LevelData().UsesBeforeGettingDirty()) {
            uses = 0;
            cleanable->SetDirty(true);
        }
    }
    // The base takes the new level first, because LevelData() must already return that level's
    // entry when the durations are copied to the cleanable and the grooming task.
    void UpdateLevel(int level) override {
        Workstation::UpdateLevel(level);
        cleanable->SetCleaningDuration(LevelData().CleaningDuration());
        grooming->SetBaseDuration(LevelData().ServiceDuration());
    }
    const CleanableServiceStationData& LevelData() const {
        // A cast to a reference throws std::bad_cast on data of another kind, so a wrong data set
        // fails here instead of yielding false numbers.
        return dynamic_cast<const CleanableServiceStationData&>(*Data());
    }

    CleanableBase* cleanable = nullptr;
    std::unique_ptr<GroomingTask> grooming;
    Pet* pet = nullptr;
    int uses = 0;

protected:
    // Needs the cleanable component to be on the object already and the data set to be assigned.
    // The cleanable pointer and the grooming task are null until this has run.
    void SetupInternal(int) override {
        cleanable = GetComponent<CleanableBase>();
        cleanable->SetCleaningDuration(LevelData().CleaningDuration());
        grooming = std::make_unique<GroomingTask>(LevelData().ServiceDuration(), this);
    }
};

// The data set is assigned right away because Setup reads it. Stations of one group share a single
// set through the shared pointer.
template <typename T>
T* MakeStation(const char* name, std::shared_ptr<WorkstationDataSet> set) {
    auto* station = engine::GameObject::Create(name)->AddComponent<T>();
    station->SetDataSet(std::move(set));
    return station;
}

class WorkstationSceneTest : public ::testing::Test {
protected:
    // Wires the scene but does not set up the manager, since each test passes its own save to
    // Setup. With terrariumOnly the three cushion slots hold the derived class, so no station is
    // exactly a CushionStation.
    void Build(bool terrariumOnly = false) {
        auto cushions = bundle_.Set("Cushion");
        for (int i = 0; i < 3; ++i) {
            if (terrariumOnly)
                cushionStations_.push_back(MakeStation<TerrariumStation>("Terrarium", cushions));
            else
                cushionStations_.push_back(MakeStation<CushionStation>("Cushion", cushions));
        }
        grooming_ = MakeStation<CountingStation>("Grooming", bundle_.Set("Grooming"));
        shop_ = MakeStation<ShopCounter>("Shop", bundle_.Set("Shop"));
        reception_ = engine::GameObject::Create("Reception")->AddComponent<ReceptionDesk>();
        manager_ = engine::GameObject::Create("Workstations")->AddComponent<WorkstationManager>();
        WorkstationGroup cushionGroup;
        for (auto* c : cushionStations_) cushionGroup.Workstations.push_back(c);
        // One group per data set: three cushion instances, of which the level decides how many
        // play, and single grooming and shop stations.
        manager_->SetGroups({cushionGroup, WorkstationGroup{{grooming_}}, WorkstationGroup{{shop_}}});
        manager_->SetNewReception(reception_);
    }
    std::vector<bool> Active() const {
        std::vector<bool> active;
        for (auto* c : cushionStations_) active.push_back(c->IsActive());
        return active;
    }
    // Goes through the event bus and not through a method of the manager, so it also shows whether
    // the manager is still listening.
    void Deliver(const std::string& id, int level) {
        Voredude::Gameplay::Save::UpgradeSaveData::Data upgrade;
        upgrade.DataSetId = id;
        upgrade.Level = level;
        upgrade.PetShopKey = "pet_shop_001";
        bus_.Bus().DispatchEvent(Voredude::Gameplay::Events::UpgradeDeliveredEvent(upgrade));
    }

    engine::Engine engine_;
    ScopedEventBus bus_;
    FixtureBundle bundle_;
    std::vector<CountingStation*> cushionStations_;
    CountingStation* grooming_ = nullptr;
    ShopCounter* shop_ = nullptr;
    ReceptionDesk* reception_ = nullptr;
    WorkstationManager* manager_ = nullptr;
};

}  // namespace

TEST_F(WorkstationSceneTest, SavedLevelsSlotsAndDeliveredUpgradesDecideWhichInstancesPlay) {
    Build();
    // Covers three cases: cushion is saved for this shop, grooming only for another shop, and the
    // shop station not at all.
    WorkstationSaveData save({{"cushion", 0, "pet_shop_001"}, {"grooming", 2, "pet_shop_002"}});
    int saves = 0;
    engine::ScopedConnection saved = save.OnChanged.Connect([&](auto&) { ++saves; });
    manager_->Setup(save, "pet_shop_001");

    EXPECT_EQ(Active(), (std::vector<bool>{true, true, false}));  // two slots at level 0
    EXPECT_EQ(grooming_->Level(), 0);  // unknown in this pet shop: level 0, and saved
    EXPECT_EQ(saves, 2);               // the grooming entry and the shop entry
    // The two given entries stay in front and the two created ones are appended, hence grooming at
    // index 2.
    ASSERT_EQ(save.GetData().size(), 4u);
    EXPECT_EQ(save.GetData()[2].DataSetId, "grooming");
    EXPECT_EQ(save.GetData()[2].PetShopKey, "pet_shop_001");
    EXPECT_EQ(save.GetData()[2].Level, 0);
    EXPECT_EQ(manager_->Shop(), shop_);
    EXPECT_EQ(manager_->CheckIn(), reception_);
    EXPECT_EQ(reception_->setups, 1);
    // Setup registers the manager as the workstation service, and Dispose has to take it out
    // again.
    EXPECT_EQ(ServiceLocator::GameServices::GetService<IWorkstationService>(), manager_);

    manager_->Begin();
    manager_->Stop();
    EXPECT_EQ(cushionStations_[0]->begun, 1);
    EXPECT_EQ(cushionStations_[1]->stopped, 1);
    EXPECT_EQ(cushionStations_[2]->begun + cushionStations_[2]->stopped, 0);  // inactive: left out

    // No group has this data set id, so the delivery changes nothing.
    Deliver("nothing", 3);
    EXPECT_EQ(Active(), (std::vector<bool>{true, true, false}));
    Deliver("cushion", 1);  // three slots
    EXPECT_EQ(Active(), (std::vector<bool>{true, true, true}));
    // The third station was inactive until now and still receives the new level together with the
    // others.
    for (auto* c : cushionStations_) EXPECT_EQ(c->Level(), 1);
    EXPECT_EQ(grooming_->Level(), 0);
    Deliver("cushion", 9);  // beyond the data: the level stays, the slots follow the last level
    EXPECT_EQ(cushionStations_[0]->Level(), 1);
    EXPECT_EQ(saves, 2);  // deliveries save nothing here

    manager_->Dispose();
    EXPECT_EQ(ServiceLocator::GameServices::GetService<IWorkstationService>(), nullptr);
    // Had this been heard, level 0 would leave two slots and the third station would be inactive.
    Deliver("cushion", 0);  // no longer heard
    EXPECT_EQ(Active(), (std::vector<bool>{true, true, true}));
}

TEST_F(WorkstationSceneTest, ASavedLevelAboveTheDataIsClampedToTheLastEntry) {
    Build();
    WorkstationSaveData save({{"cushion", 7, "pet_shop_001"}});
    manager_->Setup(save, "pet_shop_001");
    // The cushion data ends at level 4, so the saved 7 becomes 4 for the stations.
    for (auto* c : cushionStations_) EXPECT_EQ(c->Level(), 4);
    EXPECT_EQ(Active(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(save.GetData()[0].Level, 7);  // the save keeps what it had
    manager_->Dispose();
}

TEST_F(WorkstationSceneTest, LookupsMatchTheExactClassOrAnyDerivedClass) {
    Build(true);
    WorkstationSaveData save;
    manager_->Setup(save, "pet_shop_001");
    // Passing a type_info compares the exact class, so the base class finds nothing although three
    // stations derive from it. The template form below also accepts derived classes and
    // interfaces, and returns the first match.
    EXPECT_EQ(manager_->GetWorkstation(typeid(CushionStation)), nullptr);
    EXPECT_EQ(manager_->GetWorkstation(typeid(TerrariumStation)), cushionStations_[0]);
    EXPECT_EQ(manager_->GetWorkstation<CushionStation>(), cushionStations_[0]);
    EXPECT_EQ(manager_->GetWorkstation<IShopStation>(), shop_);
    std::vector<IWorkstation*> all;
    manager_->GetWorkstations(all);
    // Three cushions, grooming and the shop. The reception is not in a group and does not count.
    EXPECT_EQ(all.size(), 5u);  // inactive ones too
    std::vector<GameplayTask*> tasks;
    grooming_->GetAvailableTasks(tasks);
    EXPECT_TRUE(tasks.empty());
    manager_->Dispose();
}

TEST(CleaningCycle, DirtyAfterItsUsesNoCleaningUnderAPetAndABoosterCleanStillCounts) {
    engine::Engine engine;
    ScopedEventBus bus;
    FixtureBundle bundle;
    struct Listener {
        void On(Voredude::Gameplay::Events::CleaningTaskCompletedEvent* e) {
            EXPECT_EQ(e, nullptr);  // sent without an object
            ++count;
        }
        int count = 0;
    } listener;
    // The listener is a local registered by address, so it is removed at the end of the test
    // before it goes out of scope.
    bus.Bus().AddEventListener<Voredude::Gameplay::Events::CleaningTaskCompletedEvent>(&listener,
                                                                                       &Listener::On);

    auto* object = engine::GameObject::Create("Grooming");
    auto* station = object->AddComponent<ServiceStation>();
    // Added before Setup, which looks the cleanable up on the same object.
    object->AddComponent<Cleanable>();
    station->SetDataSet(bundle.Set("Grooming"));
    station->Setup(0);  // two uses before dirty, cleaning 3 s
    std::vector<bool> dirtyChanges;
    engine::ScopedConnection dirty =
        station->cleanable->OnDirtyChanged().Connect([&](bool d) { dirtyChanges.push_back(d); });

    TestPet pet;
    // The pet is placed first, so the station turns dirty while cleaning is forbidden. This keeps
    // being dirty and being cleanable apart.
    station->Place(pet.get());
    station->FinishService();
    EXPECT_FALSE(station->cleanable->IsDirty());
    station->FinishService();
    EXPECT_TRUE(station->cleanable->IsDirty());
    station->cleanable->SetDirty(true);  // unchanged: raises nothing
    EXPECT_EQ(dirtyChanges, std::vector<bool>{true});

    auto available = [&] {
        std::vector<GameplayTask*> tasks;
        station->GetAvailableTasks(tasks);
        return tasks;
    };
    auto* cleaning = station->cleanable->CleaningTask();
    ASSERT_NE(cleaning, nullptr);
    EXPECT_EQ(typeid(*cleaning), typeid(CleaningTask));
    // Being dirty does not block grooming while the pet is there. Once the pet leaves, grooming
    // drops out and cleaning takes its place.
    EXPECT_EQ(available(), std::vector<GameplayTask*>{station->grooming.get()});  // the pet lies on it
    station->Place(nullptr);
    EXPECT_EQ(available(), std::vector<GameplayTask*>{cleaning});

    // A worker of performance 1 cleans for 3 seconds of frames.
    cleaning->Begin();
    int frames = 0;
    // The limit of 100 frames ends the loop if the task never completes. Expected are 3 / 0.25 =
    // 12 frames, and 0.25 is exact in binary, so no rounding adds a frame.
    while (cleaning->InProgress() && frames < 100) {
        cleaning->Perform(0.25f);
        ++frames;
    }
    EXPECT_EQ(frames, 12);
    // The task clears the dirt itself when it completes. That raises one change to false and sends
    // one event.
    EXPECT_FALSE(station->cleanable->IsDirty());
    EXPECT_EQ(dirtyChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(listener.count, 1);
    EXPECT_TRUE(available().empty());

    // The booster cleans the station while a worker is at it: the next step completes the task.
    station->FinishService();
    // The count went back to 0 when the station last turned dirty, so it again takes two uses.
    station->FinishService();
    cleaning->Begin();
    cleaning->Perform(0.25f);
    station->UpdateLevel(3);  // a level change keeps the target the task read when it began
    // 3 - 0.25 = 2.75, measured against the duration at the start of the task and not that of
    // level 3.
    EXPECT_FLOAT_EQ(cleaning->Remaining(), 2.75f);
    // The change to false is raised here, while the task is still in progress.
    station->cleanable->SetDirty(false);
    int completions = 0;
    engine::ScopedConnection done = cleaning->OnCompleted.Connect([&](GameplayTask*) { ++completions; });
    // About 2.75 seconds of work remain, yet this single step completes the task because the
    // station is already clean. The completion event is sent all the same, but no second change to
    // false is raised.
    cleaning->Perform(0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(cleaning->InProgress());
    EXPECT_EQ(listener.count, 2);
    EXPECT_EQ(dirtyChanges, (std::vector<bool>{true, false, true, false}));
    bus.Bus().RemoveEventListener<Voredude::Gameplay::Events::CleaningTaskCompletedEvent>(&listener,
                                                                                          &Listener::On);
    station->Dispose();
}

TEST(CleaningCycle, EachCleanablePartMakesItsOwnTaskKindOnce) {
    engine::Engine engine;
    struct Case {
        std::function<CleanableBase*(engine::GameObject*)> add;
        // A reference can be kept because type_info objects live until the program ends.
        const std::type_info& task;
    };
    const std::vector<Case> cases = {
        {[](engine::GameObject* o) { return o->AddComponent<Cleanable>(); }, typeid(CleaningTask)},
        {[](engine::GameObject* o) { return o->AddComponent<CleanableEsthetics>(); },
         typeid(EstheticsCleaningTask)},
        {[](engine::GameObject* o) { return o->AddComponent<CleanableGrooming>(); },
         typeid(GroomingCleaningTask)},
        {[](engine::GameObject* o) { return o->AddComponent<CleanableShower>(); },
         typeid(ShowerCleaningTask)},
        {[](engine::GameObject* o) { return o->AddComponent<Sterilizable>(); }, typeid(SterilizingTask)},
    };
    // Each part gets a new object of its own, so no other component can add to its task list.
    for (const auto& c : cases) {
        CleanableBase* part = c.add(engine::GameObject::Create("Station"));
        std::vector<GameplayTask*> tasks;
        part->GetAllTasks(tasks);
        // A new part lists no task before it is given a cleaning duration.
        EXPECT_TRUE(tasks.empty());
        part->SetCleaningDuration(2.f);
        auto* first = part->CleaningTask();
        // A second duration must reach the existing task and not create another: the pointer stays
        // the same while the duration goes from 2 to 4. Pointers to the task held elsewhere
        // therefore stay valid.
        part->SetCleaningDuration(4.f);
        EXPECT_EQ(part->CleaningTask(), first);
        EXPECT_FLOAT_EQ(first->Duration(), 4.f);
        EXPECT_EQ(typeid(*first), c.task);
        EXPECT_FALSE(first->CanPerform());  // clean
        part->SetDirty(true);
        // Cleaning is allowed by default, so dirt alone is enough here. The next step withdraws
        // permission while the part stays dirty, which shows that both conditions are needed.
        EXPECT_TRUE(first->CanPerform());
        part->SetCanClean(false);
        EXPECT_FALSE(first->CanPerform());
    }
}
