/*
 * Keeps the local save in memory, writes its changes to the device database and settles which copy
 * counts when the cloud holds another. A module change stamps the core with a new id and time,
 * joins a pending list and queues one write request, which collects its rows only when it runs and
 * reports the outcome back. A failed write leads to a delayed retry of everything and a notice
 * that clears after a quiet spell. Uploads start only while the downloader counts as up to date,
 * which a conflict check revokes. The retry, notice and take-over coroutines test a shared alive
 * flag after their waits.
 */
#include "persistence/save/SaveService.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "persistence/save/CoreSaveData.h"
#include "persistence/save/CoreSaveDataSerializer.h"
#include "persistence/save/OutdatedSaveException.h"
#include "persistence/save/SaveFiles.h"

namespace Voredude::SaveService {

using ZizivodiVuruv::Database::IDatabase;
namespace Db = ZizivodiVuruv::Database;

// Shared by the service and its queued write request. The request holds it weakly, so one that
// runs after the service is destroyed finds an expired pointer or a null service and does nothing
// with either.
struct SaveService::Writer {
    SaveService* service = nullptr;  // none once the service is gone
    // Modules of the local save changed since the last write took its rows, in order of change.
    std::vector<const SaveDataModule*> pending;
    // Tables outside the modules changed since the last write, by name, with their rows asked
    // for when the write runs. Kept until a write commits (a failed one writes them again).
    std::vector<std::pair<std::string, ISaveService::TableRows>> tables;
    bool dirty = false;  // a change (or a stamp of the core) waits to be written
    bool everyModule =
        false;            // the next write stores every module (a write failed, or the save was replaced)
    bool queued = false;  // a write is in the database's queue
    int combined = 0;     // open combined changes
    // This flag and the next keep at most one retry coroutine and one notice-clearing coroutine
    // waiting at a time.
    bool retryScheduled = false;
    bool clearScheduled = false;
    bool lastWriteOk = true;
    double lastProblemTime = 0;  // unscaled seconds
    // Set at the first report that a write waits for the lock and emptied when a write commits or
    // fails, so it measures one unbroken wait.
    std::optional<double> waitingForLockSince;
};

// The one queued write of the local save. It takes the rows when it runs, so every change made
// before then is in the same transaction; while a combined change is open it waits.
class LocalSaveWriteRequest final : public Db::ReplaceTablesRequest {
public:
    // The base class starts with no tables because the real contents are not known until
    // EnsureTables runs.
    LocalSaveWriteRequest(Db::DatabaseRequestContext& database, std::weak_ptr<SaveService::Writer> writer)
        : ReplaceTablesRequest(database, {}), writer_(std::move(writer)) {}

protected:
    bool ReadyToRun() override {
        auto writer = writer_.lock();
        // Without a service nobody could end an open combined change, so the request reports
        // itself ready instead of waiting for that.
        return !writer || !writer->service || writer->combined == 0;
    }
    void EnsureTables() override {
        auto writer = writer_.lock();
        // The rows must be set before the base EnsureTables runs, since that works on the
        // request's writes. With the service gone, the list is empty.
        SetWrites(writer && writer->service ? writer->service->CaptureWrites() : Db::TableWrites{});
        ReplaceTablesRequest::EnsureTables();
    }
    void Committed() override {
        if (auto* service = Service()) service->WriteCommitted();
    }
    void Failed(const std::string&) override {
        if (auto* service = Service()) service->WriteFailed();
    }
    void WaitingForLock() override {
        if (auto* service = Service()) service->WriteWaitingForLock();
    }

private:
    // Gives null both when the writer has expired and when the service has cleared its back
    // pointer, so the callbacks above need a single test.
    SaveService* Service() const {
        auto writer = writer_.lock();
        return writer ? writer->service : nullptr;
    }
    std::weak_ptr<SaveService::Writer> writer_;
};

SaveService::SaveService(ZizivodiVuruv::Database::IDatabaseProvider& localDatabaseProvider,
                         std::unique_ptr<ISaveConflictResolver> conflictResolver,
                         Storage::IStorageService& storageService)
    : remoteSaveFileDownloader_(storageService, SaveFileName, RemoteSaveFileName, GuidKey, DateKey),
      uploader_(storageService, SaveFileName, localDatabaseProvider, GuidKey, DateKey),
      localDatabaseProvider_(localDatabaseProvider),
      conflictResolver_(std::move(conflictResolver)),
      writer_(std::make_shared<Writer>()) {
    // The destructor clears this raw back pointer, which is what makes it usable from requests
    // still in the queue.
    writer_->service = this;
    // A scheduled upload goes ahead only while the cloud copy's state is known.
    uploader_.SetGate([this] { return remoteSaveFileDownloader_.IsUpToDate(); });
}

SaveService::~SaveService() {
    *alive_ = false;
    // From here on a request still in the queue captures no rows, and its callbacks have no
    // effect.
    writer_->service = nullptr;
}

std::string SaveService::NewSaveId() {
    // Seeded from the system's entropy, not from the game's seedable generator: two devices
    // started with the same seed must still make different ids.
    static engine::Random random;
    uint64_t high = random.NextUInt64();
    uint64_t low = random.NextUInt64();
    // The mask clears bits 12 to 15 and the OR puts a 4 there: a third group of 1abc becomes 4abc.
    high = (high & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;  // version 4
    // The two top bits become 10, so the fourth group starts with 8, 9, a or b; ffff, for example,
    // becomes bfff.
    low = (low & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;    // variant 1
    // 32 hex digits, 4 dashes and the terminating zero make 37.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xffff), static_cast<unsigned>(high & 0xffff),
                  static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xffffffffffffULL));
    return text;
}

engine::Task<> SaveService::SetupAsync() {
    auto& database = localDatabaseProvider_.GetDatabase(false);
    auto load = CreateSaveDataFromDatabaseAsync(database);
    SaveDataPtr save = co_await load;
    // Reached only after a successful load; an exception from the load goes to the caller and
    // leaves the current local save as it was.
    SetLocalSave(std::move(save));
}

engine::Task<SaveDataPtr> SaveService::CreateSaveDataFromDatabaseAsync(IDatabase& database) {
    return LoadSave(database, OutdatedHandling::KeepAsideAndWipe);
}

engine::Task<SaveDataPtr> SaveService::ReadAndWriteBack(IDatabase& database) {
    // The list is filled by reference while the read is awaited, so it has to live in this
    // coroutine's frame until the read ends.
    std::vector<std::unique_ptr<SaveDataModule>> modules;
    auto read = saveSerializer_.DeserializeModulesAsync(database, modules);
    co_await read;
    auto save = std::make_shared<::Voredude::SaveService::SaveData>(std::move(modules));
    // Every table then exists and holds its module's current rows, defaults included.
    SaveAllModules(database, *save);
    // The write back is only queued, so the save is returned without knowing whether that write
    // succeeded.
    co_return save;
}

engine::Task<SaveDataPtr> SaveService::LoadSave(IDatabase& database, OutdatedHandling handling) {
    // The message is copied out because co_await is not allowed inside a catch handler; the
    // recovery has to run after the try block.
    std::string outdated;
    try {
        auto load = ReadAndWriteBack(database);
        SaveDataPtr save = co_await load;
        co_return save;
    } catch (const OutdatedSaveException& e) {
        outdated = e.what();
    } catch (const engine::OperationCanceledException&) {
        // Cancellation is passed on without the error log that other failures get.
        throw;
    } catch (const std::exception& e) {
        engine::Log::Error(engine::Format("Failed to create {0} from database. Error:\n\n{1}", "SaveData",
                                          engine::DescribeException(e)));
        // Only OutdatedSaveException gets past this try block. Any other failure, such as a read
        // error, is rethrown and so can never lead to a wipe.
        throw;
    }
    if (handling == OutdatedHandling::LeaveAsItIs) {
        engine::Log::Warning(
            engine::Format("[SaveService] Remote save has a format this version cannot read; it is left as "
                           "it is. Exception:\n\n{0}",
                           outdated));
        co_return nullptr;
    }
    auto fresh = CreateFreshSave(database, outdated);
    SaveDataPtr save = co_await fresh;
    co_return save;
}

engine::Task<SaveDataPtr> SaveService::CreateFreshSave(IDatabase& database, std::string reason) {
    // The old file is kept before anything is wiped: a save from a newer version, or one whose
    // core row was damaged, must not vanish without a trace.
    const std::filesystem::path file = localDatabaseProvider_.DatabasePath();
    // The whole database is taken as bytes while it is still untouched; these bytes become the
    // copy kept aside.
    auto getBytes = database.GetBytes();
    std::vector<uint8_t> bytes = co_await getBytes;
    const auto aside = SaveFiles::OutdatedCopyPath(file);
    try {
        SaveFiles::WriteAtomically(aside, bytes);
    } catch (const std::exception& e) {
        engine::Log::Error("[SaveService] Outdated save detected, but it could not be kept aside as " +
                           aside.string() + ", so it was not wiped: " + engine::DescribeException(e) +
                           "\n\n" + reason);
        // Rethrowing here keeps the rewrite below from running, so the database is wiped only
        // after its copy has been written.
        throw;
    }
    engine::Log::Info(
        engine::Format("Outdated save detected. Database will be wiped. Exception:\n\n{0}", reason));
    engine::Log::Warning("[SaveService] The outdated save was kept as " + aside.string());
    auto rewrite = database.RewriteDatabase({});
    co_await rewrite;
    // Calls ReadAndWriteBack directly and not LoadSave: if the rewritten database were also
    // reported as outdated, the exception would reach the caller instead of starting another wipe.
    auto load = ReadAndWriteBack(database);
    SaveDataPtr save = co_await load;
    co_return save;
}

void SaveService::SetLocalSave(SaveDataPtr save) {
    // Disconnecting first ensures that a later change in the old save no longer reaches
    // HandleModuleChanged.
    localSaveSubscription_.Disconnect();
    // This may destroy the old save and its modules. The pending list holds raw pointers to those
    // modules, so it has to be emptied before a write can capture rows.
    localSave_ = std::move(save);
    // Changes of the save that was local before are no longer this service's to write.
    writer_->pending.clear();
    writer_->tables.clear();
    if (!localSave_) return;
    localSaveSubscription_ = localSave_->OnChanged.Connect(
        [this](::Voredude::SaveService::SaveData& saveData, SaveDataModule& module) {
            HandleModuleChanged(saveData, module);
        });
}

void SaveService::HandleModuleChanged(::Voredude::SaveService::SaveData& saveData, SaveDataModule& module) {
    // Nothing from here reaches the feature that made the change: its state stays in memory
    // and is written with the next write that works.
    try {
        RegisterSave(saveData);
        // The core is left out because CaptureWrites adds it to every write. The search keeps a
        // module that changes several times from being listed twice.
        if (&module != saveData.GetData<CoreSaveData>() &&
            std::find(writer_->pending.begin(), writer_->pending.end(), &module) == writer_->pending.end())
            writer_->pending.push_back(&module);
        // Queued before the upload is requested, so that the uploader's read of the file lines up
        // behind this write.
        QueueWrite();
        Upload();
    } catch (const std::exception& e) {
        // The exception may have come before the module joined the pending list. Writing every
        // module next time covers that case.
        writer_->everyModule = true;
        SetSavingFailing(true);
        engine::Log::Error(engine::Format("Failed to save!\n\n{0}", engine::DescribeException(e)));
    }
}

bool SaveService::HasUnsavedChanges() const {
    // The dirty mark is removed only by a commit, so changes whose write failed still count as
    // unsaved.
    return writer_->dirty || writer_->everyModule || writer_->queued;
}

void SaveService::BeginCombinedChange() {
    // Combined changes nest. While the count is above zero, QueueWrite queues nothing and a
    // request already queued does not run.
    ++writer_->combined;
}

void SaveService::EndCombinedChange() {
    // An end without a matching begin is ignored, which keeps the count from going negative and
    // blocking later writes.
    if (writer_->combined == 0) return;
    // After two begins the count is 2: the first end lowers it to 1 and returns, the second
    // reaches 0 and queues everything that changed in between.
    if (--writer_->combined > 0) return;
    try {
        QueueWrite();
    } catch (const std::exception& e) {
        writer_->everyModule = true;
        SetSavingFailing(true);
        engine::Log::Error(engine::Format("Failed to save!\n\n{0}", engine::DescribeException(e)));
    }
}

// The rows callback is kept and called when the write runs, so it must stay callable until a
// commit. A true result means the table was accepted, not that it is on disk.
bool SaveService::WriteTableWithSave(const std::string& table, TableRows rows) {
    if (!localSave_ || !rows) return false;
    try {
        RegisterSave(*localSave_);
        auto it = std::find_if(writer_->tables.begin(), writer_->tables.end(),
                               [&](const auto& entry) { return entry.first == table; });
        // A later callback for the same table replaces the earlier one, so two calls for one name
        // before a write store the table once, with the newer callback's rows.
        if (it != writer_->tables.end())
            it->second = std::move(rows);
        else
            writer_->tables.emplace_back(table, std::move(rows));
        QueueWrite();
        Upload();
    } catch (const std::exception& e) {
        writer_->everyModule = true;
        SetSavingFailing(true);
        engine::Log::Error(engine::Format("Failed to save!\n\n{0}", engine::DescribeException(e)));
    }
    return true;
}

void SaveService::QueueWrite() {
    // One queued request is enough, because it gathers its rows when it runs and so includes
    // changes made while it waited.
    if (!localSave_ || writer_->queued || writer_->combined > 0) return;
    if (!writer_->dirty && !writer_->everyModule) return;
    auto& database = localDatabaseProvider_.GetDatabase(false);
    database.EnqueueNew<LocalSaveWriteRequest>(std::weak_ptr<Writer>(writer_));
    // Set only after enqueuing has succeeded; if that throws, the flag stays false and a later
    // call can queue again.
    writer_->queued = true;
}

// Called by the queued request as it runs. It leaves the pending lists alone, since only a commit
// may empty them; after a failure they are still there for the next write.
Db::TableWrites SaveService::CaptureWrites() {
    Db::TableWrites writes;
    if (!localSave_) return writes;
    std::vector<const SaveDataModule*> modules;
    const auto* core = localSave_->GetData<CoreSaveData>();
    // The core goes into every write because each registered change gives it a new id and time,
    // and the file must name the state it holds.
    if (core) modules.push_back(core);
    if (writer_->everyModule) {
        // The core is already in the list, so it is passed over here. With one pending module A
        // and no full write due, the result is core, A and the extra tables.
        for (const auto& module : localSave_->Modules())
            if (module.get() != core) modules.push_back(module.get());
    } else {
        for (const auto* module : writer_->pending) modules.push_back(module);
    }
    for (const auto* module : modules) {
        if (auto rows = saveSerializer_.RowsOf(*module)) writes.push_back(std::move(rows));
    }
    for (const auto& [table, rows] : writer_->tables) {
        // A callback may return no rows, in which case its table is left out of this write.
        if (auto write = rows()) writes.push_back(std::move(write));
    }
    return writes;
}

void SaveService::WriteCommitted() {
    writer_->queued = false;
    writer_->pending.clear();
    writer_->tables.clear();
    writer_->dirty = false;
    writer_->everyModule = false;
    writer_->lastWriteOk = true;
    writer_->waitingForLockSince.reset();
    // The notice is not withdrawn at once: one good write between failures would make it flicker,
    // so a coroutine waits for a quiet period first.
    if (savingFailing_ && !writer_->clearScheduled) ClearNoticeWhenQuietAsync().Forget();
}

void SaveService::WriteFailed() {
    writer_->queued = false;
    writer_->everyModule = true;  // the file is behind memory: the next write stores all of it
    writer_->lastWriteOk = false;
    writer_->waitingForLockSince.reset();
    writer_->lastProblemTime = engine::Time::RealtimeSinceStartup();
    SetSavingFailing(true);
    // Further failures while a retry is waiting do not start another one.
    if (!writer_->retryScheduled) RetryAfterFailureAsync().Forget();
}

void SaveService::WriteWaitingForLock() {
    const double now = engine::Time::RealtimeSinceStartup();
    // The first report only starts the clock. The notice appears when a later report finds that
    // LockNoticeSeconds have passed.
    if (!writer_->waitingForLockSince) {
        writer_->waitingForLockSince = now;
        return;
    }
    if (now - *writer_->waitingForLockSince < LockNoticeSeconds) return;
    // Moved forward with each late report, so the quiet period is counted from the last sign of
    // trouble.
    writer_->lastProblemTime = now;
    SetSavingFailing(true);
}

engine::Task<> SaveService::RetryAfterFailureAsync() {
    writer_->retryScheduled = true;
    // The local copy keeps the flag itself alive, so it can be read after the delay even if the
    // service has been destroyed meanwhile.
    auto alive = alive_;
    co_await engine::DelayRealtime(RetryAfterFailureMilliseconds);
    if (!*alive) co_return;
    // Cleared before queuing, so that a failure from here on can schedule the next retry.
    writer_->retryScheduled = false;
    try {
        // WriteFailed has requested a full write, so this gets past the check for changes. If a
        // combined change is open it queues nothing, and EndCombinedChange does it later.
        QueueWrite();
    } catch (const std::exception& e) {
        engine::Log::Error(engine::Format("Failed to save!\n\n{0}", engine::DescribeException(e)));
        if (!writer_->retryScheduled) RetryAfterFailureAsync().Forget();
    }
}

engine::Task<> SaveService::ClearNoticeWhenQuietAsync() {
    writer_->clearScheduled = true;
    auto alive = alive_;
    for (;;) {
        const double quietFor = engine::Time::RealtimeSinceStartup() - writer_->lastProblemTime;
        // Waits for the rest of the quiet period. If that period were 10 s and 4 s had passed, the
        // wait would be 6 s; after 12 s the minimum of 0.25 s applies, which keeps the loop from
        // spinning.
        const double wait = std::max(0.25, NoticeQuietSeconds - quietFor);
        co_await engine::DelayRealtime(static_cast<int>(wait * 1000));
        if (!*alive) co_return;
        // After a new failure the notice stays up and this loop ends; the next commit starts a new
        // one.
        if (!savingFailing_ || !writer_->lastWriteOk || writer_->everyModule) break;
        if (writer_->waitingForLockSince || writer_->queued) continue;  // the next write decides
        // Checked again because lastProblemTime may have moved forward during the delay.
        if (engine::Time::RealtimeSinceStartup() - writer_->lastProblemTime >= NoticeQuietSeconds) {
            SetSavingFailing(false);
            break;
        }
    }
    writer_->clearScheduled = false;
}

void SaveService::SetSavingFailing(bool failing) {
    // Only a change of state is logged and signalled, so a series of failed writes raises the
    // notice once.
    if (failing == savingFailing_) return;
    savingFailing_ = failing;
    if (failing) {
        engine::Log::Error(
            "[SaveService] Progress cannot be saved; it is kept in memory and written again as soon as "
            "the file can be written");
        OnSaveProblem.Emit(SavingFailingMessage);
    } else {
        engine::Log::Info("[SaveService] Saving works again");
        OnSaveProblem.Emit(std::string());
    }
}

void SaveService::RegisterSave(::Voredude::SaveService::SaveData& save) {
    auto* core = save.GetData<CoreSaveData>();
    if (!core) throw std::logic_error("the save has no core module");
    // Each registered change gets a new id, so id and time together tell one state of the save
    // from another when compared with the cloud copy.
    core->RegisterSaveInfo(NewSaveId(), engine::Clock::Current().UtcNow());
    // Set last, so a save without a core module throws without being marked as changed.
    writer_->dirty = true;
}

// Writes the modules as they are, without stamping a new id. This matters for loading, where
// merely reading a save must not make it look changed.
void SaveService::SaveAllModules(IDatabase& database, ::Voredude::SaveService::SaveData& save) {
    std::vector<const SaveDataModule*> modules;
    for (const auto& module : save.Modules()) modules.push_back(module.get());
    saveSerializer_.SaveModules(database, modules);
}

// Stamps and queues like a module change but requests no upload. With nothing else pending, the
// core is the only module written.
void SaveService::Save() {
    try {
        if (!localSave_) throw std::logic_error("the save service has not been set up");
        RegisterSave(*localSave_);
        QueueWrite();
    } catch (const std::exception& e) {
        engine::Log::Error(engine::Format("Failed to save!\n\n{0}", engine::DescribeException(e)));
    }
}

void SaveService::Upload() {
    // While a comparison with the cloud is unsettled the downloader does not count as up to date,
    // so requests end here.
    if (!localSave_ || !uploader_.CanUpload() || !remoteSaveFileDownloader_.IsUpToDate()) return;
    // The uploader names the save its bytes hold; these are only what memory holds.
    std::string id;
    engine::DateTime time;
    GetLocalSaveMetadata(id, time);
    uploader_.Upload(std::move(id), time);
}

void SaveService::GetLocalSaveMetadata(std::string& id, engine::DateTime& saveTime) const {
    if (!localSave_) throw std::logic_error("the save service has not been set up");
    const auto* core = localSave_->GetData<CoreSaveData>();
    if (!core) throw std::logic_error("the save has no core module");
    id = core->Id();
    saveTime = core->SaveTimeUtc();
}

engine::Task<SaveConflictInfo> SaveService::GetSaveConflictInfoAsync() {
    if (!localSave_) throw std::logic_error("the save service has not been set up");
    // Holding the pointer keeps this save alive across the awaits below, even if the service
    // adopts another one meanwhile.
    SaveDataPtr local = localSave_;
    // Until this comparison is settled nothing is uploaded; a running upload ends first, so the
    // cloud copy looked at is not about to change under the comparison.
    remoteSaveFileDownloader_.SetUpToDate(false);
    auto uploading = [this] { return uploader_.IsUploading(); };
    if (uploading()) co_await engine::WaitWhile(uploading);

    auto check = remoteSaveFileDownloader_.HasRemoteSave();
    // The answer has three states: no value when the check failed, false when no remote save
    // exists, and true when one does. A failed check must not be taken for a missing save.
    std::optional<bool> exists = co_await check;
    if (!exists) {
        engine::Log::Warning(
            "[SaveService] Could not check the remote save file. The local save stays and nothing is "
            "uploaded "
            "until a later check succeeds");
        co_return SaveConflictInfo::CreateNonConflict();
    }
    if (!*exists) {
        engine::Log::Info("[SaveService] User doesn't have remote save file");
        co_return SaveConflictInfo::CreateResolve(local, nullptr, local);
    }
    std::string id;
    engine::DateTime saveTime;
    // Read after the awaits above, so changes made to the save during them are part of the
    // comparison.
    GetLocalSaveMetadata(id, saveTime);
    auto matching = remoteSaveFileDownloader_.HasMatchingMetadataAsync(id, saveTime);
    const bool matches = co_await matching;
    if (matches) {
        engine::Log::Info("[SaveService] Matching metadata in remote save. No conflict has been detected");
        co_return SaveConflictInfo::CreateNonConflict();
    }
    // The full file is fetched only when the metadata differ.
    auto download = DownloadRemoteSaveAsync();
    SaveDataPtr remote = co_await download;
    if (!remote) {
        engine::Log::Warning(
            "[SaveService] Could not read the remote save. The local save stays and nothing is uploaded "
            "until a "
            "later check succeeds");
        co_return SaveConflictInfo::CreateNonConflict();
    }
    SaveConflictInfo info = conflictResolver_->GetSaveConflictInfo(local, remote);
    if (!info.HasConflict) remoteSaveFileDownloader_.SetUpToDate(true);  // exact matches
    co_return info;
}

engine::Task<SaveDataPtr> SaveService::DownloadRemoteSaveAsync() {
    if (!remoteSaveFileDownloader_.CanDownload()) co_return nullptr;
    auto download = remoteSaveFileDownloader_.DownloadRemoteSave();
    IDatabase* database = co_await download;
    if (!database) co_return nullptr;
    // LeaveAsItIs makes an outdated cloud save come back as null instead of being wiped like a
    // local one.
    auto load = LoadSave(*database, OutdatedHandling::LeaveAsItIs);
    SaveDataPtr save = co_await load;
    if (save) {
        // Remembers which save object belongs to the downloaded bytes, so OverwriteSaveAsync can
        // recognise it and restore the whole file rather than just the modules.
        downloadedSave_ = save;
        downloadedBytes_ = remoteSaveFileDownloader_.LastDownloadedBytes();
    }
    co_return save;
}

engine::Task<SaveConflictInfo> SaveService::TryAutoResolveSaveConflict() {
    auto compare = GetSaveConflictInfoAsync();
    SaveConflictInfo info = co_await compare;
    // A conflict with no preferred save is not decided here; it is returned to the caller
    // unchanged.
    if (info.PreferredSave && info.HasConflict) {
        auto apply = ApplyConflictResolveAsync(info);
        co_await apply;
        co_return SaveConflictInfo::CreateNonConflict();
    }
    co_return info;
}

void SaveService::ApplyConflictResolve(SaveConflictInfo resolvedConflict) {
    ApplyConflictResolveAsync(std::move(resolvedConflict)).Forget();
}

engine::Task<bool> SaveService::ApplyConflictResolveAsync(SaveConflictInfo resolvedConflict) {
    if (!resolvedConflict.PreferredSave) {
        engine::Log::Error("Conflict is not resolved!");
        co_return false;
    }
    // Saves are compared by pointer, so the preferred one must be the very object held as local or
    // remote, not an equal copy.
    if (resolvedConflict.PreferredSave == localSave_) {
        // Has to come before Upload, which returns without doing anything while the downloader is
        // not up to date.
        remoteSaveFileDownloader_.SetUpToDate(true);
        Upload();
        co_return true;
    }
    // A preferred save that is neither the local nor the remote one changes nothing.
    if (resolvedConflict.PreferredSave != resolvedConflict.RemoteSave) co_return false;
    auto alive = alive_;
    auto takeOver = OverwriteSaveAsync(resolvedConflict.RemoteSave);
    const bool taken = co_await takeOver;
    if (!*alive) co_return taken;
    // The cloud holds exactly this save now. A failed take-over leaves the gate closed: the
    // device save must not be uploaded over the copy the player chose.
    if (taken) remoteSaveFileDownloader_.SetUpToDate(true);
    co_return taken;
}

engine::Task<bool> SaveService::OverwriteSaveAsync(SaveDataPtr selectedSave) {
    if (!selectedSave) co_return false;
    // If the downloaded save has expired, lock gives null, which cannot equal the selected save
    // checked above.
    const bool isDownloadedCopy = downloadedSave_.lock() == selectedSave;
    auto alive = alive_;
    IDatabase* database = nullptr;
    try {
        database = &localDatabaseProvider_.GetDatabase(false);
    } catch (const std::exception& e) {
        engine::Log::Error(engine::Format("Failed to save!\n\n{0}", engine::DescribeException(e)));
        co_return false;
    }
    if (isDownloadedCopy && !downloadedBytes_.empty()) {
        // The cloud file whole: its timers, credits, offer bundles and version tables come with
        // it. Only once it is on disk does the game play on it; the module tables are then
        // written over it from the adopted save.
        std::vector<uint8_t> bytes = downloadedBytes_;
        try {
            // Only the copy is moved away. The member keeps its bytes when the rewrite fails, so
            // the take-over can be tried again.
            auto rewrite = database->RewriteDatabase(std::move(bytes));
            co_await rewrite;
        } catch (const std::exception& e) {
            // Checked before logging because the handler uses members of the service.
            if (!*alive) co_return false;
            engine::Log::Error(
                "[SaveService] The cloud save could not be written to " +
                localDatabaseProvider_.DatabasePath() +
                ", so it was not taken over; the device save is kept: " + engine::DescribeException(e));
            OnSaveProblem.Emit(TakeOverFailedMessage);
            co_return false;
        }
        if (!*alive) co_return false;
        downloadedBytes_.clear();
        engine::Log::Info("[SaveService] The cloud save was written to " +
                          localDatabaseProvider_.DatabasePath() + " and is the save now");
    }
    // Comes after the rewrite, so every failure above returns with the previous local save still
    // in use.
    SetLocalSave(selectedSave);
    try {
        // The adopted save whole, in one transaction over the file it came with.
        writer_->everyModule = true;
        // If a write is already queued this adds none; that write then captures the adopted save's
        // rows, because it reads the current local save when it runs.
        QueueWrite();
    } catch (const std::exception& e) {
        engine::Log::Error(engine::Format("Failed to save!\n\n{0}", engine::DescribeException(e)));
    }
    if (isDownloadedCopy) {
        // Listeners add their reload tasks to this list during the signal. It lives in the
        // coroutine's frame and so outlasts the awaits below.
        Reloads reloads;
        OnLocalSaveReplaced.Emit(reloads);
        for (auto& reload : reloads) {
            try {
                co_await reload;
            } catch (const engine::OperationCanceledException&) {
                throw;
            } catch (const std::exception& e) {
                // The store keeps what it holds and says why; the take-over itself stands.
                engine::Log::Error("[SaveService] A store could not read the taken-over save again: " +
                                   engine::DescribeException(e));
            }
            // The service may have been destroyed during the reload. The take-over had already
            // succeeded by then, hence true.
            if (!*alive) co_return true;
        }
    }
    co_return true;
}

}  // namespace Voredude::SaveService
