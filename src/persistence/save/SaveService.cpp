#include "persistence/save/SaveService.h"

#include <cstdio>
#include <stdexcept>

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "persistence/save/CoreSaveData.h"
#include "persistence/save/CoreSaveDataSerializer.h"
#include "persistence/save/OutdatedSaveException.h"
#include "persistence/save/SaveFiles.h"

namespace Voredude::SaveService {

using ZizivodiVuruv::Database::IDatabase;

SaveService::SaveService(ZizivodiVuruv::Database::IDatabaseProvider& localDatabaseProvider,
                         std::unique_ptr<ISaveConflictResolver> conflictResolver,
                         Storage::IStorageService& storageService)
    : remoteSaveFileDownloader_(storageService, SaveFileName, RemoteSaveFileName, GuidKey, DateKey),
      uploader_(storageService, SaveFileName, localDatabaseProvider, GuidKey, DateKey),
      localDatabaseProvider_(localDatabaseProvider),
      conflictResolver_(std::move(conflictResolver)) {
    // A scheduled upload goes ahead only while the cloud copy's state is known.
    uploader_.SetGate([this] { return remoteSaveFileDownloader_.IsUpToDate(); });
}

SaveService::~SaveService() {
    *alive_ = false;
}

std::string SaveService::NewSaveId() {
    // Seeded from the system's entropy, not from the game's seedable generator: two devices
    // started with the same seed must still make different ids.
    static engine::Random random;
    uint64_t high = random.NextUInt64();
    uint64_t low = random.NextUInt64();
    high = (high & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;  // version 4
    low = (low & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;    // variant 1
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
    SetLocalSave(std::move(save));
}

engine::Task<SaveDataPtr> SaveService::CreateSaveDataFromDatabaseAsync(IDatabase& database) {
    return LoadSave(database, OutdatedHandling::KeepAsideAndWipe);
}

engine::Task<SaveDataPtr> SaveService::ReadAndWriteBack(IDatabase& database) {
    std::vector<std::unique_ptr<SaveDataModule>> modules;
    auto read = saveSerializer_.DeserializeModulesAsync(database, modules);
    co_await read;
    auto save = std::make_shared<::Voredude::SaveService::SaveData>(std::move(modules));
    // Every table then exists and holds its module's current rows, defaults included.
    SaveAllModules(database, *save);
    co_return save;
}

engine::Task<SaveDataPtr> SaveService::LoadSave(IDatabase& database, OutdatedHandling handling) {
    std::string outdated;
    try {
        auto load = ReadAndWriteBack(database);
        SaveDataPtr save = co_await load;
        co_return save;
    } catch (const OutdatedSaveException& e) {
        outdated = e.what();
    } catch (const engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        engine::Log::Error(engine::Format("Failed to create {0} from database. Error:\n\n{1}", "SaveData",
                                          engine::DescribeException(e)));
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
    auto getBytes = database.GetBytes();
    std::vector<uint8_t> bytes = co_await getBytes;
    const auto aside = SaveFiles::OutdatedCopyPath(file);
    try {
        SaveFiles::WriteAtomically(aside, bytes);
    } catch (const std::exception& e) {
        engine::Log::Error("[SaveService] Outdated save detected, but it could not be kept aside as " +
                           aside.string() + ", so it was not wiped: " + engine::DescribeException(e) +
                           "\n\n" + reason);
        throw;
    }
    engine::Log::Info(
        engine::Format("Outdated save detected. Database will be wiped. Exception:\n\n{0}", reason));
    engine::Log::Warning("[SaveService] The outdated save was kept as " + aside.string());
    auto rewrite = database.RewriteDatabase({});
    co_await rewrite;
    auto load = ReadAndWriteBack(database);
    SaveDataPtr save = co_await load;
    co_return save;
}

void SaveService::SetLocalSave(SaveDataPtr save) {
    localSaveSubscription_.Disconnect();
    localSave_ = std::move(save);
    if (!localSave_) return;
    localSaveSubscription_ = localSave_->OnChanged.Connect(
        [this](::Voredude::SaveService::SaveData& saveData, SaveDataModule& module) {
            HandleModuleChanged(saveData, module);
        });
}

void SaveService::HandleModuleChanged(::Voredude::SaveService::SaveData& saveData, SaveDataModule& module) {
    // Nothing from here reaches the feature that made the change: its state stays in memory
    // and is written again with the next change, whichever module makes it.
    try {
        auto& database = localDatabaseProvider_.GetDatabase(false);
        if (database.FailedWriteCount() != seenFailedWrites_) {
            seenFailedWrites_ = database.FailedWriteCount();
            needsFullWrite_ = true;
        }
        RegisterSave(saveData, database);
        if (needsFullWrite_) {
            // An earlier write failed: its module's rows on disk are older than memory, so the
            // whole save is written again (each module still in its own transaction).
            needsFullWrite_ = false;
            for (const auto& each : saveData.Modules()) {
                if (each.get() != saveData.GetData<CoreSaveData>())
                    saveSerializer_.SaveModule(database, *each);
            }
        } else {
            saveSerializer_.SaveModule(database, module);
        }
        CheckWritesAsync(database).Forget();
        Upload();
    } catch (const std::exception& e) {
        needsFullWrite_ = true;
        SetSavingFailing(true);
        engine::Log::Error(engine::Format("Failed to save!\n\n{0}", engine::DescribeException(e)));
    }
}

engine::Task<> SaveService::CheckWritesAsync(IDatabase& database) {
    if (checkingWrites_) {
        recheckWrites_ = true;  // the running check looks once more, past these writes too
        co_return;
    }
    checkingWrites_ = true;
    auto alive = alive_;
    do {
        recheckWrites_ = false;
        bool ran = false;
        {
            // Requests run in queue order: once this read is back, every write queued before it ran.
            auto read = database.GetTable<Serialization::CoreSaveDao>();
            co_await read.Settled();  // failed or cancelled, the check stops
            ran = read.IsSucceeded();
            (void)read.Exception();
        }
        if (!*alive) co_return;
        if (!ran) break;
        const uint64_t failed = database.FailedWriteCount();
        if (failed != seenFailedWrites_) {
            seenFailedWrites_ = failed;
            needsFullWrite_ = true;
        }
        SetSavingFailing(database.LastWriteFailed());
    } while (recheckWrites_);
    checkingWrites_ = false;
}

void SaveService::SetSavingFailing(bool failing) {
    if (failing == savingFailing_) return;
    savingFailing_ = failing;
    if (failing) {
        engine::Log::Error(
            "[SaveService] Progress cannot be saved; it is kept in memory and written again at "
            "the next change");
        OnSaveProblem.Emit(SavingFailingMessage);
    } else {
        engine::Log::Info("[SaveService] Saving works again");
        OnSaveProblem.Emit(std::string());
    }
}

void SaveService::RegisterSave(::Voredude::SaveService::SaveData& save, IDatabase& database) {
    auto* core = save.GetData<CoreSaveData>();
    if (!core) throw std::logic_error("the save has no core module");
    core->RegisterSaveInfo(NewSaveId(), engine::Clock::Current().UtcNow());
    saveSerializer_.SaveModule(database, *core);
}

void SaveService::SaveAllModules(IDatabase& database, ::Voredude::SaveService::SaveData& save) {
    for (const auto& module : save.Modules()) saveSerializer_.SaveModule(database, *module);
}

void SaveService::Save() {
    try {
        if (!localSave_) throw std::logic_error("the save service has not been set up");
        auto& database = localDatabaseProvider_.GetDatabase(false);
        RegisterSave(*localSave_, database);
    } catch (const std::exception& e) {
        engine::Log::Error(engine::Format("Failed to save!\n\n{0}", engine::DescribeException(e)));
    }
}

void SaveService::Upload() {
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
    SaveDataPtr local = localSave_;
    // Until this comparison is settled nothing is uploaded; a running upload ends first, so the
    // cloud copy looked at is not about to change under the comparison.
    remoteSaveFileDownloader_.SetUpToDate(false);
    auto uploading = [this] { return uploader_.IsUploading(); };
    if (uploading()) co_await engine::WaitWhile(uploading);

    auto check = remoteSaveFileDownloader_.HasRemoteSave();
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
    GetLocalSaveMetadata(id, saveTime);
    auto matching = remoteSaveFileDownloader_.HasMatchingMetadataAsync(id, saveTime);
    const bool matches = co_await matching;
    if (matches) {
        engine::Log::Info("[SaveService] Matching metadata in remote save. No conflict has been detected");
        co_return SaveConflictInfo::CreateNonConflict();
    }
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
    auto load = LoadSave(*database, OutdatedHandling::LeaveAsItIs);
    SaveDataPtr save = co_await load;
    if (save) {
        downloadedSave_ = save;
        downloadedBytes_ = remoteSaveFileDownloader_.LastDownloadedBytes();
    }
    co_return save;
}

engine::Task<SaveConflictInfo> SaveService::TryAutoResolveSaveConflict() {
    auto compare = GetSaveConflictInfoAsync();
    SaveConflictInfo info = co_await compare;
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
    if (resolvedConflict.PreferredSave == localSave_) {
        remoteSaveFileDownloader_.SetUpToDate(true);
        Upload();
        co_return true;
    }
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
            auto rewrite = database->RewriteDatabase(std::move(bytes));
            co_await rewrite;
        } catch (const std::exception& e) {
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
    SetLocalSave(selectedSave);
    try {
        SaveAllModules(*database, *localSave_);
    } catch (const std::exception& e) {
        engine::Log::Error(engine::Format("Failed to save!\n\n{0}", engine::DescribeException(e)));
    }
    if (isDownloadedCopy) OnLocalSaveReplaced.Emit();
    co_return true;
}

}  // namespace Voredude::SaveService
