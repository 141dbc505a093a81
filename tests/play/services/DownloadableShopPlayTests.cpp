// The second pet shop is downloadable content: through the real boot, the real map and the real
// download screens the test player downloads it from the published storage folder before the
// shop is travelled to; a hostile group in the storage is refused with a message and nothing is
// written outside the data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "core/GameServices.h"
#include "engine/bundles/BundlePack.h"
#include "engine/core/Digest.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "idle/save/IdleSaveData.h"
#include "level/scene/LevelSceneBuilder.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "play/qa/AutoPlayHarness.h"
#include "qa/AutoPlayer.h"
#include "services/dlc/DLCRecords.h"
#include "services/dlc/ui/DownloadableContentScreen.h"
#include "startup/IdleScenes.h"
#include "ui/framework/screens/IUIService.h"

namespace {

namespace fs = std::filesystem;
using Voredude::DownloadableContent::UI::DownloadableContentScreen;

// Given to StartAfter by both tests, which leaves the save as if the first shop had just been
// finished. It uses the save service without a null check, so it may run only once that service is
// registered.
void CompleteTheFirstShop() {
    auto* shops = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>()
                      ->SaveData()
                      ->GetData<Voredude::SaveService::PetShopSaveData>();
    shops->GetData("pet_shop_001");
    shops->GetData("pet_shop_002");
    shops->SetLevelsCompleted("pet_shop_001", 12, 0, true);
    // The first shop's last level was won: its celebration, and the travel, come at the start.
    ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>()
        ->SaveData()
        ->GetData<Voredude::Idle::Save::IdleSaveData>()
        ->UpdatePendingSceneEnd(true);
}

// The level is checked for null before its key is read, so this can be asked at a moment when no
// shop scene is loaded. One test expects true at the end of the travel, the other false after a
// refusal.
bool SecondShopRunning() {
    auto* level = Voredude::Master::Startup::PetShopLevelScene::Current();
    return autoplay_test::AutoPlayRun::IsPlaying() && level && level->PetShopKey() == "pet_shop_002";
}

// Lists the regular files below a folder as relative paths with forward slashes. Directories are
// left out, so an empty one goes unnoticed. Directory iteration has no fixed order, so the sort is
// what lets two lists be compared with ==.
std::vector<std::string> Files(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // A missing folder counts as an empty one. Without this return the iterator below would throw
    // on it.
    if (!fs::exists(folder, ec)) return files;
    for (auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), folder).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(DownloadableShop, TheSecondShopIsDownloadedThroughTheScreensBeforeTravel) {
    autoplay_test::AutoPlayRun run;
    ASSERT_TRUE(run.StartAfter(CompleteTheFirstShop, Voredude::QA::AutoPlayMode::Play));
    // The wait ends on a log line, so the checks after it can look back over the whole journey.
    // They ask only that each line is present, not in which order the lines came.
    ASSERT_TRUE(run.RunUntil([&] { return run.Log().Contains("Beginning level 1 of pet_shop_002"); }, 6000));
    EXPECT_TRUE(SecondShopRunning());
    const auto& log = run.Log();
    EXPECT_TRUE(
        log.Contains("[DownloadableContent] pet_shop_002 is not on the device; opening the download screen"));
    EXPECT_TRUE(
        log.Contains("[AutoPlayer] Taps DownloadableContentScreen/Card/PreDownloadPanel/DownloadButton"));
    EXPECT_TRUE(log.Contains("[DLC]fetched assetbundle (pet_shop_002) from (Remote Server)."));
    EXPECT_TRUE(log.Contains("[LevelManager] Beginning level 1 of pet_shop_002"));
    EXPECT_TRUE(log.Contains("[AutoPlayer] Taps NewSceneryScreen/Content/Panel/ContinueButton"));
    const fs::path bundles = run.Dir() / "Bundles" / "Android";
    // The download must leave both the bundle file and a folder of the same name with the manifest
    // in it.
    EXPECT_TRUE(fs::exists(bundles / "pet_shop_002.bundle"));
    EXPECT_TRUE(fs::exists(bundles / "pet_shop_002" / "manifest.json"));
    EXPECT_TRUE(fs::exists(bundles / "pet_shop_002.json"));
    EXPECT_TRUE(fs::exists(bundles / "LatestDLCVersionDatasheet.json"));
}

// A storage folder whose group for the second shop is hostile in one way.
struct Hostile {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::string dlcName;
    int64_t sizeDelta;  // added to the real size in the datasheet
    // Puts 64 letters 'a' in place of the real SHA-256: the right length for a hex digest, but not
    // the digest of these bytes.
    bool wrongIntegrity;
    bool escapingPack;  // the pack names a file outside its folder
};

class HostileStorage : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileStorage, IsRefusedWithAMessageAndNothingIsWrittenOutsideTheDataFolder) {
    const Hostile c = GetParam();
    // The storage and data folders are siblings under one temporary root, so a file that climbs
    // out of the data folder by one level still lands where the test can list it.
    persistence_test::TempFolder root("petshop-hostile");
    const fs::path storage = root.Path() / "storage";
    const fs::path data = root.Path() / "data";
    fs::create_directories(data);
    std::vector<uint8_t> bytes;
    if (c.escapingPack) {
        // Each entry is a byte count and a name, then the content: "{}" is 2 bytes and "evil!" is
        // 5, so the counts are true and only the path is hostile. Counted from
        // data/Bundles/Android/pet_shop_002, four steps up lead to the root, beside the data
        // folder.
        const std::string pack =
            "PETSHOP-BUNDLE-PACK 1\n2\n2 manifest.json\n{}\n5 ../../../../escaped.json\nevil!\n";
        bytes.assign(pack.begin(), pack.end());
    } else {
        bytes = engine::BundlePack::Pack(fs::path(PETSHOP_SOURCE_DATA_DIR) / "Bundles" / "Android" /
                                         "pet_shop_002");
    }
    const std::string processed = ZizivodiVuruv::DownloadableContent::DLCMetadata::ProcessedName(c.dlcName);
    const fs::path bundleFile = storage / "petshop/bundles/Android" / processed / "1" / processed;
    // A name that fails this check gets no bundle file, so in that case the datasheet lists a
    // bundle the storage does not hold.
    if (ZizivodiVuruv::DownloadableContent::IsSafeDLCName(processed)) {
        fs::create_directories(bundleFile.parent_path());
        std::ofstream(bundleFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Size and digest are taken from the bytes really stored, then spoiled only where the case
    // asks for it. With sizeDelta 1 the datasheet claims one byte more than the file has.
    nlohmann::json entry = {
        {"dlcName", c.dlcName},
        {"dlcSize", static_cast<int64_t>(bytes.size()) + c.sizeDelta},
        {"version", 1},
        {"integrityValue", c.wrongIntegrity ? std::string(64, 'a') : engine::Sha256Hex(bytes)}};
    // The group keeps the ID pet_shop_002 even when the bundle's own name is hostile, so that the
    // entry is still listed under the shop being travelled to.
    nlohmann::json sheet = {
        {"version", "1"},
        {"platform", 0},
        {"groupDatas",
         {{{"groupID", "pet_shop_002"}, {"remoteBundlesMetada", nlohmann::json::array({entry})}}}}};
    fs::create_directories(storage / "petshop");
    std::ofstream(storage / "petshop/DLCVersionDatasheet1Android.json") << sheet.dump();
    // Taken after the last file is put into the storage, so any later difference comes from the
    // run.
    const auto storageBefore = Files(storage);
    setenv("PETSHOP_STORAGE_FOLDER", storage.c_str(), 1);

    {
        autoplay_test::AutoPlayRun run(data);
        ASSERT_TRUE(run.StartAfter(CompleteTheFirstShop, Voredude::QA::AutoPlayMode::Play));
        // Polled from the start of the boot, when the service or the screen may not exist yet;
        // either one missing just means "not yet".
        auto errorShown = [] {
            auto* ui = ServiceLocator::GameServices::GetService<Voredude::UI::IUIService>();
            auto* screen = ui ? ui->GetScreen<DownloadableContentScreen>() : nullptr;
            return screen && screen->CurrentPanel() == screen->_errorPanel;
        };
        ASSERT_TRUE(run.RunUntil(errorShown, 60 * 120));
        // No null checks are needed here: the wait above has just found this screen with its error
        // panel showing.
        auto* screen = ServiceLocator::GameServices::GetService<Voredude::UI::IUIService>()
                           ->GetScreen<DownloadableContentScreen>();
        // The same words are expected in all four cases, so this does not tell which check refused
        // the group.
        EXPECT_NE(screen->_errorReasonText->GetText().find("did not pass its checks"), std::string::npos);
        EXPECT_TRUE(run.Log().Contains(engine::LogLevel::Error,
                                       "[DownloadableContentScreen] The download of pet_shop_002 failed"));
        EXPECT_FALSE(SecondShopRunning());
    }
    unsetenv("PETSHOP_STORAGE_FOLDER");
    // Nothing of the group on the device; nothing beside the data folder; the storage untouched.
    for (const auto& file : Files(data / "Bundles" / "Android"))
        EXPECT_EQ(file, "LatestDLCVersionDatasheet.json");
    // rfind with position 0 matches only at the start of the path: "data/Bundles/x" is passed
    // over, while "escaped.json" would be collected.
    std::vector<std::string> beside;
    for (const auto& file : Files(root.Path()))
        if (file.rfind("data/", 0) != 0 && file.rfind("storage/", 0) != 0) beside.push_back(file);
    EXPECT_TRUE(beside.empty());
    // Compares names only: a file added or removed shows here, changed content does not.
    EXPECT_EQ(Files(storage), storageBefore);
}

// Each case is hostile in a single respect, with its other values true, so a refusal can be put
// down to that one.
INSTANTIATE_TEST_SUITE_P(Groups, HostileStorage,
                         ::testing::Values(Hostile{"PathEscapeByName", "../../pet_shop_002", 0, false, false},
                                           Hostile{"PathEscapeInThePack", "pet_shop_002", 0, false, true},
                                           Hostile{"WrongSize", "pet_shop_002", 1, false, false},
                                           Hostile{"BadIntegrity", "pet_shop_002", 0, true, false}),
                         [](const ::testing::TestParamInfo<Hostile>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
