// The rescued pet and its cutscenes over the real save modules and the event bus: which won
// level plays which cutscene and when the animal counts as rescued, when a loaded shop shows its
// animal, its wandering picks, and what a typed name becomes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "IdleTestSupport.h"
#include "core/navigation/Waypoint.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "idle/events/IdleEventCommands.h"
#include "idle/events/IdleEvents.h"
#include "idle/events/PetRescuedEvent.h"
#include "idle/petshop/PetShopData.h"
#include "idle/petshop/PetShopDataSet.h"
#include "idle/rescue/PetNameConstantProvider.h"
#include "idle/rescue/RescueCutscene.h"
#include "idle/rescue/RescueCutscenesManager.h"
#include "idle/rescue/RescueWaypointProvider.h"
#include "idle/rescue/RescuedPet.h"
#include "idle/rescue/RescuedPetManager.h"
#include "idle/rescue/RescuedPetName.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/EffectView.h"
#include "ui/idle/rescue/RescueDialogueViews.h"

namespace {

using Voredude::Idle::PetShop::PetShopData;
using Voredude::Idle::Rescue::RescueCutscenesDataSet;
using Voredude::Idle::Rescue::RescuedPet;
using Voredude::Idle::Rescue::RescuedPetManager;
using Voredude::Idle::Rescue::RescuedPetName;
using Voredude::Idle::Rescue::RescuedPetTemplate;

constexpr const char* kShop = "pet_shop_001";

// A shop with cutscenes after level indexes 0, 2 and 4 and the rescue at 2. The dialogues are
// not shipped ones, so each cutscene ends at once (logged) when it runs.
std::shared_ptr<PetShopData> StoryShop() {
    auto shop = std::make_shared<PetShopData>(kShop);
    shop->SetRescue(RescueCutscenesDataSet({{"Test_Intro", 0}, {"Test_Rescue", 2}, {"Test_Later", 4}}, 2),
                    RescuedPetTemplate{});
    return shop;
}

struct Listener {
    idle_test::IdleHarness& idle;
    std::vector<std::shared_ptr<Voredude::Idle::IIdleEvent>> queued;
    int rescued = 0;
    int registered = 0;
    explicit Listener(idle_test::IdleHarness& harness) : idle(harness) {
        idle.Bus().AddEventListener<Voredude::Idle::Events::IdleEventTriggered>(this, &Listener::OnQueued);
        idle.Bus().AddEventListener<Voredude::Idle::Events::PetRescuedEvent>(this, &Listener::OnRescued);
        idle.Bus().AddEventListener<Voredude::Dialogues::RescuedPetNameRegisteredEvent>(
            this, &Listener::OnRegistered);
    }
    ~Listener() {
        idle.Bus().RemoveEventListener<Voredude::Idle::Events::IdleEventTriggered>(this, &Listener::OnQueued);
        idle.Bus().RemoveEventListener<Voredude::Idle::Events::PetRescuedEvent>(this, &Listener::OnRescued);
        idle.Bus().RemoveEventListener<Voredude::Dialogues::RescuedPetNameRegisteredEvent>(
            this, &Listener::OnRegistered);
    }
    void OnQueued(Voredude::Idle::Events::IdleEventTriggered* e) { queued.push_back(e->Event); }
    void OnRescued(Voredude::Idle::Events::PetRescuedEvent*) { ++rescued; }
    void OnRegistered(Voredude::Dialogues::RescuedPetNameRegisteredEvent*) { ++registered; }
};

// The shop's rescue points: a spawn point, a hiding place and the wandering points given.
struct Points {
    engine::GameObject* root = engine::GameObject::Create("RescueWaypoints");
    Voredude::Idle::Rescue::Movement::RescueWaypointProvider* provider = nullptr;
    explicit Points(int wandering) {
        root->SetActive(false);
        provider = root->AddComponent<Voredude::Idle::Rescue::Movement::RescueWaypointProvider>();
        provider->_spawnPoint = Make("Spawn", 0);
        provider->_hideWaypoint = Make("Hide", -3);
        for (int i = 0; i < wandering; ++i) provider->_waypoints.push_back(Make("W", 1.0f + i));
        root->SetActive(true);
    }
    ~Points() { engine::GameObject::Destroy(root); }
    Voredude::Waypoint* Make(const char* name, float x) {
        auto* object = engine::GameObject::Create(name, root);
        object->SetPosition({x, 0, 0});
        return object->AddComponent<Voredude::Waypoint>();
    }
};

struct PetFixture {
    idle_test::IdleHarness idle;
    Listener listener{idle};
    std::shared_ptr<PetShopData> shop = StoryShop();
    engine::GameObject* object = engine::GameObject::Create(RescuedPetManager::ObjectName);
    RescuedPetManager* manager = object->AddComponent<RescuedPetManager>();
    int made = 0;
    PetFixture() {
        manager->_instantiate = [this](const RescuedPetTemplate&, engine::Vector3 at,
                                       engine::GameObject& parent) {
            ++made;
            auto* pet = engine::GameObject::Create("RescuedPet", &parent);
            pet->SetPosition(at);
            return pet->AddComponent<RescuedPet>();
        };
        manager->Setup(Voredude::Idle::PetShop::PetShopDataSet::Load());
    }
    ~PetFixture() {
        manager->Dispose();
        engine::GameObject::Destroy(object);
    }
    void Load(int levelsCompleted) {
        idle.Shops().GetData(kShop);
        idle.Shops().SetLevelsCompleted(kShop, levelsCompleted, 0, false);
        Voredude::Idle::Events::PetShopLoadedEvent loaded(shop.get(), nullptr);
        idle.Bus().DispatchEvent(loaded);
    }
};

}  // namespace

TEST(RescuedPetName, ATypedNameIsKeptAsLiteralTextTrimmedCappedAndClean) {
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"Whiskers", "Whiskers"},
        {"   Tom  ", "Tom"},
        {"T\x01o\x7Fm\n", "Tom"},
        {"\tLine\r\nBreak", "LineBreak"},
        // A pattern stays text: the texts show it as it stands.
        {"{PlayerName}", "{PlayerName}"},
        {"{0:D3}%s", "{0:D3}%s"},
        // At most 16 characters, counted as characters and never cutting one in half.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3"
         "\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3"
         "\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"\xF0\x9F\x90\x88 Kitty", "\xF0\x9F\x90\x88 Kitty"},
        // A cut that ends on a space drops it.
        {"Fifteen letters x", "Fifteen letters"},
        // Broken UTF-8 is dropped, the rest kept.
        {"Bad\xC3 name\xFF", "Bad name"},
        {"\xC0\xAF"
         "Overlong",
         "Overlong"},
        // Nothing printable: nothing.
        {"", ""},
        {"   \t\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RescuedPetName::Clean(c.typed), c.kept) << "typed: " << c.typed;
}

TEST(RescueCutscenes, EachPlaysAfterItsLevelAndThoseFromTheRescueLevelOnRescueThePet) {
    idle_test::IdleHarness idle;
    engine::LogCapture log;
    Listener listener(idle);
    auto shop = StoryShop();
    Voredude::Idle::Rescue::RescueCutscenesManager manager;
    manager.Setup([&] { return shop.get(); });
    struct Case {
        int wonLevelIndex;
        const char* cutscene;  // none: nothing is queued
        bool rescues;          // its end announces the rescue
    } cases[] = {
        {1, nullptr, false}, {0, "Test_Intro", false}, {2, "Test_Rescue", true},
        {3, nullptr, false}, {4, "Test_Later", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wonLevelIndex);
        listener.queued.clear();
        manager.PlayCutsceneAfter(c.wonLevelIndex);
        const int before = listener.rescued;
        if (!c.cutscene) {
            EXPECT_TRUE(listener.queued.empty());
            EXPECT_EQ(listener.rescued, before);
            continue;
        }
        ASSERT_EQ(listener.queued.size(), 1u);
        auto* cutscene = dynamic_cast<Voredude::Idle::Rescue::RescueCutscene*>(listener.queued[0].get());
        ASSERT_NE(cutscene, nullptr);
        EXPECT_EQ(cutscene->CutsceneData().DialogueName(), c.cutscene);
        EXPECT_EQ(cutscene->Priority(), 3);
        EXPECT_TRUE(cutscene->BlockLevelStart());
        EXPECT_TRUE(cutscene->DisableCameraInput());
        EXPECT_FALSE(cutscene->BypassOpenedScreens());
        // Queued, not yet played: nothing is rescued before the cutscene has ended.
        EXPECT_EQ(listener.rescued, before);
        int finished = 0;
        auto connection = cutscene->OnFinished().Connect([&](Voredude::Idle::IIdleEvent*) { ++finished; });
        cutscene->Execute();
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(listener.rescued, before + (c.rescues ? 1 : 0));
    }
    EXPECT_TRUE(log.Contains("Cannot play the cutscene 'Test_Rescue'"));
    // A shop without a story plays nothing.
    auto plain = std::make_shared<PetShopData>(kShop);
    shop = plain;
    listener.queued.clear();
    manager.PlayCutsceneAfter(0);
    EXPECT_TRUE(listener.queued.empty());
    manager.Dispose();
}

TEST(RescuedPet, AShopShowsItsPetOnceItsRescueIsCompleteAndNeverTwo) {
    PetFixture f;
    Points points(3);
    struct Case {
        int levelsCompleted;
        bool shown;
    } cases[] = {{0, false}, {2, false}, {3, true}, {12, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelsCompleted);
        f.Load(c.levelsCompleted);
        EXPECT_EQ(f.manager->Pet() != nullptr, c.shown);
    }
    // Another load replaces the pet; the rescue while one is there makes no second.
    const int made = f.made;
    f.idle.Bus().DispatchEvent(Voredude::Idle::Events::PetRescuedEvent());
    EXPECT_EQ(f.made, made);
    // Before the rescue there is none; the rescue's announcement brings it, at the spawn point.
    f.Load(2);
    ASSERT_EQ(f.manager->Pet(), nullptr);
    f.idle.Bus().DispatchEvent(Voredude::Idle::Events::PetRescuedEvent());
    ASSERT_NE(f.manager->Pet(), nullptr);
    EXPECT_EQ(f.manager->Pet()->CurrentWaypoint(), points.provider->_spawnPoint);
    EXPECT_EQ(f.manager->Pet()->Waypoints().size(), 3u);
    EXPECT_EQ(f.made, made + 1);
}

TEST(RescuedPet, WandersAnywhereButItsSpawnPointAndSaysSoWhenThereIsNowhereElse) {
    PetFixture f;
    {
        Points points(4);
        f.Load(3);
        auto* pet = f.manager->Pet();
        ASSERT_NE(pet, nullptr);
        for (int i = 0; i < 200; ++i) {
            auto* picked = pet->GetRandomWaypoint();
            EXPECT_NE(picked, points.provider->_spawnPoint);
        }
        EXPECT_EQ(pet->GetHidingWaypoint(), points.provider->_hideWaypoint);
    }
    engine::LogCapture log;
    Points only(0);
    // Only the spawn point to go to: the provider says it has none, every pick says so too.
    only.provider->_waypoints = {only.provider->_spawnPoint};
    f.Load(3);
    auto* pet = f.manager->Pet();
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->GetRandomWaypoint(), only.provider->_spawnPoint);
    EXPECT_TRUE(log.Contains("Sanity break on GetRandomWaypoint"));
    only.provider->_waypoints.clear();
    f.Load(3);
    EXPECT_TRUE(log.Contains("Cannot find rescue waypoints"));
}

TEST(RescuedPet, ATypedNameIsStoredCleanedAndAnsweredAndAnEmptyOneIsRefused) {
    PetFixture f;
    Points points(2);
    f.Load(3);
    f.idle.Bus().DispatchEvent(Voredude::Dialogues::RescuedPetNameSetEvent("  {PlayerName}\n "));
    EXPECT_EQ(f.idle.Shops().GetData(kShop).RescuedPetName, "{PlayerName}");
    EXPECT_EQ(f.listener.registered, 1);
    // Nothing printable keeps the name before and answers nothing: the step stays.
    f.idle.Bus().DispatchEvent(Voredude::Dialogues::RescuedPetNameSetEvent(" \t "));
    EXPECT_EQ(f.idle.Shops().GetData(kShop).RescuedPetName, "{PlayerName}");
    EXPECT_EQ(f.listener.registered, 1);
    // The constant of the shop's name key follows at once, and the name survives a restart.
    f.idle.Bus().DispatchEvent(Voredude::Dialogues::RescuedPetNameSetEvent("Tom"));
    EXPECT_EQ(f.listener.registered, 2);
    ASSERT_NE(f.manager->NameProvider(), nullptr);
    EXPECT_EQ(f.manager->NameProvider()->GetConstants().at("RescuedPetName_001"), "Tom");
    f.idle.Restart();
    EXPECT_EQ(f.idle.Shops().GetData(kShop).RescuedPetName, "Tom");
}

// The shipped stories: every shop names an animal and cutscenes whose dialogues are shipped, the
// one of its rescue level has the naming step (shown by the naming view), and its scene bundle
// has the points its animal appears at, hides at and wanders between.
TEST(RescueContent, EveryShopTellsItsRescueWithANamingStepAndHasItsAnimalsPoints) {
    Voredude::Idle::Rescue::View::RegisterRescueDialogueKinds();
    Voredude::Dialogues::DialogueLibrary library(std::filesystem::path(PETSHOP_SOURCE_DATA_DIR) /
                                                 "dialogues");
    for (const char* key : {"pet_shop_001", "pet_shop_002"}) {
        SCOPED_TRACE(key);
        const auto folder = std::filesystem::path(PETSHOP_SOURCE_DATA_DIR) / "Bundles/Android" / key;
        std::ifstream file(folder / "PetShopData.json");
        auto shop = PetShopData::FromJson(nlohmann::json::parse(file));
        ASSERT_TRUE(shop->RescuedPet().has_value());
        const auto& story = shop->RescueCutscenes();
        bool rescued = false;
        for (const auto& cutscene : story.CutsceneSet()) {
            SCOPED_TRACE(cutscene.DialogueName());
            auto* dialogue = library.Dialogue(cutscene.DialogueName());
            ASSERT_NE(dialogue, nullptr);
            EXPECT_FALSE(dialogue->Skippable()) << "a skipped rescue would leave the animal unnamed";
            int naming = 0;
            for (const auto& step : dialogue->Steps()) {
                if (!dynamic_cast<Voredude::Dialogues::InputViewData*>(step.get())) continue;
                ++naming;
                ASSERT_NE(step->View(), nullptr);
                EXPECT_EQ(step->View()->Name, "InputView");
            }
            const bool isRescue = cutscene.PlayAfterLevelIndex() == story.RescueLevelIndex();
            EXPECT_EQ(naming, isRescue ? 1 : 0);
            rescued = rescued || isRescue;
        }
        EXPECT_TRUE(rescued) << "no cutscene plays after the rescue level";
        std::ifstream pointsFile(folder / "rescue.json");
        ASSERT_TRUE(pointsFile.good());
        const auto points = nlohmann::json::parse(pointsFile);
        EXPECT_TRUE(points.contains("spawn"));
        EXPECT_TRUE(points.contains("hide"));
        EXPECT_GE(points.value("waypoints", nlohmann::json::array()).size(), 2u);
    }
}

// A game that ended between the rescue level's win and its cutscene: at the next load of that
// shop the rescue plays again while its animal has no name; never before the rescue, never once
// it is named.
TEST(RescueCutscenes, AnUnnamedRescuedPetsRescuePlaysAgainWhenItsShopLoads) {
    idle_test::IdleHarness idle;
    Listener listener(idle);
    auto shop = StoryShop();
    Voredude::Idle::Rescue::RescueCutscenesManager manager;
    manager.Setup([&] { return shop.get(); });
    struct Case {
        int levelsCompleted;
        const char* name;
        bool plays;
    } cases[] = {{0, "PetName", false}, {2, "PetName", false}, {3, "PetName", true},
                 {12, "PetName", true}, {3, "Tom", false},     {12, "Tom", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.levelsCompleted) + " " + c.name);
        idle.Shops().GetData(kShop);
        idle.Shops().SetLevelsCompleted(kShop, c.levelsCompleted, 0, false);
        idle.Shops().SetRescuedPetName(kShop, c.name);
        listener.queued.clear();
        Voredude::Idle::Events::PetShopLoadedEvent loaded(shop.get(), nullptr);
        idle.Bus().DispatchEvent(loaded);
        ASSERT_EQ(listener.queued.size(), c.plays ? 1u : 0u);
        if (!c.plays) continue;
        auto* cutscene = dynamic_cast<Voredude::Idle::Rescue::RescueCutscene*>(listener.queued[0].get());
        ASSERT_NE(cutscene, nullptr);
        EXPECT_EQ(cutscene->CutsceneData().DialogueName(), "Test_Rescue");
    }
    manager.Dispose();
}
