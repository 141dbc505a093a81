/*
 * Tests loading asset bundles from disk and the manifest that links bundles to one another. A
 * bundle folder is checked against the allowed roots, its own manifest is read, and an asset is
 * parsed by the loader registered for its type when first asked for. Asynchronous loads take the
 * same route but finish on a later engine frame. Folders, asset types and the load-delay hook are
 * global state, which the fixture sets up and resets around each test. The last tests check the
 * order, cycles and depth limit of dependencies between bundles.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "BuildPaths.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/bundles/AssetTypeRegistry.h"
#include "engine/bundles/BundlePaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "game/persistence/PersistenceTestSupport.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

struct TestTuning : Asset {
    float Value = 0;
};

// Shipped bundles come from the fixtures folder and downloaded ones from a temporary folder made
// for each test. Whatever is set globally here is taken back in TearDown, or later tests would see
// this folder and asset type.
class AssetBundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Folders::SetStreamingAssetsPath(fs::path(PETSHOP_FIXTURES_DIR) / "content");
        persistent_ = persistence_test::MakeTempFolder("bundles");
        Folders::SetPersistentDataPath(persistent_);
        // at() throws when "Value" is missing, where [] on a constant JSON object has no defined
        // result.
        RegisterJsonAssetType<TestTuning>("TestTuning", [](const nlohmann::json& j) {
            auto t = std::make_shared<TestTuning>();
            t->Value = j.at("Value").get<float>();
            return t;
        });
    }
    void TearDown() override {
        AssetTypeRegistry::Unregister("TestTuning");
        AssetBundle::SetLoadFramesForTesting(nullptr);
        Folders::SetStreamingAssetsPath({});
        Folders::SetPersistentDataPath({});
        fs::remove_all(persistent_);
    }
    // Dereferences without a check, so it is meant for valid bundle names only; an invalid one
    // gives an empty result.
    static fs::path Local(const std::string& name) { return *BundlePaths::LocalBundlePath(name); }
    fs::path persistent_;
};

}  // namespace

TEST_F(AssetBundleTest, LoadsAssetsByNameAndTypeOnFirstUse) {
    std::string error;
    auto bundle = AssetBundle::LoadFromFile(Local("data"), &error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->Name(), "data");
    auto settings = bundle->LoadAsset<JsonAsset>("Settings");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->Data()["volume"], 3);
    EXPECT_EQ(settings->TypeName(), "json");
    EXPECT_EQ(bundle->LoadAsset("Settings"), settings);  // loaded once, then kept
    auto speed = bundle->LoadAsset<TestTuning>("Speed");
    ASSERT_TRUE(speed);
    EXPECT_FLOAT_EQ(speed->Value, 2.5f);
    // The asset exists but has another type, so the typed load returns null instead of casting it.
    EXPECT_FALSE(bundle->LoadAsset<TestTuning>("Settings"));  // not a TestTuning
    EXPECT_FALSE(bundle->LoadAsset("Missing"));
    auto icon = bundle->LoadAsset<ImageAsset>("Icon");
    ASSERT_TRUE(icon);
    EXPECT_TRUE(fs::exists(icon->File()));
    EXPECT_EQ(bundle->LoadAllAssets<JsonAsset>().size(), 1u);

    LogCapture log;
    // An asset that can't be parsed or has an unknown type gives null and a logged error, and the
    // bundle itself remains usable.
    EXPECT_FALSE(bundle->LoadAsset("Broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not load asset 'Broken' of bundle 'data'"));
    EXPECT_FALSE(bundle->LoadAsset("Mystery"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unknown asset type 'NoSuchType'"));

    bundle->Unload(true);
    EXPECT_TRUE(bundle->IsUnloaded());
    EXPECT_FALSE(bundle->LoadAsset("Settings"));
    // The test's shared pointer keeps the asset alive even though Unload(true) has emptied the
    // bundle.
    EXPECT_EQ(settings->Data()["volume"], 3);  // holders keep what they have
}

TEST_F(AssetBundleTest, NothingOutsideTheBundleRootsIsOpened) {
    struct Case {
        fs::path folder;
        const char* reason;
    };
    // Each folder fails at a different check, so the message shows which one stopped it. The
    // fixture folder itself is refused because bundles must lie below a root, and the ".." path
    // because of its form.
    const Case cases[] = {
        {Local("escape"), "is not inside the bundle"},
        {Local("broken"), "bad bundle 'broken'"},
        {Local("missing"), "no bundle at"},
        {fs::path(PETSHOP_FIXTURES_DIR) / "content", "outside the bundle roots"},
        {BundlePaths::StreamingRoot() / ".." / ".." / "Bundles" / "Android" / ".." / "..",
         "invalid bundle folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.string());
        std::string error;
        EXPECT_FALSE(AssetBundle::LoadFromFile(c.folder, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    for (const char* name : {"..", "../data", "a/b", "", "/etc", "a\\b"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(BundlePaths::IsValidBundleName(name));
        // Both path builders return an empty result for a bad name, so a caller can't get a path
        // out of it.
        EXPECT_FALSE(BundlePaths::LocalBundlePath(name));
        EXPECT_FALSE(BundlePaths::DownloadedBundlePath(name));
    }
    EXPECT_TRUE(BundlePaths::IsValidBundleName("pet-shop-001"));
    EXPECT_EQ(*BundlePaths::DownloadedBundlePath("pet-shop-001"),
              persistent_ / "Bundles" / "Android" / "pet-shop-001");
}

TEST_F(AssetBundleTest, ADownloadedBundleLoadsFromThePersistentRoot) {
    auto folder = *BundlePaths::DownloadedBundlePath("pack");
    fs::create_directories(folder);
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the bundle is loaded.
    std::ofstream(folder / "manifest.json")
        << R"({"assets": [{"name": "A", "type": "json", "file": "A.json"}]})";
    std::ofstream(folder / "A.json") << R"({"ok": true})";
    std::string error;
    auto bundle = AssetBundle::LoadFromFile(folder, &error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_TRUE(bundle->LoadAsset<JsonAsset>("A")->Data()["ok"]);
}

TEST_F(AssetBundleTest, AsynchronousLoadsCompleteOnALaterFrame) {
    Engine engine;
    // Makes "z" take three frames and all others one, so the test can look at the operation while
    // it is still running.
    AssetBundle::SetLoadFramesForTesting([](const fs::path& p) { return p.filename() == "z" ? 3 : 1; });
    auto op = AssetBundle::LoadFromFileAsync(Local("z"));
    bool completed = false;
    op->Completed.Connect([&](AssetBundleLoadOperation& done) { completed = done.Bundle() != nullptr; });
    EXPECT_FALSE(op->IsDone());
    // Two frames are short of the three set for "z"; the next two go past them and fire Completed.
    engine.RunFrames(2);
    EXPECT_FALSE(op->IsDone());
    engine.RunFrames(2);
    EXPECT_TRUE(completed);

    auto missing = AssetBundle::LoadFromFileAsync(Local("missing"));
    engine.RunFrames(2);
    // A failed load also finishes: it is done, has no bundle and carries an error text.
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Bundle());
    EXPECT_FALSE(missing->Error().empty());

    auto asset = op->Bundle()->LoadAssetAsync("Info");
    EXPECT_FALSE(asset->IsDone());
    engine.RunFrames(2);
    ASSERT_TRUE(asset->FirstAsset());
    EXPECT_EQ(asset->FirstAsset()->Name(), "Info");
}

TEST(AssetBundleManifest, AllDependenciesComeDependenciesFirstEachOnce) {
    AssetBundleManifest manifest(nlohmann::json::parse(R"({"bundles": [
        {"name": "x", "dependencies": ["y", "z"]}, {"name": "y", "dependencies": ["z", "w"]},
        {"name": "z"}, {"name": "w", "dependencies": ["x"]}]})"));
    // The walk from x goes to y first, whose dependencies z and w precede it. w points back to x,
    // which is already being visited, so the cycle ends there and x isn't listed as its own
    // dependency. z, named again by x, isn't repeated.
    EXPECT_EQ(manifest.GetAllDependencies("x"), (std::vector<std::string>{"z", "w", "y"}));
    EXPECT_EQ(manifest.GetDirectDependencies("y"), (std::vector<std::string>{"z", "w"}));
    EXPECT_TRUE(manifest.GetAllDependencies("unknown").empty());
    EXPECT_EQ(manifest.GetAllAssetBundles().size(), 4u);
    EXPECT_THROW(AssetBundleManifest(nlohmann::json::parse(R"({"bundles": [{"name": "../up"}]})")),
                 std::runtime_error);
    EXPECT_THROW(AssetBundleManifest(nlohmann::json::parse(R"({"bundles": [{"name": "a"}, {"name": "a"}]})")),
                 std::runtime_error);
}

TEST(AssetBundleManifest, ADependencyChainDeeperThanTheLimitIsRefusedNamingTheBundle) {
    // Builds a line of bundles in which each depends on the next: a length of 3 gives b0 → b1 →
    // b2, and the last has no dependencies.
    auto chain = [](size_t length) {
        nlohmann::json bundles = nlohmann::json::array();
        for (size_t i = 0; i < length; ++i) {
            nlohmann::json entry = {{"name", "b" + std::to_string(i)}};
            if (i + 1 < length) entry["dependencies"] = {"b" + std::to_string(i + 1)};
            bundles.push_back(entry);
        }
        return nlohmann::json{{"bundles", bundles}};
    };
    // One bundle more than the limit makes a chain of exactly the permitted depth: with a limit of
    // 64 that is b0 to b64, and b0 has 64 dependencies. The deepest, b64, comes first because
    // dependencies precede their dependents.
    AssetBundleManifest deepEnough(chain(AssetBundleManifest::MaxDependencyDepth + 1));
    EXPECT_EQ(deepEnough.GetAllDependencies("b0").size(), AssetBundleManifest::MaxDependencyDepth);
    EXPECT_EQ(deepEnough.GetAllDependencies("b0").front(),
              "b" + std::to_string(AssetBundleManifest::MaxDependencyDepth));
    try {
        AssetBundleManifest tooDeep(chain(100000));  // would exhaust the stack if walked by recursion
        ADD_FAILURE() << "a chain of 100000 bundles was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("the dependency chain of bundle 'b0' is deeper than 64"),
                  std::string::npos)
            << e.what();
    }
}
