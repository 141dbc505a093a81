// Designer data and remote values a level cannot be played with: numbers that stall or wrap
// (a client of speed 0, a courier that takes no order, a shower of 1e308 s, a price past 2^31,
// a thousand stations, a spawning loop of no time) and values nested deeper than anything may
// walk. Each is refused with an error naming the file and the field; nothing crashes or hangs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/ConfigDefaults.h"
#include "economy/currencies/CurrencyProvider.h"
#include "engine/backend/RemoteConfigBackend.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/BundlePaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "level/content/ShopContent.h"
#include "level/rules/clients/ClientManagerData.h"
#include "level/rules/levels/LevelCollection.h"
#include "level/workers/WorkerData.h"
#include "level/workstations/WorkstationDataSet.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Cases start from real data and change one value, so a refusal can be traced to that value. A
// file that cannot be opened reads as empty and makes the parser throw.
Json ReadShipped(const fs::path& shippedData, const std::string& relative) {
    std::ifstream in(shippedData / "Bundles" / "Android" / relative);
    return Json::parse(in);
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read back at once.
    std::ofstream(file, std::ios::binary) << text;
}

std::string Deep(size_t levels) {
    // Deep(2) gives {"Deep": [[]]}. The text is built as a string, without a JSON value, so making
    // the input needs no recursion of its own.
    return "{\"Deep\": " + std::string(levels, '[') + std::string(levels, ']') + "}";
}

// A bundle of one asset in a streaming folder of its own.
class HostileDesignerData : public ::testing::Test {
protected:
    // The current streaming path is saved before the body points the engine at root_; the cases
    // still need it to read the shipped files.
    HostileDesignerData() : shipped_(engine::Folders::StreamingAssetsPath()) {
        // The currencies a station's prices name come from the shipped bundle, read once.
        Voredude::Currencies::CurrencyProvider::Find("coins");
        // Clears what an earlier run under the same process id may have left.
        fs::remove_all(root_);
        engine::Folders::SetStreamingAssetsPath(root_);
        // A bundle names the type of its asset as text, so the types have to be registered before
        // a manifest can refer to them.
        Voredude::Gameplay::Workers::WorkerData::RegisterAssetType();
        Voredude::Gameplay::Clients::ClientManagerData::RegisterAssetType();
        Voredude::Gameplay::Workstations::WorkstationDataSet::RegisterAssetType();
    }
    ~HostileDesignerData() override {
        engine::Folders::SetStreamingAssetsPath({});
        fs::remove_all(root_);
    }

    // Loads the asset from a bundle holding `text` as its file; true when it loaded.
    bool LoadAsset(const std::string& type, const std::string& text, const std::string& bundle) {
        // Cases may pass the same bundle name again: the two files are overwritten, and the bundle
        // loaded here is released when the function returns.
        const fs::path folder = engine::BundlePaths::StreamingRoot() / bundle;
        Json manifest{{"name", bundle},
                      {"assets", Json::array({{{"name", "Asset"}, {"type", type}, {"file", "asset.json"}}})}};
        Write(folder / "manifest.json", manifest.dump());
        Write(folder / "asset.json", text);
        std::string error;
        auto loaded = engine::AssetBundle::LoadFromFile(folder, &error);
        // A bundle that does not open throws instead of returning false, so a mistake in the
        // manifest cannot pass for a refused asset.
        if (!loaded) throw std::runtime_error("bundle did not load: " + error);
        return loaded->LoadAsset("Asset") != nullptr;
    }

    engine::Engine engine_;
    fs::path shipped_;
    // The process id keeps test programs that run at the same time out of each other's folder.
    fs::path root_ = fs::temp_directory_path() / ("petshop-hostile-" + std::to_string(::getpid()));
};

}  // namespace

TEST_F(HostileDesignerData, EachBadNumberOrDepthOfABundleFileIsRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* what;
        const char* type;
        std::function<std::string()> text;
        const char* field;  // part of the error
    };
    // The text is a function so that the shipped file is read and changed when its case runs; each
    // case gets an unmodified copy.
    const std::vector<Case> cases{
        {"a client of speed 0", "ClientManagerData",
         [&] {
             auto j = ReadShipped(shipped_, "clients/ClientManagerData.json");
             // Zero is the value that would leave a client standing for ever, and it lies below
             // the lower bound of 0.05.
             j["ClientTemplates"][0]["Data"]["Speed"] = 0;
             return j.dump();
         },
         "Speed is 0, outside 0.05 to 100"},
        {"a courier that takes no order", "WorkerData",
         [&] {
             auto j = ReadShipped(shipped_, "workers/CourierData.json");
             // Zero is a well-formed number for this field, so the refusal has to come from the
             // range of 1 to 100.
             j["maxOrders"] = 0;
             return j.dump();
         },
         "maxOrders is 0, outside 1 to 100"},
        {"a shower of 1e308 s", "WorkstationDataSet",
         [&] {
             auto j = ReadShipped(shipped_, "pet_shop_001/workstations/Shower.json");
             // 1e308 still fits in a double, whose largest value is about 1.8e308, so the JSON
             // parser accepts it and the range check has to refuse it.
             j["levels"][0]["serviceDuration"]["value"] = 1e308;
             return j.dump();
         },
         "level 0: 'serviceDuration' is 1e+308, outside 0.1 to 3600"},
        {"a price past 2^31", "WorkstationDataSet",
         [&] {
             auto j = ReadShipped(shipped_, "pet_shop_001/workstations/Shower.json");
             // This is 2^31 - 1, the largest signed 32-bit number, so it can be read without
             // overflow and is refused for being above 1000000.
             j["levels"][0]["serviceCost"]["value"] = 2147483647;
             return j.dump();
         },
         "'serviceCost' is 2147483647, outside 0 to 1000000"},
        {"a negative price", "WorkstationDataSet",
         [&] {
             auto j = ReadShipped(shipped_, "pet_shop_001/workstations/Shower.json");
             // The lower bound of 0 allows a free service but not one that pays the client.
             j["levels"][0]["serviceCost"]["value"] = -5;
             return j.dump();
         },
         "'serviceCost' is -5, outside 0 to 1000000"},
        {"a station of no slot", "WorkstationDataSet",
         [&] {
             auto j = ReadShipped(shipped_, "pet_shop_001/workstations/Shower.json");
             j["levels"][0]["slots"]["value"] = 0;
             return j.dump();
         },
         "'slots' is 0, outside 1 to 50"},
        {"a file nested 100000 deep", "WorkerData", [] { return Deep(100000); },
         "nests deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture starts anew for each case, because all of them write to the same file path
        // and an older error would match.
        engine::LogCapture log;
        EXPECT_FALSE(LoadAsset(c.type, c.text(), "hostile"));
        const std::string file = (engine::BundlePaths::StreamingRoot() / "hostile" / "asset.json").string();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file)) << "the error names " << file;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.field)) << "the error names " << c.field;
    }
}

TEST_F(HostileDesignerData, AShopLayoutOfAThousandStationsIsRefusedNamingTheField) {
    auto scene = ReadShipped(shipped_, "pet_shop_001/scene.json");
    ASSERT_TRUE(scene.contains("stations"));
    // A reference, so the stations added below end up in the scene that is parsed.
    auto& stations = scene["stations"];
    // A copy, because push_back may move the array's elements and a reference to the first would
    // then dangle.
    const Json first = stations[0];
    while (stations.size() < 1000) stations.push_back(first);
    try {
        Voredude::Gameplay::Content::ShopSceneData::FromJson(scene, "pet_shop_001/pet_shop_001");
        // Reached when nothing was thrown. ADD_FAILURE records the failure without throwing, so
        // the handler below does not swallow it.
        ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
        EXPECT_NE(
            std::string(e.what()).find("pet_shop_001/pet_shop_001: stations: 1000 stations, more than 64"),
            std::string::npos)
            << e.what();
    }
}

TEST_F(HostileDesignerData, RemoteConfigDefaultsNestedTooDeepAreRefusedNamingTheFile) {
    const fs::path folder = root_ / "RemoteConfig";
    Write(folder / "Features.json", Deep(100000));
    try {
        // Load is given the folder, so the file name expected in the message has to be added by
        // the loader.
        ZizivodiVuruv::Firebase::ConfigDefaults::Load(folder);
        ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find((folder / "Features.json").string() + " nests deeper than"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(HostileDesignerData, TheRemoteConfigStandInRefusesDeepHugeAndDeviceValuesAndKeepsNoOverlongKey) {
    // The last member tells whether the fetch should succeed. The first three sources are refused
    // whole, while the overlong key costs just that key and the fetch succeeds.
    struct Case {
        const char* what;
        std::function<fs::path()> file;
        bool fetched;
    };
    const fs::path folder = root_ / "remote";
    const std::vector<Case> cases{
        {"values nested 70000 deep",
         [&] {
             Write(folder / "deep.json", Deep(70000));
             return folder / "deep.json";
         },
         false},
        {"an endless device", [] { return fs::path("/dev/zero"); }, false},
        {"a file past the limit",
         [&] {
             // 5u << 20 is 5242880 characters in one value, valid JSON that is refused for its
             // size.
             Write(folder / "huge.json", "{\"k\": \"" + std::string(5u << 20, 'x') + "\"}");
             return folder / "huge.json";
         },
         false},
        {"a key of 40000 characters",
         [&] {
             // The ordinary key beside the long one shows that the rest of the file is still used.
             Write(folder / "key.json", "{\"" + std::string(40000, 'k') + "\": 1, \"Fine\": 2}");
             return folder / "key.json";
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path kept = folder / "RemoteConfigActive.json";
        // The file kept by the previous case is removed before the backend is made, so a value
        // found later must come from this case.
        fs::remove(kept);
        engine::backend::RemoteConfigBackend backend(kept);
        backend.SetValuesFileForTesting(c.file());
        bool done = false;
        // The callback is used just to learn that the fetch has ended, whether well or badly; the
        // outcome is read from the backend's status afterwards.
        backend.FetchAsync(0, [&](const engine::backend::FetchOutcome&) { done = true; });
        // The device has no end of file, so a reader without a limit would not come back from it.
        // The assertion stops the test if the callback does not arrive in time.
        ASSERT_TRUE(engine_.RunUntil([&] { return done; }, 30));
        EXPECT_EQ(backend.GetLastFetchStatus() == engine::backend::LastFetchStatus::Success, c.fetched);
        // A refused fetch has nothing to activate.
        if (!c.fetched) continue;
        auto activate = backend.ActivateAsync();
        engine_.RunUntil([&] { return activate.IsCompleted(); }, 5);
        // The number 2 in the file comes back as the text "2".
        EXPECT_EQ(backend.GetValue("Fine").StringValue, "2");
        std::ifstream in(kept);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        // Looking for 300 letters rather than 40000 also catches a long key that was shortened
        // before it was kept, as long as 300 of them remain.
        EXPECT_EQ(text.find(std::string(300, 'k')), std::string::npos) << "the long key was kept";
    }
}

TEST_F(HostileDesignerData, ALevelWhoseSpawningLoopTakesNoTimeIsRefused) {
    // Two clients at SpawnTime 0, a burst interval of 0 and 0 between loops add up to a loop of 0
    // seconds, which could start again without time passing. The goal and the level end ask for 2
    // clients, as many as the list holds.
    const std::string record = R"([{"ClientSpawning": {"ClientDataList": [
        {"SpawnTime": 0, "PetBreed": "Beagle", "PetServices": []},
        {"SpawnTime": 0, "PetBreed": "Beagle", "PetServices": []}],
        "BurstSpawnInterval": 0, "TimeBetweenLoops": 0},
        "Goal": {"Type": "ServeClients", "Amount": 2}, "DefeatConditions": [],
        "LevelEnd": {"Type": "Clients", "Amount": 2}}])";
    Voredude::Gameplay::Levels::LevelContent content;
    // Each breed counts as found, so the record is not refused for its breed. The pointer is a
    // mere non-null mark with no object behind it and must not be dereferenced.
    content.FindBreed = [](const std::string&) {
        return reinterpret_cast<const Voredude::Gameplay::Pets::PetBreed*>(1);
    };
    engine::LogCapture log;
    auto levels = Voredude::Gameplay::Levels::LevelCollection::FromTexts("pet_shop_001", "", record, content);
    // FromTexts does not throw for a bad level: the record at index 0 is null and the reason is in
    // the log, so callers have to check for null.
    EXPECT_EQ(levels.Record(0), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "field 'ClientSpawning'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "clients would come every frame"));
}
