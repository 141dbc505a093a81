#include "persistence/save/SaveFileUploader.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/db/Sqlite.h"
#include "persistence/IDatabase.h"

namespace Voredude::SaveService {

// Everything the running upload tasks touch lives here, kept alive by those tasks, so an
// uploader destroyed while an upload is scheduled or running is never reached by it.
struct SaveFileUploader::State {
    Storage::IStorageService& storageService;
    ZizivodiVuruv::Database::IDatabaseProvider& databaseProvider;
    std::string saveFileName;
    std::string guidKey;
    std::string saveDateKey;
    std::map<std::string, std::string> metadata;
    double lastUploadTime = -MinSecondsBetweenUploads;
    bool isUploadScheduled = false;
    bool isUploading = false;
    bool pending = false;  // a request came while an upload was running
    bool disposed = false;
    std::string latestId;
    engine::DateTime latestTime;
    std::function<bool()> gate;

    bool GateOpen() const { return !gate || gate(); }
};

namespace {

using State = SaveFileUploader::State;

void Dispatch(const std::shared_ptr<State>& state);

// The core row the bytes hold: the metadata must name the save that is uploaded, whatever
// memory holds meanwhile. None when the bytes hold no readable core row.
bool ReadCoreRow(const std::vector<uint8_t>& bytes, std::string& id, engine::DateTime& time) {
    try {
        auto image = engine::SqliteConnection::OpenImage(bytes);
        auto row = image->Prepare("SELECT Id, SaveTimeUtc FROM CoreSaveDao LIMIT 1");
        if (!row.Step()) return false;
        id = row.ColumnText(0);
        time = engine::DateTime::FromTicks(row.ColumnInt64(1), engine::DateTimeKind::Utc);
        return true;  // a fresh save's id is empty
    } catch (const std::exception& e) {
        engine::Log::Error("[SaveFileUploader] The save file's core row cannot be read: " +
                           std::string(e.what()));
        return false;
    }
}

engine::Task<> UploadInternalAsync(std::shared_ptr<State> state) {
    state->isUploading = true;
    engine::Log::Info("Uploading save file...");
    state->lastUploadTime = engine::Time::GameTime();
    std::string id;
    engine::DateTime time;
    std::vector<uint8_t> bytes;
    bool read = false;
    bool canceled = false;
    try {
        auto& database = state->databaseProvider.GetDatabase(false);
        auto getBytes = database.GetBytes();
        co_await getBytes.Settled();
        canceled = getBytes.IsCanceled();
        if (!canceled) bytes = getBytes.Result();
        // The read ran after every write queued before it. When the latest of them failed, the
        // file is behind what the player has: it is not sent over the cloud copy.
        if (canceled) {
        } else if (database.LastWriteFailed()) {
            engine::Log::Warning("[SaveFileUploader] Did not upload: the latest save to the device failed");
        } else {
            read = ReadCoreRow(bytes, id, time);
        }
    } catch (const engine::OperationCanceledException&) {
        canceled = true;
    } catch (const std::exception& e) {
        engine::Log::Error(engine::Format("Failed to read data from database due to IOException:\n\n{0}",
                                          engine::DescribeException(e)));
    }
    if (canceled) {
        state->isUploading = false;
        co_await engine::CancelCurrentTask();
    }
    state->isUploadScheduled = false;
    if (read && !bytes.empty() && !state->disposed) {
        state->metadata[state->guidKey] = id;
        state->metadata[state->saveDateKey] = time.ToString();
        try {
            auto store = state->storageService.StoreLocalUserDataAsync(state->saveFileName, std::move(bytes),
                                                                       state->metadata);
            co_await store.Settled();
            canceled = store.IsCanceled();
            if (!canceled) store.Result();
        } catch (const engine::OperationCanceledException&) {
            canceled = true;
        } catch (const std::exception& e) {
            engine::Log::Exception(e);
        }
        if (canceled) {
            state->isUploading = false;
            co_await engine::CancelCurrentTask();
        }
    } else if (!state->disposed) {
        engine::Log::Error("Did not upload, because couldn't retrieve valid data from save file");
    }
    state->isUploading = false;
    if (state->pending && !state->disposed) {
        state->pending = false;
        Dispatch(state);
    }
}

engine::Task<> ScheduleUploadAsync(std::shared_ptr<State> state) {
    if (state->isUploadScheduled) co_return;
    state->isUploadScheduled = true;
    engine::Log::Info("Scheduling save file upload...");
    bool canceled = false;
    try {
        const int delay = static_cast<int>(SaveFileUploader::MinSecondsBetweenUploads * 1000);
        canceled = co_await engine::WasCanceled(engine::Delay(delay));
        if (!canceled) canceled = co_await engine::WasCanceled(engine::WaitForEndOfFrame());
    } catch (...) {
        state->isUploadScheduled = false;
        throw;
    }
    if (canceled) {
        state->isUploadScheduled = false;
        co_await engine::CancelCurrentTask();
    }
    if (state->disposed || !state->GateOpen()) {
        state->isUploadScheduled = false;
        if (!state->disposed) engine::Log::Info("[SaveFileUploader] Scheduled upload dropped");
        co_return;
    }
    auto upload = UploadInternalAsync(state);
    co_await upload;
}

// Runs the latest request now, or schedules it when the last upload began less than 3 s ago.
void Dispatch(const std::shared_ptr<State>& state) {
    if (!state->GateOpen()) return;
    if (engine::Time::GameTime() - state->lastUploadTime >= SaveFileUploader::MinSecondsBetweenUploads) {
        UploadInternalAsync(state).Forget();
    } else {
        ScheduleUploadAsync(state).Forget();
    }
}

}  // namespace

SaveFileUploader::SaveFileUploader(Storage::IStorageService& storageService, std::string saveFileName,
                                   ZizivodiVuruv::Database::IDatabaseProvider& databaseProvider,
                                   std::string guidKey, std::string saveDateKey)
    : state_(std::make_shared<State>(State{storageService, databaseProvider, std::move(saveFileName),
                                           std::move(guidKey), std::move(saveDateKey)})) {
    state_->metadata[state_->guidKey] = "N/A";
    state_->metadata[state_->saveDateKey] = engine::DateTime::MinValue.ToString();
}

SaveFileUploader::~SaveFileUploader() {
    // Tasks still running hold the state; they see this and touch nothing outside it.
    state_->disposed = true;
    state_->gate = nullptr;
}

bool SaveFileUploader::CanUpload() const {
    return state_->storageService.IsEnabled();
}

double SaveFileUploader::TimeSinceLastUpload() const {
    return engine::Time::GameTime() - state_->lastUploadTime;
}

bool SaveFileUploader::IsUploadScheduled() const {
    return state_->isUploadScheduled;
}

bool SaveFileUploader::IsUploading() const {
    return state_->isUploading;
}

void SaveFileUploader::SetGate(std::function<bool()> gate) {
    state_->gate = std::move(gate);
}

std::map<std::string, std::string> SaveFileUploader::Metadata() const {
    return state_->metadata;
}

void SaveFileUploader::Upload(std::string id, engine::DateTime time) {
    if (!CanUpload()) return;
    state_->latestId = std::move(id);
    state_->latestTime = time;
    if (state_->isUploading) {
        // The running upload has taken its id and time already: one more follows it.
        state_->pending = true;
        return;
    }
    if (state_->isUploadScheduled) return;  // the scheduled upload will carry this request
    Dispatch(state_);
}

}  // namespace Voredude::SaveService
