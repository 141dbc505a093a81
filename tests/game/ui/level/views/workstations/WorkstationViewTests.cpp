// The workstation view base and the service station views over real stations: add-ons and
// the glow of a claimed upgrade, boosters and the cleaned sparkle, the shower's drying, the
// surgery's sound, meter and curtains, and a view whose station goes away.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StationViewTestKit.h"
#include "economy/boosters/BoosterEvents.h"
#include "economy/boosters/InGameBooster.h"
#include "engine/core/Log.h"
#include "level/controller/ControllerEvents.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/rules/events/UpgradeEvents.h"
#include "ui/level/views/workstations/IWorkstationTooltip.h"
#include "ui/level/views/workstations/ServiceStationViews.h"
#include "ui/level/views/workstations/StationSoundEffects.h"

using namespace stationviews_test;
using Voredude::Gameplay::Events::UpgradeClaimedEvent;
using Voredude::Gameplay::Events::WorkstationUpgradeFinishedEvent;
using Voredude::Gameplay::Save::UpgradeSaveData;
using Voredude::Gameplay::Workstations::MaterialColorAddition;

namespace {

// Stands in for a real tooltip and writes each call down as text in the order it arrives, so a
// test can compare the whole sequence at once, including calls that should not have come.
class RecordingTooltip : public IWorkstationTooltip {
public:
    void Setup(std::shared_ptr<const Voredude::Gameplay::Workstations::WorkstationDataSet> dataSet,
               int level) override {
        // Only the presence of a data set is recorded, not which one it is.
        calls.push_back("Setup " + std::string(dataSet ? "set" : "none") + " " + std::to_string(level));
    }
    void SetLevel(int level) override { calls.push_back("SetLevel " + std::to_string(level)); }
    std::vector<std::string> calls;
};

// Which add-on list is shown ("" when none or several).
std::string ShownLists(const WorkstationAddons& addons) {
    // Each list is judged by its first add-on alone, and the indexes of the active ones are joined
    // in order. With three lists, "1" means only the middle one is shown and "012" means all of
    // them are.
    std::string shown;
    for (size_t i = 0; i < addons._addonList.size(); ++i)
        if (addons._addonList[i].Addons[0]->ActiveSelf()) shown += std::to_string(i);
    return shown;
}

// The glow is read from the red channel of the colour addition. A sprite without that component
// counts as 0, so a list that has never glowed can be asked too.
float GlowOf(const WorkstationAddons& addons, int list) {
    auto* addition = addons._addonList[list].Addons[0]->GetComponent<MaterialColorAddition>();
    return addition ? addition->Value().r : 0.f;
}

// The fixture for the view tests. Tests build a station and a view, bind them, then drive the
// station's task or send events over the bus and read the view's public fields. Time moves only in
// frames of a quarter second, so waits are counted exactly: ten frames are 2.5 s.
class WorkstationViews : public StationViewWorld {
protected:
    // Sends what a claimed upgrade sends. The new level and the previous one travel side by side
    // in the event, so a test can state any pair, even one the station itself was never at.
    void Claim(const std::string& dataSet, int level, int previous) {
        UpgradeSaveData::Data upgrade;
        upgrade.DataSetId = dataSet;
        upgrade.Level = level;
        bus_.Bus().DispatchEvent(UpgradeClaimedEvent(upgrade, previous));
    }
};

}  // namespace

TEST_F(WorkstationViews, AddOnsFollowTheLevelAndAClaimGlowsOnlyWhenTheLevelRises) {
    // The station has no level yet. That allows the view to be bound first and the later Setup to
    // be observed.
    auto* station = MakeUnsetStation<GroomingStation>("Grooming", services_.grooming.get());
    auto* view = MakeView<GroomingView>("Grooming");
    auto* addons = Addons(&view->GetGameObject(), 3);
    RecordingTooltip tooltip;
    view->_tooltip = &tooltip;
    SignalCounter<WorkstationUpgradeFinishedEvent> finished(bus_.Bus());
    view->Bind(station);  // before the station's set-up: follows it
    EXPECT_EQ(ShownLists(*addons), "012") << "nothing changes before the station is set up";
    station->Setup(1);
    EXPECT_EQ(ShownLists(*addons), "1");
    // The order matters: the tooltip gets its data set before it is told a level again.
    EXPECT_EQ(tooltip.calls, (std::vector<std::string>{"Setup set 1", "SetLevel 1"}));

    struct Case {
        const char* what;
        std::string dataSet;
        int level, previous;
        std::string shown;
        int glowingList;        // -1: no glow
        int finishedAtOnce;     // signals in the claim's frame
        int finishedAfterWait;  // signals 2.5 s later
    };
    const std::string id = station->Id();
    // The cases run in order on one station and view, so each starts from what the last one left;
    // the first expects the "1" from Setup(1). The list index is held within 0 to 2: level 5 shows
    // list 2 and level -3 shows list 0. Whether it glows depends on the claim's raw numbers: -3 is
    // above -4, so it glows although both fall on list 0.
    const Case cases[] = {
        {"another station's claim changes nothing", "someone-else", 2, 1, "1", -1, 0, 0},
        {"a higher level glows and ends 2.5 s later", id, 2, 1, "2", 2, 0, 1},
        {"a tutorial's reset switches at once without glow", id, 0, 2, "0", -1, 1, 0},
        {"a delivery past the last list glows the last", id, 5, -1, "2", 2, 0, 1},
        {"a level below 0 shows the base list", id, -3, -4, "0", 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        finished.count = 0;
        tooltip.calls.clear();
        Claim(c.dataSet, c.level, c.previous);
        EXPECT_EQ(ShownLists(*addons), c.shown);
        EXPECT_EQ(finished.count, c.finishedAtOnce);
        // The glow rises and falls within the wait, so its highest value is collected frame by
        // frame. A single reading at the end would see only the 0 it returns to.
        float peak = 0;
        for (int frame = 0; frame < 9; ++frame) {  // 2.25 s
            Frames(1);
            if (c.glowingList >= 0) peak = std::max(peak, GlowOf(*addons, c.glowingList));
        }
        EXPECT_EQ(finished.count, c.finishedAtOnce) << "not before the wait";
        // The tenth frame brings the time from 2.25 s to 2.5 s, which is when a glowing upgrade
        // reports that it has finished.
        Frames(1);
        EXPECT_EQ(finished.count, c.finishedAtOnce + c.finishedAfterWait);
        if (c.glowingList >= 0) {
            EXPECT_GT(peak, 0.9f) << "the sprites brighten to white";
            EXPECT_FLOAT_EQ(GlowOf(*addons, c.glowingList), 0.f) << "and come back";
            // The glow is an addition kept apart from the sprite's colour, so the sprite's own red
            // must still be 0.4 afterwards.
            auto colour = addons->_addonList[c.glowingList]
                              .Addons[0]
                              ->GetComponent<engine::SpriteRenderer>()
                              ->GetColor();
            EXPECT_NEAR(colour.r, 0.4f, 1e-4f);
        }
        // The tooltip receives the claimed level as it is, "SetLevel 5" or "SetLevel -3", not the
        // list index it was limited to for the add-ons.
        if (c.dataSet == id) {
            EXPECT_EQ(tooltip.calls, std::vector<std::string>{"SetLevel " + std::to_string(c.level)});
        }
    }
}

TEST_F(WorkstationViews, AViewWithoutAddOnsOrTooltipFollowsUpgradesAndAWrongKindIsLogged) {
    // The capture has to exist before Bind, because the error is logged during that call.
    engine::LogCapture log;
    auto* grooming = MakeStation<GroomingStation>("Grooming", services_.grooming.get());
    auto* clinicView = MakeView<ClinicView>("Clinic");
    auto* service = Effect(&clinicView->GetGameObject(), "Service", "stethoscope");
    clinicView->_workstationServiceParticle = service;
    clinicView->Bind(grooming);  // already set up: at once
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ClinicView expects Workstation to be of type Clinic"));
    EXPECT_TRUE(clinicView->TaskList.empty()) << "no task is hooked";
    StationPet pet({services_.grooming.get()});
    // A real task is run on the wrongly matched station: with no task hooked, the clinic view's
    // service effect has to stay off.
    grooming->PetContainer()->Store(pet.get());
    ASSERT_NE(BeginTask(*grooming), nullptr);
    EXPECT_FALSE(service->IsEmitting());

    // The mismatch concerns the tasks only. The view still follows its station's upgrades, and
    // without any add-ons to light up it still reports the finish within ten frames, 2.5 s.
    SignalCounter<WorkstationUpgradeFinishedEvent> finished(bus_.Bus());
    UpgradeSaveData::Data upgrade;
    upgrade.DataSetId = grooming->Id();
    upgrade.Level = 1;
    bus_.Bus().DispatchEvent(UpgradeClaimedEvent(upgrade, 0));
    Frames(10);
    EXPECT_EQ(finished.count, 1);
}

TEST_F(WorkstationViews, BoostersAndCleaningShowTheirEffectsAndTheMaintenanceGlowPausesDuringTasks) {
    auto* station = MakeStation<GroomingStation>("Grooming", services_.grooming.get());  // dirty after 2 uses
    auto* view = MakeView<GroomingView>("Grooming");
    auto* root = &view->GetGameObject();
    view->_workstationServiceParticle = Effect(root, "Service", "scissors");
    view->_cleanStationBoosterParticles = Effect(root, "CleanBooster", "sparkles");
    view->_workstationMaintenanceBoosterParticles = Effect(root, "Maintenance", "lightning");
    view->_cleanedParticles = Effect(root, "Cleaned", "sparkles");
    view->_serviceFinishedParticles = Effect(root, "Finished", "check");
    view->Bind(station);
    SignalCounter<Voredude::Gameplay::Events::CleanStationBoosterAnimationFinishedEvent> boosterDone(
        bus_.Bus());

    // Two finished services make this table dirty, which the later cleaning depends on. Becoming
    // dirty must not set off the effect or sound meant for being cleaned.
    station->FinishService();
    station->FinishService();
    ASSERT_TRUE(station->Cleanable()->IsDirty());
    Frames(2);
    EXPECT_EQ(view->_cleanedParticles->PlayCount(), 0) << "turning dirty shows nothing here";
    EXPECT_EQ(Played("workstation_cleaning_blink"), 0u);

    // Two clean-station boosters 2 s apart: each cleans, sparkles and ends 4 s after its use.
    Voredude::Boosters::CleanStationBooster booster;
    bus_.Bus().DispatchEvent(Voredude::Boosters::Events::CleanStationBoosterEvent(&booster));
    // Eight frames put the second booster 2 s after the first, while the first is still running
    // its 4 s.
    Frames(8);
    // The first booster left the table clean, so it is used twice more to give the second
    // something to clean.
    station->FinishService();
    station->FinishService();
    bus_.Bus().DispatchEvent(Voredude::Boosters::Events::CleanStationBoosterEvent(&booster));
    EXPECT_EQ(view->_cleanStationBoosterParticles->PlayCount(), 2);
    EXPECT_EQ(view->_cleanedParticles->PlayCount(), 2);
    // Each use has its own end. The first came at 0 s, so nothing is due at 3.75 s and one signal
    // comes at 4 s. The second came at 2 s and ends at 6 s, eight frames later. One shared timer
    // that restarted would miss the signal at 4 s.
    Frames(7);
    EXPECT_EQ(boosterDone.count, 0);
    Frames(1);
    EXPECT_EQ(boosterDone.count, 1);
    Frames(8);
    EXPECT_EQ(boosterDone.count, 2);
    EXPECT_EQ(audio.Device().CountPlayed("t/workstation_cleaning_blink", "UI"), 2u);

    // The maintenance booster's glow hides during each task and comes back after a completed one.
    bus_.Bus().DispatchEvent(Voredude::Boosters::Events::WorkstationMaintenanceBoosterEvent(0.5f));
    auto* maintenance = view->_workstationMaintenanceBoosterParticles;
    EXPECT_TRUE(maintenance->IsEmitting());
    StationPet pet({services_.grooming.get()}), second({services_.grooming.get()});
    station->PetContainer()->Store(pet.get());
    auto* task = BeginTask(*station);
    ASSERT_NE(task, nullptr);
    EXPECT_FALSE(maintenance->IsEmitting());
    EXPECT_TRUE(view->_workstationServiceParticle->IsEmitting());
    while (task->InProgress()) WorkFrame(task);
    // Completion swaps the effects back: the service effect stops, the maintenance glow returns
    // and the finish effect plays once.
    EXPECT_TRUE(maintenance->IsEmitting());
    EXPECT_FALSE(view->_workstationServiceParticle->IsEmitting());
    EXPECT_EQ(view->_serviceFinishedParticles->PlayCount(), 1);

    // The first pet is taken out so that the second one is served by the next task.
    station->PetContainer()->Remove(pet.get());
    station->PetContainer()->Store(second.get());
    task = BeginTask(*station);
    ASSERT_NE(task, nullptr);
    // The task is stopped part way. IsAlive asks for more than IsEmitting does after a completion:
    // particles already in the air have to be gone as well.
    task->Perform(0.5f);
    task->Interrupt();
    EXPECT_FALSE(view->_workstationServiceParticle->IsAlive()) << "an interruption clears the effect at once";
    EXPECT_FALSE(maintenance->IsEmitting()) << "an interruption does not bring the glow back";
    EXPECT_EQ(view->_serviceFinishedParticles->PlayCount(), 1);

    station->Stop();
    // The glow was already hidden by the interruption, so its absence alone proves nothing. The
    // flag shows that stopping the station ended the booster itself.
    EXPECT_FALSE(view->IsMaintenanceBoosterActive());
    EXPECT_FALSE(maintenance->IsEmitting());
}

TEST_F(WorkstationViews, TheShowerPicksTheBreedsEffectAndDriesFromHalfTime) {
    struct Case {
        const char* what;
        float stopAtRatio;  // of the shower duration; above 1: completed
        bool interrupt;
        size_t expectDryerPlays;
    };
    const Case cases[] = {
        {"interrupted before half time never dries", 0.25f, true, 0},
        {"interrupted after half time stops both", 0.75f, true, 1},
        {"completed ends the drying", 2.f, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Played sounds are counted since the last clear, so each case starts its count from zero.
        audio.Device().Clear();
        auto* station = MakeStation<ShowerStation>("Shower", services_.shower.get());
        auto* view = MakeView<ShowerStationView>("Shower");
        auto* root = &view->GetGameObject();
        root->AddComponent<ShowerStationSoundEffects>();
        StationPet pet({services_.shower.get()});
        StationPet other({services_.shower.get()});
        auto* forCats = Effect(root, "CatFoam", "soap");
        auto* alsoCats = Effect(root, "SecondCatFoam", "bathtub");
        auto* forOthers = Effect(root, "OtherFoam", "sponge");
        // The other pet's breed comes first and the washed pet's breed appears twice. Taking the
        // first entry regardless of breed, or the last one that matches, would both give the wrong
        // effect.
        view->_breedServiceParticles = {
            {other->Breed(), forOthers}, {pet->Breed(), forCats}, {pet->Breed(), alsoCats}};
        view->_defaultServiceParticles = Effect(root, "Foam", "shower");
        view->_dryingParticles = Effect(root, "Drying", "sweat");
        view->Bind(station);

        station->PetContainer()->Store(pet.get());
        auto* task = BeginTask(*station);
        ASSERT_NE(task, nullptr);
        // One frame gives the bath sound time to start before it is counted as live.
        Frames(1);
        EXPECT_EQ(view->WorkstationServiceParticle(), forCats) << "the first entry of the pet's breed";
        EXPECT_TRUE(forCats->IsEmitting());
        EXPECT_EQ(Live("shower_bath"), 1u);
        const float half = 0.5f * station->ShowerDuration();
        while (task->InProgress() && task->Progress() < c.stopAtRatio * station->ShowerDuration()) {
            WorkFrame(task);
            // The step may have completed the task, and a completed wash is no longer drying
            // although its progress is past half. The comparison therefore holds only while it
            // runs, with the half itself already counting as drying.
            if (task->InProgress()) {
                EXPECT_EQ(view->IsDrying(), task->Progress() >= half) << task->Progress();
            }
        }
        if (c.interrupt) task->Interrupt();
        Frames(1);
        // The dryer has played once if half time was passed and not at all otherwise. In every
        // case both sounds and both effects are off one frame after the end.
        EXPECT_EQ(Played("shower_dryer"), c.expectDryerPlays);
        EXPECT_EQ(Live("shower_dryer"), 0u);
        EXPECT_EQ(Live("shower_bath"), 0u);
        EXPECT_FALSE(forCats->IsEmitting());
        EXPECT_FALSE(view->_dryingParticles->IsEmitting());
        EXPECT_EQ(view->_dryingParticles->PlayCount(), static_cast<int>(c.expectDryerPlays));

        // Another breed without an entry of its own takes the default effect.
        if (c.interrupt) station->PetContainer()->Remove(pet.get());
        StationPet stranger({services_.shower.get()});
        station->PetContainer()->Store(stranger.get());
        ASSERT_NE(BeginTask(*station), nullptr);
        EXPECT_EQ(view->WorkstationServiceParticle(), view->_defaultServiceParticles);
        EXPECT_FALSE(view->IsDrying()) << "every begin starts with the shower";
        // The station and view of this case stay in the world, so the wash is ended here. Its
        // sounds would otherwise be counted as live in the next case.
        station->Task()->Interrupt();
        station->PetContainer()->Remove(stranger.get());
    }
}

TEST_F(WorkstationViews, SurgeryPlaysItsSoundThenTheRecoveryShowsItsMeterAndTheCurtainsFollow) {
    auto* station = MakeStation<SurgeryStation>("Surgery", services_.surgery.get());
    auto* view = MakeView<SurgeryStationCapitalView>("Surgery");
    auto* root = &view->GetGameObject();
    root->AddComponent<Voredude::Gameplay::SurgeryStationSoundEffects>();
    auto* meterObject = engine::GameObject::Create("Meter", root);
    auto* meter = meterObject->AddComponent<TaskProgressMeter>();
    // The meter is given no fill sprite here. Its amount is read through FillAmount, so nothing
    // has to be drawn.
    view->_taskMeter = meter;
    view->_recuperationParticles = Effect(root, "Recovering", "zzz");
    view->_serviceFinishedParticles = Effect(root, "Healed", "hearts");
    view->_workstationServiceParticle = Effect(root, "Operating", "syringe");
    auto* curtain = engine::GameObject::Create("Curtain", root);
    curtain->SetLocalPosition({0, 1.5f, 0});
    auto* cloth = curtain->AddComponent<engine::SpriteRenderer>();
    cloth->SetShape(engine::SpriteShape::Rectangle);
    // The cloth's height is the distance the curtain travels: from y 1.5 it closes at 1.5 - 0.8 =
    // 0.7.
    cloth->SetSize({1.2f, 0.8f});
    view->_curtainTransform = curtain;
    view->Bind(station);
    ASSERT_FALSE(view->TaskList.empty());

    StationPet pet({services_.surgery.get()});
    station->PetContainer()->Store(pet.get());
    auto* surgery = BeginTask(*station);
    ASSERT_NE(surgery, nullptr);
    Frames(6);  // past the curtain's second
    EXPECT_EQ(view->CurrentTask(), surgery);
    EXPECT_EQ(Live("cirurgy"), 0u) << "the clip is one second long and does not loop";
    EXPECT_EQ(Played("cirurgy"), 1u);
    EXPECT_TRUE(view->CurtainsClosed());
    EXPECT_NEAR(curtain->LocalPosition().y, 0.7f, 1e-3f) << "closed by the curtain's height";
    EXPECT_FALSE(meter->IsShown()) << "the meter waits for the recovery";

    // An end of a task that is not the current one changes nothing.
    auto* recovery = station->Recuperation()->Task();
    recovery->OnInterrupted.Emit(recovery);
    recovery->OnCompleted.Emit(recovery);
    EXPECT_EQ(view->CurrentTask(), surgery);
    EXPECT_EQ(view->_serviceFinishedParticles->PlayCount(), 0);

    while (surgery->InProgress()) WorkFrame(surgery);
    // Completing the surgery starts the recovery first, so by the time the view hears the
    // surgery's end its current task is already the recovery. The operating effect must stop all
    // the same, and the finish effect has to wait for the recovery.
    EXPECT_EQ(view->_serviceFinishedParticles->PlayCount(), 0) << "a finished surgery shows no finish";
    EXPECT_FALSE(view->_workstationServiceParticle->IsEmitting())
        << "the surgery's end is heard after the hand-over";
    EXPECT_EQ(view->RunningSurgery(), nullptr);
    EXPECT_EQ(view->CurrentTask(), recovery);
    EXPECT_TRUE(meter->IsShown());
    EXPECT_TRUE(view->_recuperationParticles->IsEmitting());
    // Eight frames are 2 s, enough for the curtain's second, and the recovery moves on by itself
    // in that time. The lower bound on the meter matters: a fill and a progress both stuck at 0
    // would also agree with each other.
    Frames(8);
    EXPECT_FALSE(view->CurtainsClosed());
    EXPECT_NEAR(curtain->LocalPosition().y, 1.5f, 1e-3f);
    EXPECT_NEAR(meter->FillAmount(), recovery->ProgressRatio(), 0.02f);
    EXPECT_GT(meter->FillAmount(), 0.05f);
    while (station->Recuperation()->InProgress()) Frames(1);
    EXPECT_FALSE(meter->IsShown());
    EXPECT_EQ(view->CurrentTask(), nullptr);
    // Still 1 in total: the surgery added nothing and the recovery added one.
    EXPECT_EQ(view->_serviceFinishedParticles->PlayCount(), 1) << "a finished recovery shows it";
    EXPECT_FALSE(view->_recuperationParticles->IsEmitting());

    // The level's stop opens open curtains no further.
    station->Stop();
    // Six frames outlast the curtain's second. A second opening by its height would have ended at
    // 2.3, so an unchanged 1.5 shows that none took place.
    Frames(6);
    EXPECT_NEAR(curtain->LocalPosition().y, 1.5f, 1e-3f);
}

TEST_F(WorkstationViews, AViewWhoseStationOrItselfGoesAwayStopsEverythingAtOnce) {
    // Two things vary: whether the view goes along with the station, and whether a frame passes
    // first so that the sound is already playing.
    struct Case {
        const char* what;
        bool destroyView;
        bool beforeTheSoundArrives;
    };
    for (const Case c : {Case{"station destroyed while its sounds play", false, false},
                         Case{"station destroyed while a sound is starting", false, true},
                         Case{"view destroyed with its station", true, false}}) {
        SCOPED_TRACE(c.what);
        audio.Device().Clear();
        auto* station = MakeStation<SurgeryStation>("Surgery", services_.surgery.get());
        auto* view = MakeView<SurgeryStationCapitalView>("Surgery");
        auto* root = &view->GetGameObject();
        root->AddComponent<Voredude::Gameplay::SurgeryStationSoundEffects>();
        auto* curtain = engine::GameObject::Create("Curtain", root);
        // The curtain needs a sized sprite, since its travel is taken from that height.
        curtain->AddComponent<engine::SpriteRenderer>()->SetSize({1, 1});
        view->_curtainTransform = curtain;
        view->_workstationServiceParticle = Effect(root, "Operating", "syringe");
        Addons(root, 2);
        view->Bind(station);
        SignalCounter<WorkstationUpgradeFinishedEvent> finished(bus_.Bus());
        // Held in an optional so that the pet can be destroyed in the middle of the case, before
        // the scope ends.
        std::optional<StationPet> pet;
        pet.emplace(std::vector<const ServiceType*>{services_.surgery.get()});
        station->PetContainer()->Store(pet->get());

        ASSERT_NE(BeginTask(*station), nullptr);  // surgery sound, curtains closing
        UpgradeSaveData::Data upgrade;
        upgrade.DataSetId = station->Id();
        upgrade.Level = 1;
        // From here four things are pending at once: the task, the surgery sound, the moving
        // curtain and the upgrade's wait. Each of them has to end with the station.
        bus_.Bus().DispatchEvent(UpgradeClaimedEvent(upgrade, 0));  // glow and a 2.5 s wait
        // Without this frame the sound has been asked for but is not live yet, which is the state
        // the second case needs.
        if (!c.beforeTheSoundArrives) {
            Frames(1);
            ASSERT_EQ(Live("cirurgy"), 1u);
        }
        // Taken while the curtain is on its way, so any further movement after the station has
        // gone will show as a difference.
        const float curtainY = curtain->LocalPosition().y;
        // The pet, the station and maybe the view go in the same frame.
        pet.reset();
        // The station is disposed before its object is destroyed, and the pet has gone before
        // both. The view has to cope with losing them in one frame, without touching either
        // afterwards.
        station->Dispose();
        engine::GameObject::Destroy(&station->GetGameObject());
        if (c.destroyView) engine::GameObject::Destroy(root);
        Frames(1);
        EXPECT_EQ(Live("cirurgy"), 0u) << "stopped without a fade or late start";
        if (!c.destroyView) {
            EXPECT_TRUE(view->IsStopped());
            EXPECT_FALSE(view->_workstationServiceParticle->IsAlive());
            // Twelve frames are 3 s, longer than both the curtain's second and the 2.5 s wait, so
            // anything left running would have shown itself by then.
            Frames(12);
            EXPECT_FLOAT_EQ(curtain->LocalPosition().y, curtainY) << "the curtain tween ended with the view";
        } else {
            Frames(12);
        }
        EXPECT_EQ(finished.count, 0) << "a view that went away announces nothing";
        // Asked again after the 3 s, since a sound that was still starting could come up later
        // than the first check.
        EXPECT_EQ(Live("cirurgy"), 0u);
        // A surviving view is removed here, so that it does not answer events in the next case. In
        // the last case it has already been destroyed.
        if (!c.destroyView) engine::GameObject::Destroy(root);
        Frames(1);
    }
}

TEST_F(WorkstationViews, TheEstheticsWorkLoopRunsOnlyWhileItsTaskRuns) {
    auto* station = MakeStation<EstheticsStation>("Esthetics", services_.esthetics.get());
    auto* view = MakeView<EstheticsView>("Esthetics");
    view->_workstationServiceParticle = Effect(&view->GetGameObject(), "Polish", "sparkles");
    view->Bind(station);
    // Both ends are tried on the same station and view, the completion first. The second round
    // therefore also shows that the loop starts again after it has been stopped.
    for (bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "completed" : "interrupted");
        StationPet pet({services_.esthetics.get()});
        station->PetContainer()->Store(pet.get());
        auto* task = BeginTask(*station);
        ASSERT_NE(task, nullptr);
        Frames(2);
        EXPECT_EQ(Live("workstation_aesthetics"), 1u);
        EXPECT_TRUE(view->IsWorkSoundPlaying());
        if (complete) {
            while (task->InProgress()) WorkFrame(task);
        } else {
            task->Interrupt();
            // An interrupted pet is taken out by hand, before it goes out of scope at the end of
            // this round.
            station->PetContainer()->Remove(pet.get());
        }
        Frames(1);
        EXPECT_EQ(Live("workstation_aesthetics"), 0u);
        EXPECT_FALSE(view->_workstationServiceParticle->IsEmitting());
    }
    // The device is not cleared between the rounds, so 2 means exactly one start for each task.
    EXPECT_EQ(Played("workstation_aesthetics"), 2u);
}
