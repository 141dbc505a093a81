// Pet appearances unlocked by the pet shops' remote lists and saved progress, the priority
// appearance of a level, and the claimed flags in "SaveData.db".
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "BuildPaths.h"
#include "content/BundleResources.h"
#include "content/BundleResourcesProvider.h"
#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/content/RemoteConfigTestSupport.h"
#include "game/persistence/save/SaveTestSupport.h"
#include "level/pets/PetBreedProvider.h"
#include "level/pets/SkinSystem.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/pets/PetBreed.h"
#include "level/rules/pets/appearances/PetAppearanceManager.h"
#include "level/rules/pets/appearances/PetAppearancesSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveConflictResolver.h"
#include "persistence/save/SaveData.h"
#include "persistence/save/SaveService.h"
#include "services/storage/StorageService.h"

using namespace Voredude::Gameplay;
using namespace Voredude::Gameplay::Pets;
using Voredude::SaveService::PetShopSaveData;

namespace {

// Puts the appearance manager on real breed data with a faked remote config. Breeds, bundle
// provider, services, random generator and assets path are process-wide, so what the constructor
// installs the destructor has to take back, or the next test would inherit it.
class PetAppearancesTest : public ::testing::Test {
protected:
    PetAppearancesTest() {
        engine::Folders::SetStreamingAssetsPath(std::filesystem::path(PETSHOP_FIXTURES_DIR) / "pet-kinds");
        auto provider = std::make_unique<ZizivodiVuruv::AssetBundleSimplified::BundleResourcesProvider>();
        provider->Init();
        ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(std::move(provider));
        // Breeds already read by an earlier test are dropped, so that the next lookup reads them
        // from the folder set above.
        PetBreedProvider::Clear();
        ServiceLocator::GameServices::RegisterService<Voredude::IEventManager>(&events);
        // A fixed seed makes the random picks the same on every run, which the test that collects
        // 30 draws relies on.
        engine::Random::Default().Seed(3);
    }
    ~PetAppearancesTest() override {
        // The manager is disposed while the event manager is still registered. The members
        // themselves outlive this body and then go in reverse order of declaration, so the manager
        // goes before the saved progress and the events it was given.
        manager.Dispose();
        ServiceLocator::GameServices::DeregisterService<Voredude::RemoteConfig::IRemoteConfigService>();
        ServiceLocator::GameServices::DeregisterService<Voredude::IEventManager>();
        PetBreedProvider::Clear();
        ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(nullptr);
        engine::Folders::SetStreamingAssetsPath({});
    }

    // Remote lists by pet shop; pet_shop_001 has 4 levels completed.
    void Setup(const std::map<std::string, std::string>& lists) {
        auto& remote = config.Start(lists);
        ServiceLocator::GameServices::RegisterService<Voredude::RemoteConfig::IRemoteConfigService>(&remote);
        PetShopSaveData::Data shop;
        shop.PetShopKey = "pet_shop_001";
        // The unlock level is inclusive: with 4 levels completed a look unlocked at 4 is open and
        // one at 5 is still locked.
        shop.LevelsCompleted = 4;
        // The manager is handed the progress by reference, so the fixture keeps it alive for as
        // long as the manager.
        saved = std::make_unique<PetShopSaveData>(std::vector<PetShopSaveData::Data>{shop});
        manager.Setup({"pet_shop_001", "pet_shop_002"}, *saved);
    }
    void BeginLevel(const std::string& shop, int index) {
        // The level start reaches the manager through the registered event manager, as it does in
        // play, and not by a direct call.
        Events::LevelBeginEvent begin(shop, nullptr, index, nullptr, {});
        events.DispatchEvent(begin);
    }
    static PetBreed& Rex() { return *PetBreedProvider::GetBreed("Rex"); }

    content_test::RemoteConfigHarness config;
    Voredude::KVEventManager events;
    std::unique_ptr<PetShopSaveData> saved;
    PetAppearanceManager manager;
};

// For a shop with 4 completed levels this opens rex_brown and rex_black and leaves rex_spotted one
// level short. No breed in the fixture has a look called ghost_white.
const char* ShopOne = R"({"AppearanceList": [{"Id": "rex_brown", "UnlockedAtLevel": 0},
    {"Id": "rex_black", "UnlockedAtLevel": 4}, {"Id": "rex_spotted", "UnlockedAtLevel": 5},
    {"Id": "ghost_white", "UnlockedAtLevel": 0}]})";

}  // namespace

TEST_F(PetAppearancesTest, AppearancesUnlockByCompletedLevelsAndTheNewOneGoesToTheLevelThatUnlocksIt) {
    engine::LogCapture log;
    Setup({{"pet_shop_001_PetAppearances", ShopOne},
           {"pet_shop_002_PetAppearances",
            R"({"AppearanceList": [{"Id": "rex_brown", "UnlockedAtLevel": 9}]})"}});
    EXPECT_TRUE(manager.HasUnlockedAppearance(Rex()));
    // An id without a breed still counts as unlocked and keeps its place in the list, although no
    // pet can wear it. The second shop has no saved progress, so its entry at level 9 adds
    // nothing.
    EXPECT_EQ(manager.UnlockedIds(), (std::vector<std::string>{"rex_brown", "rex_black", "ghost_white"}));
    // An unknown id is reported and the rest of the list is used.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "[PetAppearanceManager] PetAppearance RemoteData without compatible breed! Id: "
                             "ghost_white, PetShop: pet_shop_001"));
    // An id listed by two shops is reported once under each shop's key, so both messages have to
    // be there.
    for (const char* shop : {"pet_shop_001", "pet_shop_002"}) {
        EXPECT_TRUE(log.Contains(
            engine::LogLevel::Warning,
            std::string("[PetAppearanceManager] Duplicate Id on remote config! Id: rex_brown, PetShop: ") +
                shop));
    }
    // The check also runs the other way round: a look that a breed has but no remote list names is
    // reported as well.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "[PetAppearanceManager] Breed Appearance without compatible remote config! Id: "
                             "squeak_grey, BreedName: Squeak"));

    // Level index 4 matches the unlock level of rex_black, which makes Rex the breed to favour in
    // this level.
    BeginLevel("pet_shop_001", 4);
    ASSERT_EQ(manager.GetPriorityBreeds().size(), 1u);
    EXPECT_EQ(manager.GetPriorityBreeds()[0], &Rex());
    // The first look generated in the level is the new one, whatever the random generator says.
    EXPECT_EQ(manager.GenerateAppearance(Rex()).Id, "rex_black");
    std::set<std::string> later;
    // The new look has had its turn, so further pets draw from Rex's unlocked looks. Thirty draws
    // are enough to see both, and the locked rex_spotted must never turn up.
    for (int i = 0; i < 30; ++i) later.insert(manager.GenerateAppearance(Rex()).Id);
    EXPECT_EQ(later, (std::set<std::string>{"rex_brown", "rex_black"}));

    // A fifth completed level opens rex_spotted (5 reaches its unlock level of 5), and the level
    // begun next has it as its new look.
    manager.UpdateAppearanceList("pet_shop_001", 5);
    EXPECT_EQ(manager.GetAppearancesUnlockedAtLevel("pet_shop_001", 5),
              (std::vector<std::string>{"rex_spotted"}));
    BeginLevel("pet_shop_001", 5);
    // This call answers with a zero-based position instead of an id: 2 is rex_spotted, after
    // rex_brown and rex_black.
    EXPECT_EQ(manager.GenerateAppearanceIndex(Rex()), 2);

    EXPECT_EQ(manager.GetAppearance("rex_black").Id, "rex_black");
    // An id that no breed has gives an appearance with an empty id, and below a null size, even
    // though it is among the unlocked ids. Callers have to test for that.
    EXPECT_EQ(manager.GetAppearance("ghost_white").Id, "");
    EXPECT_EQ(manager.GetSize("rex_black"), Rex().Size());
    EXPECT_EQ(manager.GetSize("ghost_white"), nullptr);
    // A shop the manager was not set up with has no data at all, which differs from a shop with a
    // short list.
    EXPECT_FALSE(manager.GetPetShopAppearancesData("pet_shop_003").has_value());
    EXPECT_EQ(manager.GetPetShopAppearancesData("pet_shop_002")->size(), 1u);
}

TEST_F(PetAppearancesTest, ABreedWithEveryAppearanceLockedGetsItsFirstWithAWarningEachTime) {
    // Rex's one listed look needs 7 levels and the shop has 4, so nothing is open and the breed's
    // own first look is the fallback.
    Setup({{"pet_shop_001_PetAppearances",
            R"({"AppearanceList": [{"Id": "rex_spotted", "UnlockedAtLevel": 7}]})"}});
    for (int i = 0; i < 2; ++i) {
        // A new capture for each pass keeps the first warning from satisfying the second check.
        engine::LogCapture log;
        EXPECT_EQ(manager.GenerateAppearance(Rex()).Id, "rex_brown");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No appearance unlocked for breed: Rex"));
    }
}

TEST(PetAppearancesSave, ClaimedFlagsRoundTripThroughTheSaveFileAndAReadWritesNothing) {
    save_test::SaveHarness harness;
    Voredude::Storage::StorageService storage;
    // Stands for one start of the program: a new service on the harness's file, handed back after
    // its setup has been awaited.
    auto start = [&] {
        auto service = std::make_unique<Voredude::SaveService::SaveService>(
            harness.Provider(), std::make_unique<Voredude::SaveService::SaveConflictResolver>(), storage);
        auto setup = service->SetupAsync();
        harness.Await(setup);
        return service;
    };
    auto service = start();
    auto* module = service->SaveData()->GetData<PetAppearancesSaveData>();
    ASSERT_NE(module, nullptr);
    // An id that was never stored reads as not claimed. Draining the pending work and finding the
    // table empty then proves that the lookup did not add a row.
    EXPECT_FALSE(module->GetPetAppearance("rex_black").Claimed);
    harness.Drain();
    EXPECT_TRUE(save_test::ReadTable<PetAppearanceDao>(harness.SaveFile()).empty());
    // The two rows go in against id order, so finding rex_black first after the restart shows the
    // order does not come from insertion.
    module->UpdateItem("rex_spotted", true);
    module->UpdateItem("rex_black", false);
    // Pending writes have to reach the file before the service is dropped and the file reopened,
    // or the restart would not see them.
    harness.Drain();
    service.reset();
    harness.Reopen();
    service = start();
    // The module belongs to the service, so the pointer from before the restart is dead and has to
    // be fetched again.
    module = service->SaveData()->GetData<PetAppearancesSaveData>();
    std::vector<PetAppearancesSaveData::Data> data;
    module->GetData(data);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].Id, "rex_black");
    EXPECT_FALSE(data[0].Claimed);
    EXPECT_TRUE(module->GetPetAppearance("rex_spotted").Claimed);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((PetAppearanceDao{"a", true}).ToString(), "Id: a, Claimed: True");
    harness.Drain();
}

namespace {

// Holds save data in memory for code that asks for the save service; loading, saving and conflict
// handling do nothing.
class MemorySave : public Voredude::SaveService::ISaveService {
public:
    explicit MemorySave(std::unique_ptr<Voredude::SaveService::SaveData> data) : _data(std::move(data)) {}
    Voredude::SaveService::SaveData* SaveData() const override { return _data.get(); }
    engine::Task<> SetupAsync() override { co_return; }
    engine::Task<Voredude::SaveService::SaveDataPtr> DownloadRemoteSaveAsync() override { co_return nullptr; }
    engine::Task<Voredude::SaveService::SaveConflictInfo> TryAutoResolveSaveConflict() override {
        co_return Voredude::SaveService::SaveConflictInfo{};
    }
    void ApplyConflictResolve(Voredude::SaveService::SaveConflictInfo) override {}
    void Save() override {}
    void Upload() override {}

private:
    std::unique_ptr<Voredude::SaveService::SaveData> _data;
};

}  // namespace

TEST_F(PetAppearancesTest, TheSkinSystemListsTheLevelsNewAppearancesUntilClaimedAndUnlocksAfterALevel) {
    // The fixture's Setup is not used here: the skin system has a manager of its own, which gets
    // lists and progress through the registered services. Both therefore have to be in place
    // before its first frame.
    auto& remote = config.Start(std::map<std::string, std::string>{{"pet_shop_001_PetAppearances", ShopOne}});
    ServiceLocator::GameServices::RegisterService<Voredude::RemoteConfig::IRemoteConfigService>(&remote);
    std::vector<std::unique_ptr<Voredude::SaveService::SaveDataModule>> modules;
    PetShopSaveData::Data shop;
    shop.PetShopKey = "pet_shop_001";
    shop.LevelsCompleted = 4;
    modules.push_back(std::make_unique<PetShopSaveData>(std::vector<PetShopSaveData::Data>{shop}));
    modules.push_back(std::make_unique<PetAppearancesSaveData>());
    MemorySave save(std::make_unique<Voredude::SaveService::SaveData>(std::move(modules)));
    ServiceLocator::GameServices::RegisterService<Voredude::SaveService::ISaveService>(&save);

    auto* skins = engine::GameObject::Create("Skins", config.Engine().Scenes().ActiveScene())
                      ->AddComponent<SkinSystem>();
    config.Engine().RunFrames(1);
    EXPECT_EQ(ServiceLocator::GameServices::GetService<ISkinService>(), skins);
    ASSERT_NE(skins->GetPetAppearanceFactory(), nullptr);
    EXPECT_TRUE(skins->GetPetAppearanceFactory()->HasUnlockedAppearance(Rex()));
    // New means unlocked by the shop's latest level: rex_black at 4 is listed, while rex_brown,
    // open since 0, is not.
    EXPECT_EQ(skins->GetNewAppearances("pet_shop_001"), (std::vector<std::string>{"rex_black"}));
    skins->ClaimNewAppearance("rex_black");
    EXPECT_TRUE(skins->GetNewAppearances("pet_shop_001").empty());
    // The claim has to land in the save module too, not just disappear from the list.
    EXPECT_TRUE(save.SaveData()->GetData<PetAppearancesSaveData>()->GetPetAppearance("rex_black").Claimed);

    // This changes the saved count alone; the event below is what makes the skin system look at it
    // again.
    save.SaveData()->GetData<PetShopSaveData>()->SetLevelsCompleted("pet_shop_001", 5, 0, false);
    Events::LevelEndTransitionFinishedEvent ended("pet_shop_001");
    events.DispatchEvent(ended);
    // The newly opened look is appended after ghost_white, although the remote list has it
    // earlier.
    EXPECT_EQ(skins->Manager()->UnlockedIds().back(), "rex_spotted");

    // Destroyed, it no longer answers as the skin service (a later scene would call a freed one).
    engine::GameObject::Destroy(&skins->GetGameObject());
    // Destruction is carried out as the engine runs, so a frame has to pass before the lookup.
    config.Engine().RunFrames(1);
    EXPECT_EQ(ServiceLocator::GameServices::GetService<ISkinService>(), nullptr);
    // The save service is a local of this test and the fixture does not deregister it, so it has
    // to go before the registry is left with a dangling pointer.
    ServiceLocator::GameServices::DeregisterService<Voredude::SaveService::ISaveService>();
}
