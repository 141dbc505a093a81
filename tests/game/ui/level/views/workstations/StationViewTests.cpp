// The views of the other stations and the station sounds over real stations: doors, the play
// pen's and the counter's arrival sounds, the locker, the shop's booster effect and shelves,
// the cushion slot, the dirt levels, the kept sounds and the designer data.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "StationViewTestKit.h"
#include "economy/boosters/BoosterEvents.h"
#include "economy/boosters/InGameBooster.h"
#include "engine/core/Log.h"
#include "level/carrying/ContainerSlot.h"
#include "level/carrying/ObjectContainerGroup.h"
#include "level/rules/pets/PetPatience.h"
#include "level/stations/queues/PetShopQueue.h"
#include "level/stations/resting/RestingStations.h"
#include "level/stations/services/TreatmentStations.h"
#include "level/stations/shop/ShopStation.h"
#include "ui/framework/audio/SoundPlayer.h"
#include "ui/level/views/workstations/DirtViews.h"
#include "ui/level/views/workstations/StationSoundEffects.h"
#include "ui/level/views/workstations/StationViewData.h"
#include "ui/level/views/workstations/StationViews.h"

using namespace stationviews_test;
using CushionType = Voredude::Gameplay::Workstations::CushionData::CushionType;
using Voredude::Gameplay::Workstations::CushionSlotView;

namespace {

class StationViews : public StationViewWorld {
protected:
    // A cushion of kind TCushion with one slot for cats.
    template <typename TCushion, typename TSlot>
    TCushion* MakeCushion() {
        // The slot group, the cushion type and the data are all in place before Setup, which comes
        // last. The slot type is a parameter because the terrarium and the plain cushion use
        // different slots.
        auto* object = engine::GameObject::Create("Cushion");
        auto* group = object->AddComponent<GenericPetCushionSlotGroup>();
        auto* slot = engine::GameObject::Create("Slot", object)->AddComponent<TSlot>();
        slot->SetAllowedPets({cat.get()});
        group->AddSlot(slot);
        auto* cushion = object->AddComponent<TCushion>();
        cushion->SetCushionType(CushionType::Default);
        cushion->SetDataSet(bundle_.Set("Cushion"));
        cushion->Setup(0);
        return cushion;
    }
    // Builds a pen with two cat slots and hands back the first through slotOut, which must not be
    // null.
    PlayPen* MakePen(PlayPenPetSlot** slotOut) {
        auto* object = engine::GameObject::Create("PlayPen");
        auto* group = object->AddComponent<ObjectContainerGroup>();
        for (int i = 0; i < 2; ++i) {
            auto* slot = engine::GameObject::Create("Spot" + std::to_string(i), object)
                             ->AddComponent<PlayPenPetSlot>();
            slot->SetAllowedPets({cat.get()});
            group->AddSlot(slot);
            if (i == 0) *slotOut = slot;
        }
        auto* pen = object->AddComponent<PlayPen>();
        pen->SetDataSet(bundle_.Set("PlayPen"));
        pen->Setup(0);
        return pen;
    }
    // A child of the view's object, so the tests can read the door's travel from its local x.
    static engine::GameObject* Door(engine::GameObject* parent, const std::string& name) {
        auto* door = engine::GameObject::Create(name, parent);
        door->AddComponent<engine::SpriteRenderer>()->SetSize({0.4f, 0.8f});
        return door;
    }
    // Names of the sounds started, in order.
    std::vector<std::string> PlayedSounds() {
        // Drops the folder in front of the clip name: "t/workstation_counter" becomes
        // "workstation_counter". A name without a slash stays whole, since npos + 1 wraps to 0.
        std::vector<std::string> names;
        for (auto& r : audio.Device().Played()) names.push_back(r.clip.substr(r.clip.find('/') + 1));
        return names;
    }

    // Slots and pets share this one type object, and the slots are given its raw pointer, so the
    // fixture keeps it alive for the whole test.
    std::shared_ptr<Pets::PetType> cat = StationPet::MakeType();
};

}  // namespace

// Covers two door movements at quarter-second frames: the terrarium's, which picks one of two
// doors, and the gate of the capital pen. Both take half a second to open and half a second to
// shut.
TEST_F(StationViews, DoorsOpenAndCloseOnEveryInteraction) {
    auto* terrarium = MakeCushion<Terrarium, TerrariumSlot>();
    auto* view = MakeView<TerrariumView>("Terrarium");
    view->smallDoor = Door(&view->GetGameObject(), "SmallDoor");
    view->bigDoor = Door(&view->GetGameObject(), "BigDoor");
    view->Bind(terrarium);

    PlayPenPetSlot* spot = nullptr;
    auto* pen = MakePen(&spot);
    auto* penView = MakeView<PlayPenViewCapital>("PlayPen");
    penView->GetGameObject().AddComponent<PlayPenSoundEffects>();
    penView->_doorTransform = Door(&penView->GetGameObject(), "Gate");
    penView->Bind(pen);

    struct Case {
        const char* what;
        bool smallDoorShown;
    };
    // Both cases use the same view, so the door is chosen anew at each interaction from whether
    // the small one is active at that moment.
    for (const Case c : {Case{"the small door when it is shown", true}, Case{"else the big door", false}}) {
        SCOPED_TRACE(c.what);
        audio.Device().Clear();
        view->smallDoor->SetActive(c.smallDoorShown);
        terrarium->RaiseInteraction();
        auto* door = c.smallDoorShown ? view->smallDoor : view->bigDoor;
        EXPECT_EQ(view->CurrentDoor(), door);
        // Two frames of 0.25 s bring the door to its far end at x = 1, and the next two bring it
        // back to 0. Running a different number of frames would catch the door on its way.
        Frames(2);  // 0.5 s: open
        EXPECT_NEAR(door->LocalPosition().x, 1.f, 1e-3f);
        Frames(2);  // shut again
        EXPECT_NEAR(door->LocalPosition().x, 0.f, 1e-3f);
        EXPECT_FALSE(view->IsDoorMoving());
        // The exact list shows that one interaction gives one opening and one closing sound, in
        // that order.
        EXPECT_EQ(PlayedSounds(), (std::vector<std::string>{"workstation_terrarium_openingdoor",
                                                            "workstation_terrarium_closingdoor"}));
    }

    // The capital pen's gate swings out to the left and back when a pet is put in.
    audio.Device().Clear();
    StationPet served({}, "Served", cat);
    pen->PickUpContainer()->Store(served.get());
    Frames(2);
    // The gate moves the other way from the terrarium's doors, so its open position is negative.
    EXPECT_NEAR(penView->_doorTransform->LocalPosition().x, -0.9f, 1e-3f);
    Frames(2);
    EXPECT_NEAR(penView->_doorTransform->LocalPosition().x, 0.f, 1e-3f);
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>{"workstation_playpen"});
    // The count stays at the one sound from putting the pet in.
    pen->PickUpContainer()->Remove(served.get());
    Frames(1);
    EXPECT_EQ(Played("workstation_playpen"), 1u) << "taking a pet out plays nothing";
}

// The counter and the pen each carry their own pitch record. Both sounds start in the same frame,
// so a shared or mixed-up record would show as a wrong pitch.
TEST_F(StationViews, ArrivalSoundsPlayForPetsPutDownWithEachRecordsPitch) {
    // The counter: a plain slot on the station's object stands for the reception's pet slot.
    auto* desk = engine::GameObject::Create("Reception");
    auto* slot = desk->AddComponent<Voredude::Gameplay::ContainerSlot>();
    auto* reception = desk->AddComponent<Voredude::Gameplay::Stations::ShopStation>();  // any station kind
    // The queue, the cleanable and the data are attached before Setup, and the view is bound once
    // the station is ready.
    reception->SetQueue(engine::GameObject::Create("Line")->AddComponent<PetShopQueue>());
    desk->AddComponent<Voredude::Gameplay::Workstations::Cleanable>();
    reception->SetDataSet(bundle_.Set("Shop"));
    reception->Setup(0);
    auto* counter = MakeView<PetReceptionView>("Reception");
    // A range with equal ends gives an exact pitch: 0.5 for the counter here and 1.5 for the pen
    // below.
    counter->_containerSoundEffects._pitchRange = {0.5f, 0.5f};
    counter->Bind(reception);

    PlayPenPetSlot* spot = nullptr;
    auto* pen = MakePen(&spot);
    auto* penView = MakeView<PlayPenView>("PlayPen");
    auto* penSounds = penView->GetGameObject().AddComponent<PlayPenSoundEffects>();
    penSounds->_slotSoundEffects._pitchRange = {1.5f, 1.5f};
    penView->Bind(pen);

    StationPet waiting({services_.grooming.get()}, "Waiting", cat);
    StationPet served({}, "Served", cat);
    slot->Store(waiting.get());
    pen->PickUpContainer()->Store(served.get());  // in the same frame
    Frames(1);
    // Both pets are taken out again before the sounds are read, so the count of two also proves
    // that removals are silent.
    slot->Remove(waiting.get());
    pen->PickUpContainer()->Remove(served.get());
    Frames(1);
    std::vector<std::pair<std::string, float>> played;
    for (auto& r : audio.Device().Played()) played.emplace_back(r.clip, r.pitch);
    ASSERT_EQ(played.size(), 2u) << "removals play nothing";
    // Compared with the clip's full name, folder included, because this test reads the device's
    // records directly instead of using PlayedSounds.
    EXPECT_EQ(played[0], (std::pair<std::string, float>{"t/workstation_counter", 0.5f}));
    EXPECT_EQ(played[1], (std::pair<std::string, float>{"t/workstation_playpen", 1.5f}));
}

// Completing and interrupting the task must both end the running sound and the equipping effect;
// the closing effect belongs to completion alone.
TEST_F(StationViews, TheLockerPlaysItsTwoSoundsAtHalfVolumeAndEndsItsEffect) {
    struct Case {
        const char* what;
        bool complete;
    };
    for (const Case c : {Case{"completed", true}, Case{"interrupted", false}}) {
        SCOPED_TRACE(c.what);
        audio.Device().Clear();
        // Each round builds a new locker and view, so the end effect's play count starts from
        // zero.
        auto* object = engine::GameObject::Create("Locker");
        auto* locker = object->AddComponent<UtilityLocker>();
        locker->SetDataSet(bundle_.Set("UtilityLocker"));
        locker->Setup(0);
        auto* view = MakeView<UtilityLockerView>("Locker");
        view->_equippingParticles = Effect(&view->GetGameObject(), "Equipping", "hand");
        view->_equipEndParticles = Effect(&view->GetGameObject(), "Equipped", "check");
        view->Bind(locker);

        locker->Task()->Begin();
        Frames(1);
        EXPECT_EQ(PlayedSounds(), (std::vector<std::string>{"workstation_gloves_cabinet", "courier_gloves"}));
        // Checks the gain of both sounds, not just the first.
        for (auto& r : audio.Device().Played()) EXPECT_FLOAT_EQ(r.gain, 0.5f) << r.clip;
        EXPECT_TRUE(view->IsTaskAudioPlaying());
        EXPECT_TRUE(view->_equippingParticles->IsEmitting());
        // Performing the full duration in one call completes the task; Interrupt ends it without
        // completion.
        if (c.complete)
            locker->Task()->Perform(locker->Task()->Duration());
        else
            locker->Task()->Interrupt();
        // No frame runs after the task ends, so the sound and the effect have to stop within the
        // task's own notification.
        EXPECT_FALSE(view->IsTaskAudioPlaying());
        EXPECT_EQ(Live("courier_gloves"), 0u);
        EXPECT_FALSE(view->_equippingParticles->IsEmitting());
        EXPECT_EQ(view->_equipEndParticles->PlayCount(), c.complete ? 1 : 0);
    }
}

// One shop drives two views. The shelves show how much stock is left, while the booster effect
// depends on the booster being active and on no sale running.
TEST_F(StationViews, ShelvesFollowTheStockAndTheBoosterEffectPausesDuringSales) {
    auto* object = engine::GameObject::Create("Shop");
    object->AddComponent<Voredude::Gameplay::Workstations::Cleanable>();
    auto* shop = object->AddComponent<ShopStation>();
    shop->SetQueue(engine::GameObject::Create("Line")->AddComponent<PetShopQueue>());
    shop->SetDataSet(bundle_.Set("Shop"));

    auto* view = MakeView<ShopView>("Shop");
    view->_workstationMaintenanceBoosterParticles =
        Effect(&view->GetGameObject(), "Maintenance", "lightning");
    auto* shelves = view->GetGameObject().AddComponent<RefillableView>();
    // Starts hidden, so only the shelves' view can make it appear once the stock runs out.
    auto* emptySign = engine::GameObject::Create("Empty", &view->GetGameObject());
    emptySign->SetActive(false);
    shelves->_dirtView = emptySign;
    auto bone = engine::EmojiSprites::Get("bone"), bowl = engine::EmojiSprites::Get("bowl"),
         box = engine::EmojiSprites::Get("box");
    // Each shelf's sprites run from full to empty: index 0 after a restock, index 2 when there is
    // nothing left.
    for (int i = 0; i < 2; ++i) {
        auto* renderer = engine::GameObject::Create("Shelf" + std::to_string(i), &view->GetGameObject())
                             ->AddComponent<engine::SpriteRenderer>();
        shelves->_refillableSprites.push_back({renderer, {bone, bowl, box}});
    }
    shelves->Bind(shop);  // before the set-up: waits for it
    view->Bind(shop);
    shop->Setup(0);  // four sales
    ASSERT_EQ(shop->Stock(), 4);

    // The least a client needs to be: an entity that can shop. Its handlers are empty because the
    // test watches the shop and its views only.
    struct Client : Voredude::Entity, ICanShop {
        void HandleShoppingStarted() override {}
        void HandleShoppingFinished(int) override {}
    };
    auto* client = engine::GameObject::Create("Client")->AddComponent<Client>();
    shop->Request(client);
    Voredude::Boosters::CleanStationBooster booster;
    bus_.Bus().DispatchEvent(Voredude::Boosters::Events::WorkstationMaintenanceBoosterEvent(0.5f));
    auto* glow = view->_workstationMaintenanceBoosterParticles;
    EXPECT_TRUE(glow->IsEmitting());

    // Reads the shelves anew at each call, so the same helper serves after every sale and after
    // the restock.
    auto indices = [&] {
        std::vector<int> out;
        for (auto& shelf : shelves->_refillableSprites) out.push_back(shelf.CurrentIndex);
        return out;
    };
    // Four sales over three sprites: the index goes from 0 to 1 and then 2, and stays on the last
    // sprite for the remaining two sales.
    const std::vector<std::vector<int>> afterSale = {{1, 1}, {2, 2}, {2, 2}, {2, 2}};
    for (size_t sale = 0; sale < afterSale.size(); ++sale) {
        SCOPED_TRACE(sale);
        shop->Task()->Begin();
        EXPECT_FALSE(glow->IsEmitting()) << "hidden while a sale runs";
        shop->Task()->Perform(shop->Task()->Duration());
        EXPECT_TRUE(glow->IsEmitting()) << "back after it";
        EXPECT_EQ(indices(), afterSale[sale]);
        // The index alone could be right while the old picture stayed up, so the drawn sprite is
        // compared as well.
        EXPECT_EQ(shelves->_refillableSprites[0].Renderer->GetSprite(),
                  shelves->_refillableSprites[0].Sprites[afterSale[sale][0]]);
    }
    EXPECT_TRUE(shop->IsEmpty());
    EXPECT_TRUE(emptySign->ActiveSelf());

    // The restock is the cleanable's task: full shelves and no sign.
    std::vector<GameplayTask*> tasks;
    shop->GetAvailableTasks(tasks);
    // With the shop empty, the restock is the single task on offer, so tasks[0] can be used
    // without searching.
    ASSERT_EQ(tasks.size(), 1u);
    tasks[0]->Begin();
    tasks[0]->Perform(tasks[0]->Duration());
    EXPECT_EQ(indices(), (std::vector<int>{0, 0}));
    EXPECT_FALSE(emptySign->ActiveSelf());

    // Stop ends the booster for good. The sale that follows would bring the effect back if it had
    // only been paused, and it is possible because the shop was just restocked.
    shop->Stop();
    EXPECT_FALSE(glow->IsEmitting());
    shop->Task()->Begin();
    shop->Task()->Perform(shop->Task()->Duration());
    EXPECT_FALSE(glow->IsEmitting()) << "the booster ended with the level";
}

// The slot view reacts to two sources: the slot itself when a pet is stored, and the patience of
// the pet lying in it.
TEST_F(StationViews, TheCushionSlotSoundsWhenAPetLiesDownAndWhenItsPatienceIsFull) {
    auto* cushion = MakeCushion<GenericPetCushion, GenericPetCushionSlot>();
    // Uses at(), which throws if Setup left no active slot, rather than reading past the end.
    auto* slot = cushion->SlotGroup()->ActiveSlots().at(0);
    auto* view = engine::GameObject::Create("CushionSlotView")->AddComponent<CushionSlotView>();
    view->_serviceFinishedParticles = Effect(&view->GetGameObject(), "Filled", "hearts");
    view->Bind(slot);
    StationPet pet({services_.grooming.get()}, "Resting", cat);
    slot->Store(pet.get());
    Frames(1);
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>{"workstation_cushion"});
    // Set on the pet's own component while it is in the slot; the view must be listening to this
    // pet by then.
    pet->GetGameObject().GetComponent<Voredude::Gameplay::Pets::PetPatience>()->SetCurrentPatienceLevel(0,
                                                                                                        true);
    Frames(1);
    EXPECT_EQ(PlayedSounds(), (std::vector<std::string>{"workstation_cushion", "task_finished"}));
    EXPECT_TRUE(view->_serviceFinishedParticles->IsEmitting());
    slot->Remove(pet.get());
    Frames(1);
    // The list still holds the two earlier sounds, so a third would mean that the removal made a
    // noise.
    EXPECT_EQ(PlayedSounds().size(), 2u) << "getting up plays nothing";
}

// Goes through the dirt first by way of the real station and then by direct calls, for a station
// below the add-on's level and one exactly at it.
TEST_F(StationViews, DirtLevelsFollowTheStationAndAddOnDirtNeedsItsLevel) {
    struct Case {
        int stationLevel;
        bool expectAddon;
    };
    // The add-on dirt asks for level 2: level 0 is too low, and level 2 is just enough, which
    // shows that the limit itself counts.
    for (const Case c : {Case{0, false}, Case{2, true}}) {
        SCOPED_TRACE(c.stationLevel);
        auto* station = MakeStation<GroomingStation>("Grooming", services_.grooming.get(), c.stationLevel);
        auto* view = engine::GameObject::Create("Dirt")->AddComponent<CleanableView>();
        // Pieces start inactive, so whatever is shown later was switched on by the view.
        auto make = [&](const std::string& name) {
            auto* o = engine::GameObject::Create(name, &view->GetGameObject());
            o->SetActive(false);
            return o;
        };
        view->_dirtView = make("Dirt");
        view->_dirtyLevels = {make("Level0"), make("Level1"), make("Level2")};
        view->_addonDirt = {{make("AddonDirt"), 2}};
        view->Bind(station);
        // Writes the visible pieces as text: an x or a dot for each level, a plus for the add-on
        // dirt and " dirt" for the main one. Levels 0 and 1 with the add-on read "xx.+".
        auto shown = [&] {
            std::string s;
            for (auto* level : view->_dirtyLevels) s += level->ActiveSelf() ? "x" : ".";
            return s + (view->_addonDirt[0].AddonDirtSprite->ActiveSelf() ? "+" : "") +
                   (view->_dirtView->ActiveSelf() ? " dirt" : "");
        };
        while (!station->Cleanable()->IsDirty()) station->FinishService();
        EXPECT_EQ(shown(), std::string("xxx") + (c.expectAddon ? "+" : "") + " dirt");
        // The worker cleans it (no uses are counted any more).
        std::vector<GameplayTask*> tasks;
        station->GetAvailableTasks(tasks);
        ASSERT_FALSE(tasks.empty());
        tasks.front()->Begin();
        tasks.front()->Perform(tasks.front()->Duration());
        // Cleaning hides the levels, the add-on dirt and the main dirt together, which is also the
        // starting point for the table below.
        EXPECT_EQ(shown(), "...");

        // The rest of the table, as the view reads it.
        struct Step {
            bool isDirty;
            int uses;
            std::string expect;
        };
        const std::string addon = c.expectAddon ? "+" : "";
        // Each step builds on the one before. One use shows levels 0 and 1; a dirty station with
        // no uses keeps them; three uses show all three. Going back to one use takes nothing away,
        // since dirt does not shrink by itself, and only a station that is neither dirty nor used
        // is cleared.
        for (const Step& step :
             {Step{false, 1, "xx." + addon}, Step{true, 0, "xx." + addon}, Step{true, 3, "xxx" + addon},
              Step{false, 1, "xxx" + addon}, Step{false, 0, "..."}}) {
            view->EvaluateDirtyLevel(step.isDirty, step.uses);
            EXPECT_EQ(shown(), step.expect) << step.isDirty << " " << step.uses;
        }
        // Starts from the cleared state the table ended in. Unlike the direct evaluations above,
        // this also shows the main dirt.
        view->ForceMaxDirtyLevel();
        EXPECT_EQ(shown(), "xxx" + addon + " dirt");
    }
}

// A kept sound may be asked to play or stop at any moment. It must not start twice, and once its
// clip is over it must not touch the pooled player it used.
TEST_F(StationViews, KeptSoundsNeverDoubleAndForgetAPlayerThatMovedOn) {
    auto* object = engine::GameObject::Create("Surgery");
    auto* sounds = object->AddComponent<Voredude::Gameplay::SurgeryStationSoundEffects>();
    sounds->PlaySurgerySound();
    sounds->PlaySurgerySound();  // while it is starting
    Frames(1);
    sounds->PlaySurgerySound();  // while it runs
    Frames(1);
    // Three calls, made before the start, while starting and while running, give a single sound.
    EXPECT_EQ(Played("cirurgy"), 1u);
    // Four frames of 0.25 s cover the whole second, so the clip is over and its player is free
    // again.
    Frames(4);  // the one-second clip has ended
    EXPECT_EQ(Live("cirurgy"), 0u);
    sounds->StopSurgerySound();  // nothing to stop

    // Its pooled player now plays something else: a stop of the surgery leaves that alone.
    ZizivodiVuruv::SoundPlayerProperties looping;
    // Looping keeps this sound alive, so if it goes quiet, something has stopped it.
    looping.Loop = true;
    Voredude::Gameplay::Workstations::View::KeptSound other("other_sound", looping, "Effects");
    other.Play();
    Frames(1);
    ASSERT_EQ(Live("other_sound"), 1u);
    // Repeats the stop now that the player may belong to the other sound; the live count of that
    // sound must not change.
    sounds->StopSurgerySound();
    EXPECT_EQ(Live("other_sound"), 1u);
    sounds->PlaySurgerySound();
    Frames(1);
    EXPECT_EQ(Played("cirurgy"), 2u) << "a new play after the end starts again";
    // The second surgery sound has run for only 0.25 s of its one second, so it would still be
    // live after the next frame if destroying the object did not stop it.
    engine::GameObject::Destroy(object);
    Frames(1);
    EXPECT_EQ(Live("cirurgy"), 0u) << "gone with its object";
    // Looping, so it would not end by itself.
    other.Stop();
}

// Guards two things: the shipped data and the defaults in the code agree, and a bad entry falls
// back to its default without spoiling the rest.
TEST(StationViewData, ShippedValuesAreTheDefaultsAndBadValuesKeepThem) {
    const StationViewData defaults;
    const auto& shipped = StationViewData::Default();
    EXPECT_EQ(shipped.levelUpAnimationTrigger, defaults.levelUpAnimationTrigger);
    EXPECT_FLOAT_EQ(shipped.animationWaitTimer, 2.5f);
    EXPECT_EQ(shipped.cleanStationBoosterAnimationMs, 4000);
    EXPECT_EQ(shipped.curtainEase, defaults.curtainEase);
    EXPECT_EQ(shipped.containerPitchRange, (engine::Vector2{0.9f, 1.1f}));
    EXPECT_EQ(shipped.cushionFilledSound, "task_finished");

    // Has to exist before the parse below, so that the errors it logs are caught.
    engine::LogCapture log;
    // Four kinds of bad value: text for a number, an unknown ease name, a range whose first value
    // is above its second, and a number for text. The last key is valid and must still be taken,
    // so its 1.5 shows that parsing goes on after errors.
    auto data = StationViewData::FromJson(nlohmann::json::parse(
        R"({"animationWaitTimer": "long", "curtainEase": "Wobbly", "containerPitchRange": [1.2, 0.8],
            "dryerSound": 7, "terrariumDoorOpenX": 1.5})"));
    EXPECT_FLOAT_EQ(data.animationWaitTimer, 2.5f);
    EXPECT_EQ(data.curtainEase, defaults.curtainEase);
    EXPECT_EQ(data.containerPitchRange, defaults.containerPitchRange);
    EXPECT_EQ(data.dryerSound, "workstation_shower_dryer");
    EXPECT_FLOAT_EQ(data.terrariumDoorOpenX, 1.5f);
    // Every rejected entry has to name its key in an error, so that a designer can find it.
    for (const char* key : {"animationWaitTimer", "curtainEase", "containerPitchRange", "dryerSound"})
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, key)) << key;
}
