// Downloadable content against the storage stand-in: records and version rules, the fetcher and
// its transfers, the refusals of hostile content, and the game's service.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/net/Network.h"
#include "engine/scene/GameObject.h"
#include "game/services/dlc/DlcTestSupport.h"
#include "services/dlc/DLCFetcher.h"
#include "services/dlc/game/DownloadableContentSystem.h"

namespace {

using namespace dlc_test;
using engine::sdk::StorageFault;

// Drives the engine until the task completes, with 60 * 120 = 7200 as the limit given to RunUntil.
// The task is taken by reference because the caller's object has to stay alive while the engine
// runs it. A faulted task comes back as null, so callers can check for failure with a plain null
// comparison.
std::shared_ptr<IBundleDownloadRequest> Finish(engine::Engine& engine,
                                               engine::Task<std::shared_ptr<IBundleDownloadRequest>>& task) {
    engine.RunUntil([&] { return task.IsCompleted(); }, 60 * 120);
    EXPECT_TRUE(task.IsCompleted());
    if (task.IsFaulted()) {
        // The exception is read and dropped; the null below is all the caller learns of the
        // failure.
        task.Exception();
        return nullptr;
    }
    return task.Result();
}

TEST(DLCRecords, NamesJsonAndLookups) {
    // Both kinds of slash turn into an underscore, so a name with path separators ends up as one
    // path component: a/b\c becomes a_b_c.
    EXPECT_EQ(DLCMetadata::ProcessedName("a/b\\c"), "a_b_c");
    EXPECT_EQ(DLCMetadata::ProcessedName("pet_shop_002"), "pet_shop_002");
    // The refused names are the empty one, those that start with a dot, and those with a space or
    // a line break in them. Dots further in are accepted: a_.._b is what ProcessedName makes of
    // a/../b, and it names no parent folder.
    for (const char* bad : {"", ".", "..", ".hidden", "a b", "a\nb"}) EXPECT_FALSE(IsSafeDLCName(bad)) << bad;
    EXPECT_TRUE(IsSafeDLCName("a_.._b"));

    DLCMetadata m("shop", 12, 3, "abc");
    // The whole text is compared, so the spelling of the keys, their order and the absence of
    // spaces are all fixed by this check.
    EXPECT_EQ(m.ToJson(), R"({"dlcName":"shop","dlcSize":12,"version":3,"integrityValue":"abc"})");
    // Two groups share the id g and both list a bundle x. The sizes and integrity values differ,
    // so the checks below can tell which of the duplicates a lookup returned.
    auto first = std::make_shared<DLCMetadata>("x", 1, 1, "first");
    auto second = std::make_shared<DLCMetadata>("x", 2, 1, "second");
    auto sheet = Sheet("7", {{"g", {first}}, {"g", {second}}});
    EXPECT_EQ(
        sheet->ToJson(),
        R"({"version":"7","platform":0,"groupDatas":[{"groupID":"g","remoteBundlesMetada":[{"dlcName":"x","dlcSize":1,"version":1,"integrityValue":"first"}]},{"groupID":"g","remoteBundlesMetada":[{"dlcName":"x","dlcSize":2,"version":1,"integrityValue":"second"}]}]})");
    // The round trip is compared as text, which covers the duplicate groups and their order as
    // well as the values.
    auto parsed = DLCVersionDatasheet::FromJson(nlohmann::json::parse(sheet->ToJson()));
    EXPECT_EQ(parsed->ToJson(), sheet->ToJson());
    // Addresses are compared here: the lookup hands out a pointer into the sheet's own list, and
    // with duplicate ids the first group wins.
    EXPECT_EQ(sheet->FindGroup("g"), &sheet->GroupDatas()[0]);
    EXPECT_EQ(sheet->FindMetadata("x")->IntegrityValue(), "first");
    EXPECT_EQ(sheet->FindRemoteBundlesGroupId("x"), std::optional<std::string>("g"));
    // The capture has to start before the first failed lookup. The sheet warns once for a missing
    // name, so two lookups leave one line, and a capture begun between them would count none.
    engine::LogCapture log;
    EXPECT_EQ(sheet->FindMetadata("missing"), nullptr);
    EXPECT_EQ(sheet->FindMetadata("missing"), nullptr);
    int warnings = 0;
    for (const auto& e : log.Entries())
        if (e.message == "Remote bundle missing do not exist in DLCVersionDatasheet 7") ++warnings;
    EXPECT_EQ(warnings, 1);
    // A JSON null gives a null sheet without throwing, while an object whose version is the number
    // 1 and not a string is refused with an exception.
    EXPECT_EQ(DLCVersionDatasheet::FromJson(nlohmann::json(nullptr)), nullptr);
    EXPECT_THROW(DLCVersionDatasheet::FromJson(nlohmann::json::parse(R"({"version": 1})")),
                 std::invalid_argument);
}

// Every test starts with one bundle, shop-b at version 1, listed in a group of the same name and
// published in the cloud, and with an empty download state. The device folder is declared first
// among the members, so the data path is set before the cloud and engine are built and is cleared
// after they are gone.
class DownloadableContent : public ::testing::Test {
protected:
    // The order follows the data: the entry is computed from the packed bytes, the configuration
    // carries the entry, and publishing needs the configuration. The published sheet lists the
    // same entry as the configured one, so the two agree unless a test changes one of them.
    DownloadableContent() {
        bytes_ = PackedBundle(device_.Path(), "shop-b", "version one");
        entry_ = Entry("shop-b", bytes_, 1);
        config_ = Config(Sheet("1", {{"shop-b", {entry_}}}));
        cloud_.PublishSheet(*config_, *Sheet("1", {{"shop-b", {entry_}}}));
        cloud_.PublishBundle(*config_, "shop-b", 1, bytes_);
    }

    // A further fetcher over the same folder and cloud stands for a new start of the game: it
    // knows what lies on the device, not what an earlier fetcher held in memory.
    std::unique_ptr<DLCFetcher> Fetcher() {
        return std::make_unique<DLCFetcher>(config_, logger_, &analytics_);
    }

    std::shared_ptr<IBundleDownloadRequest> Fetch(DLCFetcher& fetcher, const std::string& name = "shop-b") {
        auto task = fetcher.FetchDLC(name, false, false);
        return Finish(engine_, task);
    }

    fs::path Device() const { return LocalBundleFolder(); }

    // The data folder lies in a folder of its own, so that anything written beside it shows.
    struct NestedDataFolder {
        // Members are destroyed after the destructor's body, so the data path is reset while this
        // temporary folder still exists.
        persistence_test::TempFolder parent{"petshop-dlc-parent"};
        NestedDataFolder() { engine::Folders::SetPersistentDataPath(Path()); }
        ~NestedDataFolder() { engine::Folders::SetPersistentDataPath({}); }
        fs::path Path() const { return parent.Path() / "data"; }
    } device_;
    Cloud cloud_;
    engine::Engine engine_;
    services_test::EngineLogger logger_;
    RecordingAnalytics analytics_;
    std::vector<uint8_t> bytes_;
    std::shared_ptr<DLCMetadata> entry_;
    std::shared_ptr<DLCConfig> config_;
};

TEST_F(DownloadableContent, ABundleIsFetchedCheckedWrittenAndThenCurrent) {
    auto fetcher = Fetcher();
    EXPECT_TRUE(fetcher->IsRemoteBundle("shop-b"));
    EXPECT_FALSE(fetcher->IsBundleDownloaded("shop-b"));
    auto request = Fetch(*fetcher);
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->IsBundleFetched());
    // The path handed out is the folder of unpacked files; the packed file beside it has the same
    // name with .bundle added.
    EXPECT_EQ(request->AssetBundlePath(), (Device() / "shop-b").string());
    EXPECT_TRUE(fetcher->IsBundleDownloaded("shop-b"));
    EXPECT_TRUE(fetcher->IsBundleGroupDownloaded("shop-b"));
    // The list is exact: the kept datasheet, the packed bundle, its metadata and the two unpacked
    // files. A leftover temporary file would fail the comparison.
    EXPECT_EQ(FilesBelow(Device()),
              (std::vector<std::string>{"LatestDLCVersionDatasheet.json", "shop-b.bundle", "shop-b.json",
                                        "shop-b/Data.json", "shop-b/manifest.json"}));
    EXPECT_TRUE(fetcher->CurrentDownloadInfos().empty());
    // The order counts too: the datasheet's download is reported before the bundle's, and the next
    // check reads the bundle's size in bytes from the second event.
    EXPECT_EQ(analytics_.Names(),
              (std::vector<std::string>{"kv_dlc_release_version_download", "kv_dlc_content_download"}));
    EXPECT_EQ(analytics_.events[1].parameters[1].NumberValue(), static_cast<double>(bytes_.size()));
    // The loader can read what was written.
    request->LoadBundle();
    EXPECT_NE(request->Bundle(), nullptr);

    // The next start finds it on the device and asks nothing: no transfer.
    auto again = Fetcher();
    // The request is already marked as fetched when the fetcher has just been built, before any
    // call to FetchDLC.
    EXPECT_TRUE(again->LocalDownloadRequests().at("shop-b")->IsBundleFetched());
    EXPECT_TRUE(again->IsBundleDownloaded("shop-b"));
    // The count keeps growing over the life of the storage, so it is noted here and compared after
    // the second fetch; the first fetch has already added to it.
    const int transfers = cloud_.Storage().TransferCount("petshop/bundles/Android/shop-b/1/shop-b");
    EXPECT_NE(Fetch(*again), nullptr);
    EXPECT_EQ(cloud_.Storage().TransferCount("petshop/bundles/Android/shop-b/1/shop-b"), transfers);
}

TEST_F(DownloadableContent, VersionRulesDecideWhetherAnythingIsTransferred) {
    struct Case {
        const char* name;
        int localVersion;  // 0: no local metadata
        bool sameIntegrity;
        bool damageFile;  // the bundle file has another size on the device
        bool transfers;
    };
    // The release is version 3 in every case. Version 4 on the device with equal content is left
    // alone, while missing metadata, version 2, a different integrity value or a file of the wrong
    // size each cost one transfer.
    const Case cases[] = {
        {"newer on the device, same content", 4, true, false, false},
        {"no metadata on the device", 0, true, false, true},
        {"older on the device", 2, true, false, true},
        {"same version, other content", 3, false, false, true},
        {"metadata current, file damaged", 3, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one device folder, so what the previous case downloaded has to go before
        // the next one lays out its own files.
        fs::remove_all(Device());
        auto v3 = PackedBundle(device_.Path(), "shop-b", "three");
        auto entry3 = Entry("shop-b", v3, 3);
        auto config = Config(Sheet("1", {{"shop-b", {entry3}}}));
        cloud_.PublishSheet(*config, *Sheet("1", {{"shop-b", {entry3}}}));
        cloud_.PublishBundle(*config, "shop-b", 3, v3);
        // What lies on the device before.
        fs::create_directories(Device());
        engine::BundlePack::Unpack(v3, Device() / "shop-b");
        // The extra x makes the packed file one byte longer than the size in its metadata. The
        // metadata itself stays correct, so only a look at the file can reveal the damage.
        WriteText(Device() / "shop-b.bundle", std::string(v3.begin(), v3.end()) + (c.damageFile ? "x" : ""));
        // Version 0 writes no metadata file, yet the bundle's files are there: files without
        // metadata do not count as current.
        if (c.localVersion > 0) {
            DLCMetadata local("shop-b", entry3->DLCSize(), c.localVersion,
                              c.sameIntegrity ? entry3->IntegrityValue() : "other");
            local.Save(Device().string(), ".json");
        }
        DLCFetcher fetcher(config, logger_, &analytics_);
        engine::LogCapture log;
        // All cases use the same remote path and the counter is not reset between them, so each
        // case measures the difference.
        const int before = cloud_.Storage().TransferCount("petshop/bundles/Android/shop-b/3/shop-b");
        auto task = fetcher.FetchDLC("shop-b", false, false);
        EXPECT_NE(Finish(engine_, task), nullptr);
        EXPECT_EQ(cloud_.Storage().TransferCount("petshop/bundles/Android/shop-b/3/shop-b") - before,
                  c.transfers ? 1 : 0);
        // The overriding line belongs to one case, version 3 with the integrity value "other". In
        // the older-version case the values match, so the line must be absent there.
        EXPECT_EQ(log.Contains(
                      "has same version but different integrity value from remote metadata. Overriding local "
                      "metadata."),
                  !c.sameIntegrity);
        // This holds for the untouched version 4 as well: a newer bundle with the release's
        // content counts as downloaded.
        EXPECT_TRUE(fetcher.IsBundleDownloaded("shop-b"));
    }
}

TEST_F(DownloadableContent, HostileContentIsRefusedAndNothingIsWritten) {
    struct Case {
        const char* name;
        std::string dlcName;
        std::vector<uint8_t> bytes;
        // Replaces the entry computed from the case's bytes, so that the sheet promises something
        // the bytes do not keep. Without a function the entry describes the bytes truthfully.
        std::function<void(std::shared_ptr<DLCMetadata>&)> change;
    };
    // A pack whose one file lies outside its folder.
    std::string escaping = "PETSHOP-BUNDLE-PACK 1\n2\n2 manifest.json\n{}\n4 ../../../outside.json\nevil\n";
    // In the pack text each file is given by its length and path, then its content: 2 for {} and 4
    // for evil. The entry for that pack matches its bytes, so size and integrity checks pass and
    // the refusal has to come from the path.
    const Case cases[] = {
        {"a name that becomes the parent folder", "..", bytes_, nullptr},
        {"a name with a line break", "shop\nb", bytes_, nullptr},
        {"a pack that writes outside its folder", "shop-b",
         std::vector<uint8_t>(escaping.begin(), escaping.end()), nullptr},
        {"one byte short", "shop-b", std::vector<uint8_t>(bytes_.begin(), bytes_.end() - 1),
         [&](std::shared_ptr<DLCMetadata>& e) {
             // The integrity value is still that of the shortened bytes, while the size is that of
             // the full bundle. The two differ by one byte, and the size alone gives the mismatch
             // away.
             e = std::make_shared<DLCMetadata>("shop-b", bytes_.size(), 1, e->IntegrityValue());
         }},
        {"same size, other bytes", "shop-b", PackedBundle(device_.Path(), "shop-b", "version 0ne"),
         [&](std::shared_ptr<DLCMetadata>& e) {
             // The reverse of the case above: the size agrees, and the integrity value is that of
             // the original bundle, so the changed character shows only there.
             e = std::make_shared<DLCMetadata>("shop-b", bytes_.size(), 1, entry_->IntegrityValue());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Device());
        auto entry = Entry(c.dlcName, c.bytes, 1);
        if (c.change) c.change(entry);
        auto sheet = Sheet("1", {{"group", {entry}}});
        auto config = Config(sheet);
        cloud_.PublishSheet(*config, *sheet);
        // The two unsafe names get no bundle in the cloud; for them the name in the sheet is what
        // is being tried.
        if (IsSafeDLCName(DLCMetadata::ProcessedName(c.dlcName)))
            cloud_.PublishBundle(*config, "shop-b", 1, c.bytes);
        // Collects files that lie beside the data folder. Searching for data/ from position 0
        // backwards is a test for a prefix, so paths inside the data folder are left out.
        auto outside = [&] {
            std::vector<std::string> files;
            for (auto& f : FilesBelow(device_.Path().parent_path()))
                if (f.rfind("data/", 0) != 0) files.push_back(f);
            return files;
        };
        DLCFetcher fetcher(config, logger_, &analytics_);
        engine::LogCapture log;
        auto task = fetcher.FetchDLC(c.dlcName, false, false);
        // The engine is run here directly and not through Finish, because the fault and its
        // exception are what the case checks.
        engine_.RunUntil([&] { return task.IsCompleted(); }, 60 * 60);
        ASSERT_TRUE(task.IsFaulted());
        EXPECT_NE(task.Exception(), nullptr);
        // The empty text matches any message, so one line at error level is enough, whatever its
        // wording.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "")) << "refused without a word";
        EXPECT_TRUE(fetcher.HasAnyErrors());
        EXPECT_FALSE(fetcher.IsBundleDownloaded(c.dlcName));
        // Only the datasheet was kept; no bundle, no metadata, nothing beside the data folder.
        EXPECT_EQ(FilesBelow(Device()), std::vector<std::string>{"LatestDLCVersionDatasheet.json"});
        EXPECT_TRUE(outside().empty());
        // Errors stay recorded after the failed task has ended; clearing the downloading content
        // is what resets them.
        fetcher.ClearDownloadingContent();
        EXPECT_FALSE(fetcher.HasAnyErrors());
    }
}

TEST_F(DownloadableContent, OneDatasheetFetchServesEveryRequestAndAFailedOneIsTriedAgain) {
    auto fetcher = Fetcher();
    // Both requests are made before a frame has run, so the second joins the first while it is
    // still open. They end with the same sheet object, and the storage sees one transfer.
    auto a = fetcher->FetchDLCVersionDatasheetFromServer();
    auto b = fetcher->FetchDLCVersionDatasheetFromServer();
    engine_.RunUntil([&] { return a.IsCompleted() && b.IsCompleted(); }, 600);
    EXPECT_NE(a.Result(), nullptr);
    EXPECT_EQ(a.Result(), b.Result());
    EXPECT_EQ(cloud_.Storage().TransferCount("petshop/DLCVersionDatasheet1Android.json"), 1);

    // Missing on the server: an error line, nothing kept, and the next request asks again.
    auto other = Fetcher();
    // The new fetcher has no finished sheet request of its own, so removing the file now makes its
    // first request fail.
    fs::remove(cloud_.Root() / "petshop/DLCVersionDatasheet1Android.json");
    engine::LogCapture log;
    auto none = other->FetchDLCVersionDatasheetFromServer();
    engine_.RunUntil([&] { return none.IsCompleted(); }, 600);
    EXPECT_EQ(none.Result(), nullptr);
    EXPECT_TRUE(log.Contains("Could not find dlc version 1 in remote server"));
    cloud_.PublishSheet(*config_, *Sheet("1", {{"shop-b", {entry_}}}));
    // The same fetcher is asked again after the sheet is back. A remembered null from the first
    // attempt would make this fail.
    auto retry = other->FetchDLCVersionDatasheetFromServer();
    engine_.RunUntil([&] { return retry.IsCompleted(); }, 600);
    EXPECT_NE(retry.Result(), nullptr);
}

TEST_F(DownloadableContent, ASheetThatCannotBeKeptDoesNotFailLaterRequests) {
    // The sheet's file name is taken by a folder: keeping the sheet fails.
    fs::create_directories(Device() / "LatestDLCVersionDatasheet.json" / "x");
    auto fetcher = Fetcher();
    engine::LogCapture log;
    EXPECT_NE(Fetch(*fetcher), nullptr);
    EXPECT_TRUE(log.Contains("Could not keep the DLC datasheet"));
    EXPECT_TRUE(fetcher->IsBundleDownloaded("shop-b"));
}

TEST_F(DownloadableContent, AnOutdatedKeptSheetIsDiscardedAndLeftInPlace) {
    WriteText(Device() / "LatestDLCVersionDatasheet.json", Sheet("0", {})->ToJson());
    // The capture comes before the fetcher because the kept sheet is checked while the fetcher is
    // being built: the sheet says version 0, the configuration 1.
    engine::LogCapture log;
    auto fetcher = Fetcher();
    EXPECT_EQ(fetcher->PersistedDatasheet(), nullptr);
    EXPECT_TRUE(log.Contains("because it's outdated."));
    EXPECT_TRUE(fs::exists(Device() / "LatestDLCVersionDatasheet.json"));
}

TEST_F(DownloadableContent, TheLoadersRequestsForABundleInTransferAreOneAndGetItsPath) {
    auto fetcher = Fetcher();
    // A small amount per frame keeps the storage from handing over a larger bundle in one go, so
    // the requests meet a transfer still under way.
    cloud_.Storage().SetBytesPerFrame(1000);
    DLCRemoteBundleProvider provider(*fetcher, logger_);
    auto first = provider.DownloadBundle("shop-b", false);
    auto second = provider.DownloadBundle("shop-b", false);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(first->IsBundleFetched());
    int fetched = 0;
    first->OnBundleFetched.Connect([&] { ++fetched; });
    // Waiting for the fetched mark alone could stop before the fetcher has cleared its list of
    // current downloads, so both are required.
    engine_.RunUntil([&] { return first->IsBundleFetched() && fetcher->CurrentDownloadInfos().empty(); },
                     60 * 60);
    EXPECT_TRUE(first->IsBundleFetched());
    // The signal may fire more than once; listeners must cope with that.
    EXPECT_GE(fetched, 1);
    // The extra frames give a wrongly queued second transfer time to start, which the count below
    // would then show.
    engine_.RunFrames(30);
    EXPECT_EQ(cloud_.Storage().TransferCount("petshop/bundles/Android/shop-b/1/shop-b"), 1);
    // A current bundle is answered fetched at once, loaded when asked.
    auto current = provider.DownloadBundle("shop-b", true);
    EXPECT_TRUE(current->IsBundleFetched());
    EXPECT_NE(current->Bundle(), nullptr);
}

TEST_F(DownloadableContent, DeletingRemovesEveryBundleAndCountsThem) {
    auto fetcher = Fetcher();
    ASSERT_NE(Fetch(*fetcher), nullptr);
    engine::LogCapture log;
    fetcher->DeleteAllDownloadedBundles();
    // The packed file, its metadata and the unpacked folder count together as one bundle. The
    // datasheet is not a bundle and stays, and a second call finds nothing and reports 0.
    EXPECT_TRUE(log.Contains("Deleted all 1 bundles found in local folder."));
    EXPECT_FALSE(fetcher->IsBundleDownloaded("shop-b"));
    EXPECT_EQ(FilesBelow(Device()), std::vector<std::string>{"LatestDLCVersionDatasheet.json"});
    fetcher->DeleteAllDownloadedBundles();
    EXPECT_TRUE(log.Contains("Deleted all 0 bundles found in local folder."));
}

TEST_F(DownloadableContent, ANewerBundleOnTheDeviceIsReplacedByTheReleasesOlderOne) {
    auto v5 = PackedBundle(device_.Path(), "shop-b", "five");
    fs::create_directories(Device());
    engine::BundlePack::Unpack(v5, Device() / "shop-b");
    WriteText(Device() / "shop-b.bundle", std::string(v5.begin(), v5.end()));
    // The metadata fits the files on the device, so nothing is damaged: version 5 is intact but
    // has other content than the release. A higher version protects a local bundle only when its
    // integrity value matches too.
    Entry("shop-b", v5, 5)->Save(Device().string(), ".json");
    auto fetcher = Fetcher();
    ASSERT_NE(Fetch(*fetcher), nullptr);
    // Read from the file and not from the fetcher, to show that the older version's metadata was
    // really written.
    auto kept = DLCMetadata::FromJson(nlohmann::json::parse(std::ifstream(Device() / "shop-b.json")));
    EXPECT_EQ(kept->Version(), 1);
    EXPECT_EQ(kept->IntegrityValue(), entry_->IntegrityValue());
}

TEST_F(DownloadableContent, ATransferThatFailsIsRetriedByTheStorageLibrary) {
    // One fault is scripted, so the first attempt fails and the second goes through. The failed
    // attempt counts as a transfer, which gives 2, and the fetch itself reports no failure.
    cloud_.Storage().ScriptFaults("petshop/bundles/Android/shop-b/1/shop-b",
                                  {{StorageFault::Kind::Fail, engine::sdk::StorageError::Unknown, "busy"}});
    auto fetcher = Fetcher();
    EXPECT_NE(Fetch(*fetcher), nullptr);
    EXPECT_EQ(cloud_.Storage().TransferCount("petshop/bundles/Android/shop-b/1/shop-b"), 2);
}

TEST_F(DownloadableContent, TheServiceAnswersForGroupsAndOfflineFetchesNothingWithoutAnError) {
    auto* system = Voredude::DownloadableContent::DownloadableContentSystem::Create(config_);
    auto* service = ServiceLocator::GameServices::GetService<
        Voredude::DownloadableContent::IDownloadableContentService>();
    ASSERT_EQ(service, system);
    // A group the sheet does not list has nothing to wait for, so it counts as downloaded although
    // its data is empty.
    EXPECT_TRUE(service->IsBundleGroupDownloaded("not-listed"));
    EXPECT_TRUE(service->GetBundleGroupData("not-listed").empty());
    EXPECT_FALSE(service->HasAnyDownloadedBundle());
    {
        // The network counts as unreachable until the closing brace of this block.
        engine::ScopedNetworkReachability offline(false);
        auto fetch = service->TryFetchBundleGroup("shop-b");
        engine_.RunUntil([&] { return fetch.IsCompleted(); }, 600);
        // True here means that the attempt ended without an error, not that the group has arrived;
        // callers need IsBundleGroupDownloaded for that.
        EXPECT_TRUE(fetch.Result());
        EXPECT_FALSE(service->IsBundleGroupDownloaded("shop-b"));
    }
    auto fetch = service->TryFetchBundleGroup("shop-b");
    engine_.RunUntil([&] { return fetch.IsCompleted(); }, 600);
    EXPECT_TRUE(fetch.Result());
    EXPECT_TRUE(service->IsBundleGroupDownloaded("shop-b"));
    EXPECT_TRUE(service->HasAnyDownloadedBundle());
    std::shared_ptr<DownloadInfo> info;
    // Download information exists while a transfer is running; after it has finished there is none
    // to hand out.
    EXPECT_FALSE(service->TryGetDownloadInfo("shop-b", info));
    // A frame is run before the lookup so that the destruction can take effect. After it, neither
    // system nor service may be used, and the locator answers null.
    engine::GameObject::Destroy(&system->GetGameObject());
    engine_.RunFrame();
    EXPECT_EQ(ServiceLocator::GameServices::GetService<
                  Voredude::DownloadableContent::IDownloadableContentService>(),
              nullptr);
}

}  // namespace
