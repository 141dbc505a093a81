/*
 * Drives the bundle provider through synchronous, asynchronous, scene and remote loads, and checks
 * what it caches, counts and logs. Most tests share a fixture that points the streaming folder at
 * fixture bundles and the persistent folder at a temporary one before the provider is initialised.
 * Asynchronous requests advance as the engine runs frames, so a test starts a load, runs frames
 * until it is done and then looks at the cache. Remote bundles come from fakes whose download
 * finishes when the test says so.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "BuildPaths.h"
#include "content/AssetReference.h"
#include "content/BundleResources.h"
#include "content/BundleResourcesProvider.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/BundlePaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/persistence/PersistenceTestSupport.h"

namespace fs = std::filesystem;
using namespace ZizivodiVuruv::AssetBundleSimplified;
using engine::AssetBundle;
using engine::JsonAsset;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Stands for a download whose end the test controls: it counts as fetched once Fetch has given it
// a path, and it holds the bundle after a successful LoadBundle.
class FakeDownloadRequest : public IBundleDownloadRequest {
public:
    explicit FakeDownloadRequest(std::string name) : name_(std::move(name)) {}
    bool IsBundleFetched() const override { return !path_.empty(); }
    void LoadBundle() override {
        bundle_ = AssetBundle::LoadFromFile(path_);
        // A failed load logs and returns before the event, so listeners to OnBundleLoaded hear of
        // successful loads alone and can rely on Bundle() being set.
        if (!bundle_) {
            engine::Log::Error("[DLC] Could not load assetbundle " + name_);
            return;
        }
        OnBundleLoaded.Emit();
    }
    std::shared_ptr<AssetBundle> Bundle() const override { return bundle_; }
    std::string AssetBundlePath() const override { return path_; }
    void Fetch(const fs::path& path) {
        // The path is stored before the event is sent, because a listener may call IsBundleFetched
        // or LoadBundle straight from its handler and both read it.
        path_ = path.string();
        OnBundleFetched.Emit();
    }

private:
    std::string name_;
    std::string path_;
    std::shared_ptr<AssetBundle> bundle_;
};

class FakeRemoteProvider : public IRemoteBundleProvider {
public:
    bool IsRemoteBundle(const std::string& name) const override { return name == "remote-pack"; }
    std::shared_ptr<IBundleDownloadRequest> DownloadBundle(const std::string& name, bool) override {
        // One request is kept for each name, so a repeated call returns the same object and the
        // test can reach it through the map to finish the download.
        auto& request = requests[name];
        if (!request) request = std::make_shared<FakeDownloadRequest>(name);
        return request;
    }
    // Indexing this map with a name that was not asked for yet inserts a null pointer, so
    // DownloadBundle has to run before a test calls Fetch on an entry.
    std::map<std::string, std::shared_ptr<FakeDownloadRequest>> requests;
};

fs::path Fixtures() {
    return fs::path(PETSHOP_FIXTURES_DIR) / "content";
}

class BundleResourcesTest : public ::testing::Test {
protected:
    // Both folders are set before Init, so that the provider starts with the test's paths in
    // place.
    void SetUp() override {
        engine::Folders::SetStreamingAssetsPath(Fixtures());
        persistent_ = persistence_test::MakeTempFolder("bundle-resources");
        engine::Folders::SetPersistentDataPath(persistent_);
        provider_ = std::make_unique<BundleResourcesProvider>();
        provider_->Init();
    }
    // The provider goes first, while the folders it was set up with still exist. The frame hook
    // and both paths are static state, so they are put back here or they would reach the next
    // test.
    void TearDown() override {
        provider_.reset();
        AssetBundle::SetLoadFramesForTesting(nullptr);
        engine::Folders::SetStreamingAssetsPath({});
        engine::Folders::SetPersistentDataPath({});
        fs::remove_all(persistent_);
    }
    // Copies a fixture bundle into the download root, as a finished download would.
    fs::path Download(const std::string& name) {
        // The optional path is dereferenced without a check, so the name has to be a valid bundle
        // name. The target lies where the provider will look for a downloaded bundle.
        auto target = *engine::BundlePaths::DownloadedBundlePath(name);
        // Just the parent folder is made; the recursive copy creates the bundle's own folder.
        fs::create_directories(target.parent_path());
        fs::copy(Fixtures() / "Downloads" / name, target, fs::copy_options::recursive);
        return target;
    }

    engine::Engine engine_;
    fs::path persistent_;
    std::unique_ptr<BundleResourcesProvider> provider_;
};

}  // namespace

// Runs without the fixture, so the bundles come from the default data folder and not from the test
// fixtures.
TEST(CoreBundles, LoadInOrderFromTheDataFolder) {
    engine::Engine engine;
    BundleResourcesProvider provider;
    provider.Init();
    std::vector<std::string> completed;
    std::vector<BundleLoadRequestPtr> requests;
    for (const char* name : {"workstations", "pet-prefabs", "ui", "boosters", "modular-mechanic"}) {
        auto request = provider.LoadBundleAsync(name);
        // The name is captured by value because the loop variable changes, while the list is
        // captured by reference and outlives the wait. A bundle that fails or carries another name
        // is not recorded, so the wait would then run to its limit and the comparison fail.
        request->OnComplete([&completed, name](const std::shared_ptr<AssetBundle>& bundle) {
            if (bundle && bundle->Name() == name) completed.push_back(name);
        });
        requests.push_back(request);
    }
    engine.RunUntil([&] { return completed.size() == requests.size(); }, 20);
    EXPECT_EQ(completed, (std::vector<std::string>{"workstations", "pet-prefabs", "ui", "boosters",
                                                   "modular-mechanic"}));
    EXPECT_TRUE(provider.LoadAsset<JsonAsset>("workstations", "WorkstationsInfo"));
}

TEST_F(BundleResourcesTest, MissingBundlesAssetsAndUnsafeNamesGiveClearErrors) {
    struct Case {
        std::string bundle, asset, line;
    };
    // Names with separators or dots are refused by their form, not by what they resolve to:
    // "x/../z" would lead to the existing bundle z and is still invalid. An asset name such as
    // "../Info" is simply not found.
    const Case cases[] = {
        {"no-such-bundle", "Info", "Could not load bundle 'no-such-bundle': no bundle at"},
        {"z", "NoSuchAsset", "Asset 'NoSuchAsset' not found in bundle 'z'"},
        {"../z", "Info", "Invalid bundle name '../z'"},
        {"x/../z", "Info", "Invalid bundle name 'x/../z'"},
        {"a/b", "Info", "Invalid bundle name 'a/b'"},
        {"z", "../Info", "Asset '../Info' not found in bundle 'z'"},
        {"broken", "Info", "Could not load bundle 'broken': bad bundle 'broken'"},
        {"escape", "Secret", "is not inside the bundle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundle + " / " + c.asset);
        // A new capture for each case keeps an error logged by an earlier case from satisfying
        // this one.
        LogCapture log;
        EXPECT_FALSE(provider_->LoadAsset<JsonAsset>(c.bundle, c.asset));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.line));
        // Bundle z itself loads and just lacks the asset asked for, so it may return other assets;
        // the remaining bundles must return none.
        EXPECT_TRUE(provider_->LoadAllAssets<JsonAsset>(c.bundle).empty() || c.bundle == "z");
    }
    // The async path reports the same way and completes at once with nothing.
    auto request = provider_->LoadBundleAsync("../z");
    // No frame has run since the call, so the request was already failed when it was returned.
    EXPECT_TRUE(request->Failed());
}

TEST_F(BundleResourcesTest, AFailedBundleIsNeitherCachedNorLeftLoading) {
    LogCapture log;
    // The synchronous path is tried first and must leave nothing behind that would change how the
    // asynchronous one behaves.
    EXPECT_FALSE(provider_->LoadBundle("broken"));
    EXPECT_FALSE(provider_->Cache().Contains("broken"));
    auto request = provider_->LoadBundleAsync("broken");
    engine_.RunUntil([&] { return request->IsLoaded(); }, 10);
    EXPECT_TRUE(request->Failed());
    EXPECT_FALSE(request->Error().empty());
    EXPECT_FALSE(provider_->Cache().Contains("broken"));
    EXPECT_FALSE(provider_->IsLoading("broken"));
    // A count of -1 means the bundle has no cache entry, which differs from an entry with no
    // holders.
    EXPECT_EQ(provider_->Cache().ReferenceCount("broken"), -1);
}

TEST_F(BundleResourcesTest, AnAsyncLoadOfACachedBundleIsCompleteAndAddsNoReference) {
    auto bundle = provider_->LoadBundle("z");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(provider_->Cache().ReferenceCount("z"), 1);
    auto request = provider_->LoadBundleAsync("z");
    EXPECT_TRUE(request->IsLoaded());
    std::shared_ptr<AssetBundle> seen;
    // The request is already complete, so the callback has to run inside this call; no frame
    // follows before the result is checked.
    request->OnComplete([&](const std::shared_ptr<AssetBundle>& b) { seen = b; });
    EXPECT_EQ(seen, bundle);
    // Asking again for a cached bundle leaves the count at 1, so a caller must not expect each
    // request to add a reference.
    EXPECT_EQ(provider_->Cache().ReferenceCount("z"), 1);
}

TEST_F(BundleResourcesTest, TwoLoadsInOneFrameShareOneEngineLoad) {
    auto first = provider_->LoadBundleAsync("z");
    EXPECT_TRUE(provider_->IsLoading("z"));
    // No frame runs between the two calls, so the second arrives while the first is still loading
    // and has to join it. Loading the same bundle twice would bring the engine's message about two
    // bundles with the same name.
    auto second = provider_->LoadBundleAsync("z");
    LogCapture log;
    engine_.RunUntil([&] { return first->IsLoaded() && second->IsLoaded(); }, 10);
    ASSERT_TRUE(first->Bundle);
    EXPECT_EQ(first->Bundle, second->Bundle);
    EXPECT_FALSE(log.Contains("Can not load two bundles with the same name!"));
    // Two requests that share one load add one reference, not two.
    EXPECT_EQ(provider_->Cache().ReferenceCount("z"), 1);
}

TEST_F(BundleResourcesTest, ARequestCompletesOnlyWhenTheMainBundleAndEveryDependencyAreLoaded) {
    // In the first round the main bundle is ready long before its dependencies, in the second it
    // is the last, so finishing on either alone would be caught.
    for (auto frames :
         std::vector<std::map<std::string, int>>{{{"main3", 1}, {"a1", 4}, {"a2", 2}, {"a3", 3}},
                                                 {{"main3", 5}, {"a1", 1}, {"a2", 3}, {"a3", 2}}}) {
        // The fixture is rebuilt by hand for each round, since a cache still holding main3 would
        // complete the second request at once. The hook is set afterwards because TearDown clears
        // it.
        TearDown();
        SetUp();
        AssetBundle::SetLoadFramesForTesting(
            [frames](const fs::path& p) { return frames.at(p.filename().string()); });
        auto request = provider_->LoadBundleAsync("main3");
        // The loads run side by side, so the request takes as long as the slowest one: 4 frames in
        // the first round, not the sum of 10, and 5 in the second. It must be unfinished on each
        // earlier frame.
        int last = 0;
        for (auto& [name, count] : frames) last = std::max(last, count);
        for (int frame = 1; frame < last; ++frame) {
            engine_.RunFrame();
            EXPECT_FALSE(request->IsLoaded()) << "frame " << frame;
        }
        engine_.RunFrame();
        ASSERT_TRUE(request->IsLoaded());
        EXPECT_EQ(request->Bundle->Name(), "main3");
        for (const char* name : {"main3", "a1", "a2", "a3"})
            EXPECT_TRUE(provider_->Cache().Contains(name)) << name;
    }
}

TEST_F(BundleResourcesTest, ReferenceCountsFollowTheManifestAndASceneUnloadReleasesThem) {
    // An empty builder is enough for the scene to load. The registry is static, so the test
    // removes the name again at its end.
    engine::SceneRegistry::Register("ShopA", [](engine::Scene&) {});
    auto request = provider_->LoadScene("x", "ShopA", engine::LoadSceneMode::Additive);
    engine_.RunUntil([&] { return request->IsDone(); }, 20);
    ASSERT_FALSE(request->Failed()) << request->Error();
    EXPECT_EQ(provider_->Cache().ReferenceCount("x"), 1);
    EXPECT_EQ(provider_->Cache().ReferenceCount("y"), 1);
    // z is held twice after one scene load, while x and y are held once. The single unload below
    // must give back both references, or z would stay in the cache.
    EXPECT_EQ(provider_->Cache().ReferenceCount("z"), 2);

    auto unload = provider_->UnloadScene("x", "ShopA");
    engine_.RunUntil([&] { return unload->IsDone(); }, 20);
    for (const char* name : {"x", "y", "z"}) EXPECT_FALSE(provider_->Cache().Contains(name)) << name;
    engine::SceneRegistry::Unregister("ShopA");
}

TEST_F(BundleResourcesTest, AnotherBundleOnTheSameDependencyKeepsItLoaded) {
    engine::SceneRegistry::Register("ShopA", [](engine::Scene&) {});
    // This bundle is loaded first and holds a reference on z that does not belong to the scene, so
    // unloading the scene drops x but leaves z.
    ASSERT_TRUE(provider_->LoadBundle("shared-user"));
    auto request = provider_->LoadScene("x", "ShopA", engine::LoadSceneMode::Additive);
    engine_.RunUntil([&] { return request->IsDone(); }, 20);
    auto unload = provider_->UnloadScene("x", "ShopA");
    engine_.RunUntil([&] { return unload->IsDone(); }, 20);
    EXPECT_FALSE(provider_->Cache().Contains("x"));
    EXPECT_TRUE(provider_->Cache().Contains("z"));
    engine::SceneRegistry::Unregister("ShopA");
}

TEST_F(BundleResourcesTest, UnloadingOneSceneOfABundleKeepsItForTheOther) {
    engine::SceneRegistry::Register("ShopA", [](engine::Scene&) {});
    engine::SceneRegistry::Register("ShopB", [](engine::Scene&) {});
    auto a = provider_->LoadScene("x", "ShopA", engine::LoadSceneMode::Additive);
    // Both scenes are requested before a frame runs, so the second request meets the bundle while
    // it is still on its way.
    auto b = provider_->LoadScene("x", "ShopB", engine::LoadSceneMode::Additive);
    engine_.RunUntil([&] { return a->IsDone() && b->IsDone(); }, 20);
    ASSERT_FALSE(a->Failed());
    ASSERT_FALSE(b->Failed());

    auto unloadA = provider_->UnloadScene("x", "ShopA");
    engine_.RunUntil([&] { return unloadA->IsDone(); }, 20);
    EXPECT_TRUE(provider_->Cache().Contains("x"));
    EXPECT_TRUE(provider_->LoadAsset<JsonAsset>("x", "Info"));
    // What the bundle depends on stays for the other scene too.
    ASSERT_FALSE(provider_->GetBundleDependencies("x").empty());
    // The list was checked for content first, as an empty one would let this loop pass without
    // testing anything.
    for (const auto& dependency : provider_->GetBundleDependencies("x")) {
        EXPECT_TRUE(provider_->Cache().Contains(dependency)) << dependency;
        EXPECT_GT(provider_->Cache().ReferenceCount(dependency), 0) << dependency;
    }

    auto unloadB = provider_->UnloadScene("x", "ShopB");
    engine_.RunUntil([&] { return unloadB->IsDone(); }, 20);
    // With the last scene gone, nothing holds the bundle any more and its dependency leaves with
    // it.
    EXPECT_FALSE(provider_->Cache().Contains("x"));
    EXPECT_FALSE(provider_->Cache().Contains("z"));
    engine::SceneRegistry::Unregister("ShopA");
    engine::SceneRegistry::Unregister("ShopB");
}

TEST_F(BundleResourcesTest, SceneErrorsAreReportedOnTheRequest) {
    LogCapture log;
    // One request fails on the scene name in a bundle that exists, the other on the bundle itself;
    // both must still reach their end, or code waiting for them would hang.
    auto missingScene = provider_->LoadScene("z", "Nowhere", engine::LoadSceneMode::Additive);
    auto missingBundle = provider_->LoadScene("nope", "Nowhere", engine::LoadSceneMode::Additive);
    engine_.RunUntil([&] { return missingScene->IsDone() && missingBundle->IsDone(); }, 20);
    EXPECT_TRUE(missingScene->Failed());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'Nowhere' is not in bundle 'z'"));
    EXPECT_TRUE(missingBundle->Failed());
    bool called = false;
    // A callback added after the failure runs at once, so late listeners are not lost.
    missingScene->OnComplete([&] { called = true; });
    EXPECT_TRUE(called);

    engine::SceneRegistry::Register("Loose", [](engine::Scene&) {});
    // The scene is loaded through the engine and not the provider, so the bundle named in the
    // unload has no cache entry. The unload still completes and leaves a warning rather than an
    // error.
    auto load = engine_.Scenes().LoadSceneAsync("Loose", engine::LoadSceneMode::Additive);
    engine_.RunUntil([&] { return load->IsDone(); }, 10);
    auto unload = provider_->UnloadScene("never-cached", "Loose");
    engine_.RunUntil([&] { return unload->IsDone(); }, 10);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "never-cached is already unloaded!"));
    engine::SceneRegistry::Unregister("Loose");
}

TEST_F(BundleResourcesTest, ALoadedAssetRequestIsAwaitableAndAMissingAssetLeavesTheBundleCached) {
    auto request = provider_->LoadAssetAsync<JsonAsset>("y", "Info");
    std::shared_ptr<JsonAsset> got;
    // A coroutine lambda reads its captures from the closure object and not from the coroutine's
    // own frame, so the closure has to live until the task ends. That is why RunHeld is given the
    // closure itself instead of a task already started from it.
    auto wait = [request, &got]() -> engine::Task<> {
        auto awaiter = request->GetAwaiter();
        auto done = co_await awaiter;
        got = done->Asset();
    };
    auto task = engine::RunHeld(wait);
    engine_.RunUntil([&] { return task.IsCompleted(); }, 20);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Data()["bundle"], "y");

    LogCapture log;
    auto missing = provider_->LoadAssetAsync<JsonAsset>("y", "Nothing");
    engine_.RunUntil([&] { return missing->isAssetLoaded(); }, 20);
    EXPECT_FALSE(missing->Asset());
    // A missing asset is not a failed bundle: y stays cached after both the asynchronous and the
    // synchronous attempt.
    EXPECT_TRUE(provider_->Cache().Contains("y"));
    EXPECT_FALSE(provider_->LoadAsset<JsonAsset>("y", "Nothing"));
    EXPECT_TRUE(provider_->Cache().Contains("y"));
}

TEST_F(BundleResourcesTest, ARemoteBundleThatIsNotFetchedGivesAClearErrorThenLoadsOnceFetched) {
    FakeRemoteProvider remote;
    provider_->SetRemoteProvider(&remote);
    LogCapture log;
    // The synchronous path cannot wait for a download, so it returns nothing and logs an error
    // until the bundle is fetched.
    EXPECT_FALSE(provider_->LoadAsset<JsonAsset>("remote-pack", "Info"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Remote bundle is not fetched locally"));
    EXPECT_TRUE(provider_->LoadAllAssets<JsonAsset>("remote-pack").empty());

    auto request = provider_->LoadBundleAsync("remote-pack");
    EXPECT_EQ(provider_->LoadBundleAsync("remote-pack"), request);  // one request while fetching
    // Frames alone do not finish the request, because the fake does nothing until Fetch is called.
    engine_.RunFrames(5);
    EXPECT_FALSE(request->IsLoaded());

    // The files are copied before Fetch runs, so the path it announces already holds the bundle.
    // The map entry exists because LoadBundleAsync asked the remote provider for it.
    remote.requests["remote-pack"]->Fetch(Download("remote-pack"));
    engine_.RunUntil([&] { return request->IsLoaded(); }, 20);
    ASSERT_TRUE(request->Bundle);
    EXPECT_TRUE(provider_->Cache().Contains("remote-pack"));
    EXPECT_TRUE(provider_->Cache().Contains("z"));  // its dependency
    EXPECT_TRUE(provider_->LoadAsset<JsonAsset>("remote-pack", "Info"));
}

TEST_F(BundleResourcesTest, AFetchedRemoteBundleLoadsSynchronouslyFromTheDownloadRoot) {
    FakeRemoteProvider remote;
    provider_->SetRemoteProvider(&remote);
    // This call creates the map entry that the next line uses.
    remote.DownloadBundle("remote-pack", false);
    remote.requests["remote-pack"]->Fetch(Download("remote-pack"));
    LogCapture log;
    auto info = provider_->LoadAsset<JsonAsset>("remote-pack", "Info");
    ASSERT_TRUE(info);
    EXPECT_TRUE(log.Contains("Loading bundle: remote-pack"));
    EXPECT_TRUE(provider_->Cache().Contains("z"));

    // A download request pointing outside the bundle roots is refused.
    FakeRemoteProvider rogue;
    // The first provider already has this bundle cached and could answer from there, so the
    // refusal is tested on one with an empty cache.
    BundleResourcesProvider other;
    other.Init();
    other.SetRemoteProvider(&rogue);
    rogue.DownloadBundle("remote-pack", false);
    rogue.requests["remote-pack"]->Fetch(Fixtures());
    EXPECT_FALSE(other.LoadAsset<JsonAsset>("remote-pack", "Info"));
    EXPECT_FALSE(other.Cache().Contains("remote-pack"));
}

TEST_F(BundleResourcesTest, TheFacadeAndAssetReferencesForwardToTheProvider) {
    // Ownership moves to the static facade and provider_ is null from here on, so the calls below
    // go through the facade. The reset in TearDown then has nothing to release.
    BundleResources::SetProviderForTesting(std::move(provider_));
    AssetReference<JsonAsset> reference = AssetReference<JsonAsset>::FromJson(
        nlohmann::json::parse(R"({"BundleName": "z", "AssetName": "Info"})"));
    auto info = reference.Load();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Data()["bundle"], "z");
    // The comparison includes the order, z before y.
    EXPECT_EQ(BundleResources::GetBundleDependencies("x"), (std::vector<std::string>{"z", "y"}));
    // The facade is static and would otherwise keep this provider after the test's folders are
    // gone.
    BundleResources::SetProviderForTesting(nullptr);
}
