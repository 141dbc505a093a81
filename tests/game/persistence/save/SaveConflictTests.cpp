// The comparison of the device save with the cloud copy, against the folder stand-in of the
// cloud: one table of cases, from the fresh-save rules to failures of the cloud.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/CloudFolderStorage.h"
#include "game/persistence/save/SaveTestSupport.h"
#include "persistence/save/CoreSaveData.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveConflictResolver.h"
#include "persistence/save/SaveService.h"
#include "services/storage/CloudFolderStorageService.h"

using namespace Voredude::SaveService;
using engine::sdk::CloudFolderStorage;
using save_test::ClocksDAO;
using save_test::CoreSaveDao;
using save_test::ReadTable;
using save_test::SaveHarness;
using Voredude::Storage::CloudFolderStorageService;

namespace {

// Fresh is a save just set up. Played has had levels completed on top of that.
enum class Local { Fresh, Played };
// What lies in the cloud before the comparison. PrepareCloud turns each value into bytes and
// metadata.
enum class Cloud {
    None,
    Fresh,
    SameWithMetadata,
    SameWithoutMetadata,
    PlayedNewer,
    PlayedOlder,
    NotADatabase,
    Outdated,
    Damaged
};
// The player's answer, used only where the outcome is PlayerChooses. None leaves the question
// open, and then later changes must not be uploaded.
enum class Choice { None, KeepLocal, TakeRemote };
// NothingToDo means that the player is not asked. It does not mean that the comparison was
// settled: a failed download ends this way too, and laterChangesUpload tells the two apart.
enum class Outcome { NothingToDo, PlayerChooses, Fails };
enum class LocalEnds { AsBefore, CloudCopy };
// DeviceCopy asks for exactly one upload carrying the device's id, while AsBefore asks for none at
// all.
enum class CloudEnds { AsBefore, DeviceCopy, Missing };

// One row of the table: the starting state, what goes wrong, what the player answers, and how the
// device, the cloud and later uploads must end.
struct ConflictCase {
    const char* name;
    Local local;
    Cloud cloud;
    // The cloud operation that fails during the comparison. Empty means that the cloud works.
    std::optional<CloudFolderStorage::Operation> failure;
    Choice choice;
    Outcome outcome;
    // Text that must appear in the log. Null leaves the log unchecked.
    const char* logLine;
    LocalEnds localEnds;
    CloudEnds cloudEnds;
    bool laterChangesUpload;
};

// The id of the cloud saves built by hand. It is a fixed text, so the checks can tell the cloud
// copy from the device save by its id.
const std::string RemoteId = "0f6a8d52-7c1e-4b39-9d2a-5e8f1c3b7a64";
const std::string User = CloudFolderStorageService::LocalUserId;
const char* RemoteClock = "workbench_pet_shop_001";

// Plays one case from start to end: sets up the device, fills the cloud, compares, answers for the
// player, then checks the file, the cloud and whether a later change is uploaded. It owns its own
// harness and cloud folder, so cases share nothing.
class ConflictRun {
public:
    // Keeps a reference to the case, which must therefore outlive the run.
    explicit ConflictRun(const ConflictCase& c) : c_(c) {}

    void Run() {
        Start();
        PrepareCloud();
        // Counted after PrepareCloud, so the upload that filled the cloud is not mistaken for one
        // made by the service.
        const auto historyBefore = cloud_->UploadHistory().size();
        const auto guidBefore = CloudGuid();
        // Switched on this late because filling the cloud and reading its guid need working
        // operations.
        if (c_.failure) cloud_->SetFailure(*c_.failure, true);

        engine::LogCapture log;
        auto resolve = service_->TryAutoResolveSaveConflict();
        // Turns frames until the task ends, with a limit of 300 so that a comparison that hangs
        // fails the test instead of blocking it.
        harness_.Engine().RunUntil([&] { return resolve.IsCompleted(); }, 300);
        ASSERT_TRUE(resolve.IsCompleted());
        if (c_.outcome == Outcome::Fails) {
            EXPECT_TRUE(resolve.IsFaulted());
            EXPECT_NE(resolve.Exception(), nullptr);
        } else {
            ASSERT_TRUE(resolve.IsSucceeded());
            SaveConflictInfo info = resolve.Result();
            if (c_.outcome == Outcome::NothingToDo) {
                EXPECT_FALSE(info.HasConflict);
                EXPECT_EQ(info.PreferredSave, nullptr);
            } else {
                EXPECT_TRUE(info.HasConflict);
                // A conflict for the player comes without a preferred save: the resolver offers
                // both and chooses neither.
                EXPECT_EQ(info.PreferredSave, nullptr);
                EXPECT_EQ(info.LocalSave, service_->LocalSave());
                ASSERT_NE(info.RemoteSave, nullptr);
                // The change is made before the answer. If the player then takes the cloud copy,
                // the change must come along, which is why CheckLocal expects "Rex the Second".
                ChangeRemoteCopy(*info.RemoteSave);
                if (c_.choice == Choice::TakeRemote) {
                    // The third argument is the chosen save. Here it is the remote one, and in the
                    // branch below the local one.
                    service_->ApplyConflictResolve(
                        SaveConflictInfo::CreateResolve(info.LocalSave, info.RemoteSave, info.RemoteSave));
                } else if (c_.choice == Choice::KeepLocal) {
                    service_->ApplyConflictResolve(
                        SaveConflictInfo::CreateResolve(info.LocalSave, info.RemoteSave, info.LocalSave));
                }
            }
        }
        if (c_.logLine) {
            EXPECT_TRUE(log.Contains(c_.logLine)) << "missing log line: " << c_.logLine;
        }
        // Switched off before the checks, which read the cloud themselves. It also means that a
        // later upload that does not come is held back by the service, not by the failing cloud.
        if (c_.failure) cloud_->SetFailure(*c_.failure, false);
        // Lets pending saves and uploads finish, so the checks see the final state of file and
        // cloud.
        harness_.Drain();

        CheckLocal();
        CheckCloud(historyBefore, guidBefore);

        // A later change uploads only when the comparison was settled.
        const auto historyAfter = cloud_->UploadHistory().size();
        auto* petShops = service_->SaveData()->GetData<PetShopSaveData>();
        // A shop that neither save holds, so this is a real change on either one. It comes after
        // CheckLocal, which counts the shop rows of the cloud copy.
        petShops->GetData("pet_shop_005");
        petShops->SetHotelActive("pet_shop_005");
        // Leaves enough frames for a delayed upload to happen, so its absence means something in
        // the cases that expect none.
        harness_.Engine().RunFrames(250);
        EXPECT_EQ(cloud_->UploadHistory().size() > historyAfter, c_.laterChangesUpload);
        if (c_.laterChangesUpload) {
            // Compared with the id the service holds now, because localId_ names the old device
            // save once the cloud copy was taken.
            EXPECT_EQ(cloud_->UploadHistory().back().at("guid"), CoreId());
            EXPECT_EQ(CloudFileCoreId(), CoreId());  // the metadata name the state in the bytes
        }
    }

private:
    // Brings the device save into its starting state. The cloud is still empty and no comparison
    // has been asked for.
    void Start() {
        service_ = std::make_unique<SaveService>(harness_.Provider(),
                                                 std::make_unique<SaveConflictResolver>(), storage_);
        auto setup = service_->SetupAsync();
        harness_.Await(setup);
        if (c_.local == Local::Played) {
            auto* petShops = service_->SaveData()->GetData<PetShopSaveData>();
            petShops->GetData("pet_shop_001");
            petShops->SetLevelsCompleted("pet_shop_001", 3, 0, false);
        }
        // Read after the play, so it is the id of the save as it stands when the comparison
        // begins.
        localId_ = CoreId();
        // The state has to be in the database before PrepareCloud copies its bytes for the cases
        // with the same save.
        harness_.Drain();
    }

    std::string CoreId() const { return service_->SaveData()->GetData<CoreSaveData>()->Id(); }

    // Uploads straight to the store, past the SaveService, as if another device had done it.
    void Put(std::vector<uint8_t> bytes, std::map<std::string, std::string> metadata) {
        auto upload = cloud_->UploadAsync(User, "SaveData.db", std::move(bytes), std::move(metadata));
        harness_.Await(upload);
    }

    // Builds the cloud copy for the case. It needs Start to have run, because some cases copy the
    // device's database or its id.
    void PrepareCloud() {
        const auto& folder = harness_.Folder();
        // Times are counted in days from the harness's start time: time(2) is two days after it
        // and time(-1) one day before.
        const auto time = [](int days) { return save_test::StartTime + engine::TimeSpan(days, 0, 0, 0); };
        switch (c_.cloud) {
            case Cloud::None:
                return;
            case Cloud::Fresh:
                // Never changed, yet not the same file as the device's: no id, another time.
                Put(save_test::MakeSaveFileBytes(folder, {CoreSaveDao{"", "1.0", false, time(-1)}, {}, {}}),
                    {});
                return;
            // Both cases upload the device's own bytes. With metadata, the matching guid already
            // settles the matter. Without it, the service has to download the copy and compare the
            // contents.
            case Cloud::SameWithMetadata:
            case Cloud::SameWithoutMetadata: {
                auto bytes = harness_.Provider().GetDatabase(false).GetBytes();
                auto local = harness_.Await(bytes);
                std::map<std::string, std::string> metadata;
                if (c_.cloud == Cloud::SameWithMetadata) {
                    metadata = {{"guid", localId_},
                                {"save_date",
                                 service_->SaveData()->GetData<CoreSaveData>()->SaveTimeUtc().ToString()}};
                }
                Put(std::move(local), std::move(metadata));
                return;
            }
            // These three share one played save and differ in its time and format: PlayedOlder is
            // two days before the start time, the others two days after, and Outdated carries
            // "0.9" instead of "1.0".
            case Cloud::PlayedNewer:
            case Cloud::PlayedOlder:
            case Cloud::Outdated: {
                const auto saved = time(c_.cloud == Cloud::PlayedOlder ? -2 : 2);
                save_test::SaveFileContent content;
                content.core =
                    CoreSaveDao{RemoteId, c_.cloud == Cloud::Outdated ? "0.9" : "1.0", true, saved};
                // Seven levels, against three on a played device, and the name "Rex" mark this
                // save, so CheckLocal can see which one ended up in the file.
                content.petShops.emplace_back("pet_shop_001", 7, 2, false, true, 1, saved, "Rex");
                // A timer running one hour from the save time. The device save has none, so its
                // presence shows that timers are taken over with the rest.
                content.clocks.push_back({RemoteClock, saved, saved + engine::TimeSpan(1, 0, 0)});
                Put(save_test::MakeSaveFileBytes(folder, content),
                    {{"guid", RemoteId}, {"save_date", saved.ToString()}});
                return;
            }
            case Cloud::Damaged: {
                // A database whose pet-shop table is a view the layer cannot extend: reading the
                // modules fails.
                save_test::SaveFileContent content;
                content.core = CoreSaveDao{RemoteId, "1.0", false, time(2)};
                // The table is left out so that the view below can take its name.
                content.petShopTable = false;
                content.extraSql = "CREATE VIEW PetShopDao AS SELECT 'pet_shop_001' AS PetShopKey";
                Put(save_test::MakeSaveFileBytes(folder, content), {{"guid", RemoteId}, {"save_date", "x"}});
                return;
            }
            case Cloud::NotADatabase: {
                const std::string text = "this is not a database file, but it is not empty either";
                // The guid is not the device's, so the metadata cannot settle the matter and the
                // service has to look at the bytes.
                Put(std::vector<uint8_t>(text.begin(), text.end()), {{"guid", RemoteId}, {"save_date", "x"}});
                return;
            }
        }
    }

    // A change to a downloaded copy that has not been taken over writes nothing anywhere.
    void ChangeRemoteCopy(SaveData& remote) {
        auto* petShops = remote.GetData<PetShopSaveData>();
        petShops->GetData("pet_shop_001");
        petShops->SetRescuedPetName("pet_shop_001", "Rex the Second");
        // Gives a wrongly triggered save time to happen before the id is checked.
        harness_.Drain(5);
        EXPECT_EQ(CoreId(), localId_);
    }

    // Tells three states apart: no metadata at all gives an empty optional, metadata without a
    // guid give "", and otherwise the guid itself is returned.
    std::optional<std::string> CloudGuid() const {
        auto metadata = cloud_->DownloadMetadata(User, "SaveData.db");
        if (!metadata) return std::nullopt;
        auto it = metadata->find("guid");
        return it == metadata->end() ? std::optional<std::string>("") : it->second;
    }

    // Reads the id inside the uploaded database, where CloudGuid reads the one named beside it.
    // Comparing both shows that the metadata describe the bytes they came with. No file gives an
    // empty optional, and a file without a core row gives "".
    std::optional<std::string> CloudFileCoreId() const {
        if (!cloud_->Exists(User, "SaveData.db")) return std::nullopt;
        const auto bytes = cloud_->Download(User, "SaveData.db");
        const auto path = harness_.Folder() / "cloud-check.db";
        {
            // The scope closes the stream, so all bytes are on disk before the file is opened as a
            // database.
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        auto rows = ReadTable<CoreSaveDao>(path);
        // Removed at once, because a run can come here twice and the next call must not find the
        // old copy.
        std::filesystem::remove(path);
        return rows.empty() ? std::optional<std::string>("") : rows[0].Id;
    }

    // Checks the device's save both in memory and in the file, since taking a save over in memory
    // alone would be lost at the next start.
    void CheckLocal() {
        const auto file = harness_.SaveFile();
        auto core = ReadTable<CoreSaveDao>(file);
        ASSERT_EQ(core.size(), 1u);
        auto shops = ReadTable<PetShopDao>(file);
        if (c_.localEnds == LocalEnds::AsBefore) {
            EXPECT_EQ(CoreId(), localId_);
            EXPECT_EQ(core[0].Id, localId_);
            // Seven levels occur only in the cloud copy, so any shop with seven means that parts
            // of it leaked into the kept save.
            for (const auto& shop : shops) EXPECT_NE(shop.LevelsCompleted, 7);
            EXPECT_TRUE(ReadTable<ClocksDAO>(file).empty());
            return;
        }
        // The cloud copy whole: its core, its modules and its timers.
        EXPECT_EQ(CoreId(), RemoteId);
        EXPECT_EQ(core[0].Id, RemoteId);
        EXPECT_TRUE(core[0].LoginBonus);
        ASSERT_EQ(shops.size(), 1u);
        EXPECT_EQ(shops[0].LevelsCompleted, 7);
        // "Rex the Second" is the name given to the copy while the question was open. It must
        // survive being taken over. In the automatic case no such change was made, so the name
        // stays "Rex".
        EXPECT_EQ(shops[0].RescuedPetName, c_.choice == Choice::TakeRemote ? "Rex the Second" : "Rex");
        auto clocks = ReadTable<ClocksDAO>(file);
        ASSERT_EQ(clocks.size(), 1u);
        EXPECT_EQ(clocks[0].Id, RemoteClock);
    }

    // Compares the cloud with the state noted before the comparison. The number of uploads is
    // checked too, since uploading the same content again would leave the guid unchanged.
    void CheckCloud(size_t historyBefore, const std::optional<std::string>& guidBefore) {
        switch (c_.cloudEnds) {
            case CloudEnds::Missing:
                EXPECT_FALSE(cloud_->Exists(User, "SaveData.db"));
                break;
            case CloudEnds::AsBefore:
                EXPECT_EQ(cloud_->UploadHistory().size(), historyBefore);
                EXPECT_EQ(CloudGuid(), guidBefore);
                break;
            case CloudEnds::DeviceCopy:
                // Exactly one more: settling the comparison uploads the device save once, not
                // again for each step.
                ASSERT_EQ(cloud_->UploadHistory().size(), historyBefore + 1);
                EXPECT_EQ(CloudGuid(), localId_);
                EXPECT_EQ(CloudFileCoreId(), localId_);
                break;
        }
    }

    const ConflictCase& c_;
    SaveHarness harness_;
    // The order of these members matters. The folder is made before the store that uses its path,
    // and the service, declared after harness, store and storage, is destroyed before them.
    persistence_test::TempFolder cloudFolder_;
    std::shared_ptr<CloudFolderStorage> cloud_ = std::make_shared<CloudFolderStorage>(cloudFolder_.Path());
    CloudFolderStorageService storage_{cloud_};
    std::unique_ptr<SaveService> service_;
    // The device's id before the comparison, which the checks use to tell whether the save was
    // kept, replaced or uploaded.
    std::string localId_;
};

}  // namespace

TEST(SaveConflicts, EveryCaseKeepsOrTakesTheRightSaveAndNeverOverwritesAnUnseenCloudCopy) {
    using Op = CloudFolderStorage::Operation;
    // The rows go from settled comparisons, through those the player decides, to failures. In a
    // failure row such as "file check fails" the player is not asked and both sides stay as they
    // were, but later changes are not uploaded either: the service has not seen the cloud copy and
    // an upload would replace it. When just the metadata check fails, the download still settles
    // the matter, so a fresh device takes the copy and uploads go on.
    const ConflictCase cases[] = {
        {"no cloud copy",
         Local::Played,
         Cloud::None,
         {},
         Choice::None,
         Outcome::NothingToDo,
         "[SaveService] User doesn't have remote save file",
         LocalEnds::AsBefore,
         CloudEnds::DeviceCopy,
         true},
        {"fresh device save, played cloud copy",
         Local::Fresh,
         Cloud::PlayedNewer,
         {},
         Choice::None,
         Outcome::NothingToDo,
         "[SaveConflictResolver] Save conflict auto resolved: Local save is fresh. Overwriting with "
         "remote...",
         LocalEnds::CloudCopy,
         CloudEnds::AsBefore,
         true},
        {"played device save, fresh cloud copy",
         Local::Played,
         Cloud::Fresh,
         {},
         Choice::None,
         Outcome::NothingToDo,
         "[SaveConflictResolver] Save conflict auto resolved: Remote save is a fresh file. Uploading local "
         "save...",
         LocalEnds::AsBefore,
         CloudEnds::DeviceCopy,
         true},
        {"both fresh",
         Local::Fresh,
         Cloud::Fresh,
         {},
         Choice::None,
         Outcome::NothingToDo,
         "[SaveConflictResolver] Save conflict auto resolved: Both save files are fresh",
         LocalEnds::AsBefore,
         CloudEnds::DeviceCopy,
         true},
        {"same guid in the metadata",
         Local::Played,
         Cloud::SameWithMetadata,
         {},
         Choice::None,
         Outcome::NothingToDo,
         "[SaveService] Matching metadata in remote save. No conflict has been detected",
         LocalEnds::AsBefore,
         CloudEnds::AsBefore,
         true},
        {"same save without metadata",
         Local::Played,
         Cloud::SameWithoutMetadata,
         {},
         Choice::None,
         Outcome::NothingToDo,
         "[SaveConflictResolver] No save conflict detected because remote save and local save are exact "
         "matches",
         LocalEnds::AsBefore,
         CloudEnds::AsBefore,
         true},
        {"newer cloud copy",
         Local::Played,
         Cloud::PlayedNewer,
         {},
         Choice::None,
         Outcome::PlayerChooses,
         nullptr,
         LocalEnds::AsBefore,
         CloudEnds::AsBefore,
         false},
        {"newer device save",
         Local::Played,
         Cloud::PlayedOlder,
         {},
         Choice::None,
         Outcome::PlayerChooses,
         nullptr,
         LocalEnds::AsBefore,
         CloudEnds::AsBefore,
         false},
        {"player takes the cloud copy",
         Local::Played,
         Cloud::PlayedNewer,
         {},
         Choice::TakeRemote,
         Outcome::PlayerChooses,
         nullptr,
         LocalEnds::CloudCopy,
         CloudEnds::AsBefore,
         true},
        {"player keeps the device save",
         Local::Played,
         Cloud::PlayedOlder,
         {},
         Choice::KeepLocal,
         Outcome::PlayerChooses,
         "Uploading save file...",
         LocalEnds::AsBefore,
         CloudEnds::DeviceCopy,
         true},
        {"file check fails", Local::Played, Cloud::PlayedNewer, Op::Exists, Choice::None,
         Outcome::NothingToDo, "[SaveService] Could not check the remote save file.", LocalEnds::AsBefore,
         CloudEnds::AsBefore, false},
        {"download fails", Local::Played, Cloud::PlayedNewer, Op::Download, Choice::None,
         Outcome::NothingToDo, "[SaveService] Could not read the remote save.", LocalEnds::AsBefore,
         CloudEnds::AsBefore, false},
        {"download fails for a fresh device save", Local::Fresh, Cloud::PlayedNewer, Op::Download,
         Choice::None, Outcome::NothingToDo, "Failed to download file. Error:\n\n", LocalEnds::AsBefore,
         CloudEnds::AsBefore, false},
        {"metadata check fails, download works", Local::Fresh, Cloud::PlayedNewer, Op::DownloadMetadata,
         Choice::None, Outcome::NothingToDo, "Failed to download file metadata. Error:\n\n",
         LocalEnds::CloudCopy, CloudEnds::AsBefore, true},
        {"cloud file that is no database",
         Local::Played,
         Cloud::NotADatabase,
         {},
         Choice::None,
         Outcome::NothingToDo,
         "Failed to download remote save. Exception: \n\n",
         LocalEnds::AsBefore,
         CloudEnds::AsBefore,
         false},
        {"damaged cloud copy",
         Local::Fresh,
         Cloud::Damaged,
         {},
         Choice::None,
         Outcome::NothingToDo,
         "[RemoteSaveFileDownloader] The remote save was refused: it holds the view 'PetShopDao'",
         LocalEnds::AsBefore,
         CloudEnds::AsBefore,
         false},
        {"cloud copy of an unknown format",
         Local::Played,
         Cloud::Outdated,
         {},
         Choice::None,
         Outcome::NothingToDo,
         "[SaveService] Remote save has a format this version cannot read",
         LocalEnds::AsBefore,
         CloudEnds::AsBefore,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run for each row. A failed ASSERT inside leaves only the method it stands in, so
        // the remaining rows are still tried.
        ConflictRun(c).Run();
    }
}
