#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Signal.h"
#include "persistence/IDatabaseProvider.h"
#include "persistence/save/ISaveConflictResolver.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/RemoteSaveFileDownloader.h"
#include "persistence/save/SaveDataSerializer.h"
#include "persistence/save/SaveFileUploader.h"
#include "services/storage/IStorageService.h"

namespace Voredude::SaveService {

// Owns the player's save. At set-up it loads every module from "SaveData.db" into the local
// save and writes them all back once; from then on every change of a module stamps the core
// module with a new id and the UTC time and offers the file to the uploader. The changed
// modules reach the file through one queued write at a time: it takes the rows when it runs, so
// every change made before it (a won level's progress and its coins) lands with the core row in
// one transaction. A write that meets a lock another program holds waits in its place and is
// tried again on later frames; one that fails (a full disk) makes the next write, retried a few
// seconds later or at the next change, write every module in one transaction. So the file always
// holds a state the save really had. It also compares the local save with the cloud copy and
// applies the outcome.
class SaveService final : public ISaveService {
public:
    static constexpr const char* SaveFileName = "SaveData.db";
    static constexpr const char* RemoteSaveFileName = "SaveData_Remote.db";
    static constexpr const char* GuidKey = "guid";
    static constexpr const char* DateKey = "save_date";

    // The provider's migration must have finished; the provider, the storage service and the
    // service's callers outlive it. Throws when the serializers cannot be set up.
    SaveService(ZizivodiVuruv::Database::IDatabaseProvider& localDatabaseProvider,
                std::unique_ptr<ISaveConflictResolver> conflictResolver,
                Storage::IStorageService& storageService);
    ~SaveService() override;
    SaveService(const SaveService&) = delete;
    SaveService& operator=(const SaveService&) = delete;

    ::Voredude::SaveService::SaveData* SaveData() const override { return localSave_.get(); }
    SaveDataPtr LocalSave() const { return localSave_; }

    engine::Task<> SetupAsync() override;
    // The cloud copy read into the temporary database; none when there is no cloud copy, it
    // could not be downloaded, or it is of a format this build cannot read (it is then left as
    // it is, not emptied).
    engine::Task<SaveDataPtr> DownloadRemoteSaveAsync() override;
    engine::Task<SaveConflictInfo> TryAutoResolveSaveConflict() override;
    void ApplyConflictResolve(SaveConflictInfo resolvedConflict) override;
    engine::Task<bool> ApplyConflictResolveAsync(SaveConflictInfo resolvedConflict) override;
    // Stamps and writes only the core row.
    void Save() override;
    void Upload() override;
    void BeginCombinedChange() override;
    void EndCombinedChange() override;
    bool WriteTableWithSave(const std::string& table, TableRows rows) override;

    // Compares the local save with the cloud copy. A cloud copy that could not be checked,
    // downloaded or read is not taken for a missing one: the outcome is then "nothing to do",
    // and nothing is uploaded until a later comparison succeeds.
    engine::Task<SaveConflictInfo> GetSaveConflictInfoAsync();
    // Loads every module and writes them all back. An outdated core row: the file is copied
    // aside ("<name>.outdated-<UTC stamp>.db" beside it, logged), then emptied, and a fresh save
    // is made; when the copy cannot be made, nothing is wiped and the load fails.
    engine::Task<SaveDataPtr> CreateSaveDataFromDatabaseAsync(ZizivodiVuruv::Database::IDatabase& database);
    // Makes the save the local one and writes all of it. When it is the downloaded cloud copy,
    // the whole downloaded file replaces "SaveData.db" first, so the tables outside the modules
    // (timers, credits, offer bundles, versions) come with it; then OnLocalSaveReplaced is raised
    // and the task ends once the stores it asked have read their rows again.
    // When that file cannot be written, nothing is taken over: the device save stays the local
    // one, the player is told (OnSaveProblem) and the task ends with false.
    engine::Task<bool> OverwriteSaveAsync(SaveDataPtr selectedSave);
    void OverwriteSave(SaveDataPtr selectedSave) { OverwriteSaveAsync(std::move(selectedSave)).Forget(); }
    void GetLocalSaveMetadata(std::string& id, engine::DateTime& saveTime) const;

    // Raised after the cloud copy replaced the local save. Services that keep rows of the save
    // file in memory (the wall-clock timers, the offers' bundles, the named credits) must read
    // them again from the file: each adds the task that does it to the list it is given, and the
    // take-over ends when they all have, so the game never plays on (nor writes back) rows of the
    // file that was replaced.
    using Reloads = std::vector<engine::Task<>>;
    engine::Signal<Reloads&> OnLocalSaveReplaced;

    // Whether saving fails (a full disk; a lock another program has held for LockNoticeSeconds):
    // progress lives in memory only until a later write stores it all. Once told, the player is
    // told again that it works only after NoticeQuietSeconds without a failure, so a disk on the
    // edge of full does not make the notice come and go.
    bool IsSavingFailing() const { return savingFailing_; }
    // Whether changes of the local save wait to be written.
    bool HasUnsavedChanges() const;
    // Raised with a sentence for the player when saving starts failing, once, and when a take-over
    // of the cloud copy failed; raised with an empty text when saving works again.
    engine::Signal<const std::string&> OnSaveProblem;
    static constexpr double LockNoticeSeconds = 5.0;
    static constexpr double NoticeQuietSeconds = 10.0;
    static constexpr int RetryAfterFailureMilliseconds = 3000;
    static constexpr const char* SavingFailingMessage =
        "Your progress cannot be saved right now. Free some disk space; the game keeps trying.";
    static constexpr const char* TakeOverFailedMessage =
        "The cloud save could not be copied to this device. The save on this device is kept.";

    // A new random GUID: 36 lower-case characters, 8-4-4-4-12.
    static std::string NewSaveId();

    RemoteSaveFileDownloader& Downloader() { return remoteSaveFileDownloader_; }
    SaveFileUploader& Uploader() { return uploader_; }

private:
    enum class OutdatedHandling { KeepAsideAndWipe, LeaveAsItIs };

    engine::Task<SaveDataPtr> LoadSave(ZizivodiVuruv::Database::IDatabase& database,
                                       OutdatedHandling handling);
    engine::Task<SaveDataPtr> ReadAndWriteBack(ZizivodiVuruv::Database::IDatabase& database);
    engine::Task<SaveDataPtr> CreateFreshSave(ZizivodiVuruv::Database::IDatabase& database,
                                              std::string reason);
    void SetLocalSave(SaveDataPtr save);
    void HandleModuleChanged(::Voredude::SaveService::SaveData& saveData, SaveDataModule& module);
    void RegisterSave(::Voredude::SaveService::SaveData& save);
    // Writes every module of a save that is not the local one (a downloaded copy) in one request.
    void SaveAllModules(ZizivodiVuruv::Database::IDatabase& database,
                        ::Voredude::SaveService::SaveData& save);
    // Makes sure one write of the local save's pending changes is queued.
    void QueueWrite();
    void SetSavingFailing(bool failing);

    // The state the queued write shares with the service; the write outlives neither.
    struct Writer;
    friend class LocalSaveWriteRequest;
    ZizivodiVuruv::Database::TableWrites CaptureWrites();
    void WriteCommitted();
    void WriteFailed();
    void WriteWaitingForLock();
    engine::Task<> RetryAfterFailureAsync();
    engine::Task<> ClearNoticeWhenQuietAsync();

    SaveDataSerializer saveSerializer_;
    RemoteSaveFileDownloader remoteSaveFileDownloader_;
    SaveFileUploader uploader_;
    ZizivodiVuruv::Database::IDatabaseProvider& localDatabaseProvider_;
    std::unique_ptr<ISaveConflictResolver> conflictResolver_;
    SaveDataPtr localSave_;
    engine::ScopedConnection localSaveSubscription_;
    // The latest downloaded cloud copy and the file it came from.
    std::weak_ptr<::Voredude::SaveService::SaveData> downloadedSave_;
    std::vector<uint8_t> downloadedBytes_;
    bool savingFailing_ = false;
    std::shared_ptr<Writer> writer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Voredude::SaveService
