/*
 * Carries uploads, downloads, metadata calls, existence checks and deletes to the backend storage.
 * The static functions at the end make one agent per call and await it. The upload and download
 * agents repeat a try until it succeeds or the retry count is used up, and keep their progress in
 * a State shared with the backend's callbacks. They give up differently: an upload throws
 * StorageException, while a download returns an empty result.
 */
#include "services/storage/library/StorageAgents.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "services/storage/library/StorageServiceUtils.h"

namespace ZizivodiVuruv::StorageService {

using engine::sdk::CloudFolderStorage;
using engine::sdk::StorageError;
using Logging::ILogger;
using Logging::PackageLogTags;

namespace {

constexpr int delayBaseTime = 1000;  // milliseconds per second of back-off

// The first message is the newest: {"B", "A", "MaxRetriesReached"} becomes "B <- A <-
// MaxRetriesReached". An empty list gives an empty text.
std::string JoinMessages(const std::vector<std::string>& messages) {
    std::string text;
    for (size_t i = 0; i < messages.size(); ++i) text += (i ? " <- " : "") + messages[i];
    return text;
}

// The backend's default storage instance: the one start-up (or a test) set.
std::shared_ptr<CloudFolderStorage> Backend() {
    auto storage = CloudFolderStorage::Default();
    // Thrown inside the agents' coroutines and outside their retry loops, so it reaches whoever
    // awaits the operation without being tried again.
    if (!storage) throw std::runtime_error("no cloud storage is set up");
    return storage;
}

// Waits 1000 * 2^(n+2) milliseconds, where n is the number of tries counted before this failure: 4
// s after the first, 8 s after the second, 16 s after the third. The wait also follows the last
// failure, so three failed tries wait 28 s in all.
engine::Task<> BackOff(int attemptsBefore) {
    co_await engine::DelayRealtime(static_cast<int>(delayBaseTime * std::pow(2.0, attemptsBefore + 2)));
}

// A plain function, so the watch's callbacks are not made inside a co_await expression.
template <typename T>
engine::Task<bool> Watch(const engine::sdk::StorageTransferPtr<T>& transfer, float timeout,
                         std::function<bool()> progress) {
    // Each callback holds its own copy of the transfer pointer, so the watch does not depend on
    // the caller's variables. The callers ignore the bool and read the transfer's state
    // afterwards.
    return StorageServiceUtils::CheckTimeout([transfer] { return transfer->IsCompleted(); },
                                             [transfer] { return transfer->IsFaulted(); }, timeout,
                                             std::move(progress));
}

// An unknown total (-1) or an empty file (0) gives 0 instead of a division by zero or a negative
// fraction.
double Fraction(int64_t done, int64_t total) {
    return total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 0.0;
}

// Uploads bytes or metadata with retries. The local attempts counts used-up tries against the
// limit, while the attempt number in State only tells callbacks of different tries apart. An agent
// serves one upload, because its progress is not set back to 0.
class FirebaseUploadAgent final : public IUploadAgent {
public:
    FirebaseUploadAgent(UploadProperties properties, ILogger& logger)
        : state_(std::make_shared<State>()), logger_(logger) {
        state_->properties = std::move(properties);
    }

    float UploadProgress() const override { return static_cast<float>(state_->uploadProgress); }

    engine::Task<std::shared_ptr<IStorageFileMetadata>> UploadData(
        std::string path, std::vector<uint8_t> data,
        std::shared_ptr<IStorageFileMetadata> metadata) override {
        auto backend = Backend();
        // The callbacks hold this State and not the agent, so a report that arrives after the
        // agent is gone still has somewhere to go. The coroutine itself uses logger_, so the agent
        // must live until the task ends.
        auto state = state_;
        std::vector<std::string> errors;
        int attempts = 0;
        while (state->uploadProgress < 1) {
            // Tested before each try, so a MaxRetryCount of 0 throws without asking the backend.
            if (attempts >= state->properties.MaxRetryCount) throw Failure(errors);
            std::optional<engine::sdk::StorageMetadataChange> change;
            if (metadata) {
                // Metadata of another class does not stop the upload: the bytes go up without it,
                // with a warning at each try.
                if (auto* own = dynamic_cast<FirebaseFileMetadata*>(metadata.get())) {
                    change = own->GetChanges();
                } else {
                    logger_.LogWarning(
                        PackageLogTags::Storage,
                        "The passed metadata is unreadable: was a metadata object of this library "
                        "passed?");
                }
            }
            // A timed-out transfer is not cancelled here and may still report. If try 1 runs late
            // while try 2 is under way, its callback carries 1, the State holds 2, and the report
            // is dropped instead of disturbing the new try's progress.
            const int attempt = ++state->attempt;
            auto onProgress = [state, attempt](int64_t done, int64_t total) {
                if (state->attempt == attempt) state->SetProgress(Fraction(done, total));
            };
            // The data is not moved, because a later try has to send the same bytes again.
            auto transfer = backend->PutBytes(path, data, change, onProgress);
            auto progress = UploadProgressTest(state);
            auto watch = Watch(transfer, state->properties.TimeOut, progress);
            co_await watch;
            if (transfer->IsFaulted()) {
                for (const auto& e : transfer->Errors()) logger_.LogError(PackageLogTags::Storage, e.message);
                // Newest first, as the exception text expects. Each error is logged, but only the
                // first one of a try is kept. A faulted transfer must hold at least one error,
                // since front() is not guarded.
                errors.insert(errors.begin(), transfer->Errors().front().message);
                // Only a failed try waits before the next; one that timed out has used its time
                // already and is repeated at once.
                auto wait = BackOff(attempts++);
                co_await wait;
            } else if (transfer->IsCompleted() && transfer->Result()) {
                // Ends the loop. It is needed even when the callback reported no progress, and for
                // empty data, where Fraction stays at 0.
                state->SetProgress(1);
                state->downloadedMetadata = std::make_shared<FirebaseFileMetadata>(*transfer->Result());
            }
            // A transfer that completed without a result is counted and logged here like a
            // timeout.
            if (state->uploadProgress < 1 && !transfer->IsFaulted()) {
                logger_.LogError(PackageLogTags::Storage, "Reached Timeout while uploading at " + path);
                ++attempts;
            }
        }
        co_return state->downloadedMetadata;
    }

    // Follows the same loop as UploadData, but a failed try is repeated without back-off and logs
    // only its first error. No progress callback is passed, so the progress jumps from 0 to 1 on
    // success.
    engine::Task<std::shared_ptr<IStorageFileMetadata>> UploadMetadata(
        std::string path, std::shared_ptr<IStorageFileMetadata> modifiedMetadata) override {
        auto backend = Backend();
        auto state = state_;
        std::vector<std::string> errors;
        int attempts = 0;
        while (state->uploadProgress < 1) {
            if (attempts >= state->properties.MaxRetryCount) throw Failure(errors);
            // Not optional here: with null metadata, or metadata without changes, the backend is
            // still called with an empty change.
            engine::sdk::StorageMetadataChange change;
            if (auto* own = dynamic_cast<FirebaseFileMetadata*>(modifiedMetadata.get())) {
                if (own->GetChanges()) change = *own->GetChanges();
            } else if (modifiedMetadata) {
                logger_.LogWarning(
                    PackageLogTags::Storage,
                    "The passed metadata is unreadable: was a metadata object of this library passed?");
            }
            ++state->attempt;
            auto transfer = backend->UpdateMetadata(path, change);
            auto progress = UploadProgressTest(state);
            auto watch = Watch(transfer, state->properties.TimeOut, progress);
            co_await watch;
            if (transfer->IsFaulted()) {
                logger_.LogError(PackageLogTags::Storage, transfer->Errors().front().message);
                errors.insert(errors.begin(), transfer->Errors().front().message);
                ++attempts;
                continue;
            }
            if (transfer->IsCompleted() && transfer->Result()) {
                state->SetProgress(1);
                state->downloadedMetadata = std::make_shared<FirebaseFileMetadata>(*transfer->Result());
            } else {
                logger_.LogError(PackageLogTags::Storage,
                                 "Reached Timeout while uploading metadata for " + path);
                ++attempts;
            }
        }
        co_return state->downloadedMetadata;
    }

private:
    struct State {
        UploadProperties properties;
        double uploadProgress = 0;
        int attempt = 0;
        std::shared_ptr<IStorageFileMetadata> downloadedMetadata;
        // Calls OnProgressUpdate even when the value is the same, so a listener may hear 1 twice:
        // from the last callback and from the completed transfer.
        void SetProgress(double value) {
            uploadProgress = value;
            if (properties.OnProgressUpdate) properties.OnProgressUpdate(static_cast<float>(value));
        }
    };

    static std::function<bool()> UploadProgressTest(const std::shared_ptr<State>& state) {
        // Kept behind a shared pointer so that copies of the returned function share one memory.
        // Starting at -1, which no progress equals, makes the first call true: progress of 0, 0,
        // 0.4 answers true, false, true.
        auto seen = std::make_shared<double>(-1);
        return [state, seen] {
            if (state->uploadProgress == *seen) return false;
            *seen = state->uploadProgress;
            return true;
        };
    }

    // Adds the closing entry to a copy of the list. When the tries only timed out, the list is
    // empty and the text is just "MaxRetriesReached".
    static StorageException Failure(const std::vector<std::string>& errors) {
        auto messages = errors;
        messages.push_back("MaxRetriesReached");
        return StorageException(std::move(messages));
    }

    std::shared_ptr<State> state_;
    // Held by reference, so the logger must outlive the agent and its running tasks.
    ILogger& logger_;
};

// Downloads bytes or metadata and answers questions about a path. The byte and metadata downloads
// retry, whereas the existence check and the address lookup ask once and wait without a time limit
// of their own.
class FirebaseDownloadAgent final : public IDownloadAgent {
public:
    static constexpr const char* FileDownloadStartMessage = "Starting file download...";
    static constexpr const char* MetadataDownloadStartMessage = "Starting metadata download...";

    FirebaseDownloadAgent(DownloadProperties properties, ILogger& logger)
        : state_(std::make_shared<State>(logger)), logger_(logger) {
        state_->properties = std::move(properties);
    }

    float DownloadProgress() const override {
        return static_cast<float>(Fraction(state_->bytesTransferred, state_->totalBytes));
    }

    engine::Task<std::optional<std::vector<uint8_t>>> DownloadData(std::string path) override {
        logger_.Log(PackageLogTags::Storage, " Downloading at " + path);
        auto backend = Backend();
        auto state = state_;
        // The total must differ from the 0 bytes transferred, or the loop below would end before
        // its first try; -1 also marks the size as unknown.
        state->totalBytes = -1;
        state->bytesTransferred = 0;
        std::optional<std::vector<uint8_t>> bytes;
        int attempts = 0;
        while (state->totalBytes != state->bytesTransferred && attempts < state->properties.MaxRetryCount) {
            const int attempt = ++state->attempt;
            auto onProgress = [state, attempt](int64_t done, int64_t total) {
                if (state->attempt != attempt) return;
                // The total is set first because SetBytesTransferred works out the fraction from
                // it: 250 of 1000 reports 0.25, but with the total still at -1 it would report 0.
                state->totalBytes = total;
                state->SetBytesTransferred(done);
            };
            auto transfer = backend->GetBytes(path, state->properties.MaxMbDownloadAmount, onProgress);
            // Starts at 0, not -1 as for uploads, so the first try shows progress only once bytes
            // have arrived: counts of 0, 0, 100 answer false, false, true.
            auto seen = std::make_shared<int64_t>(0);
            std::function<bool()> progress = [state, seen] {
                if (state->bytesTransferred == *seen) return false;
                *seen = state->bytesTransferred;
                return true;
            };
            auto watch = Watch(transfer, state->properties.TimeOut, progress);
            co_await watch;
            if (transfer->IsCompleted() && transfer->Result()) {
                bytes = *transfer->Result();
                // The real size replaces what the callbacks reported, so the progress ends
                // complete. An empty file gives a set but empty vector, which differs from the
                // nullopt of a failed download.
                state->totalBytes = static_cast<int64_t>(bytes->size());
                state->SetBytesTransferred(state->totalBytes);
                break;
            }
            if (!transfer->IsCompleted()) {  // timed out: counted, no line
                ++attempts;
                continue;
            }
            // Failed, or ended without a result: counted, then the back-off.
            bool missing = false;
            // A loop and not front(), because a transfer that ended without a result may hold no
            // errors.
            for (const auto& e : transfer->Errors()) {
                logger_.LogError(PackageLogTags::Storage, e.message);
                if (e.code == StorageError::ObjectNotFound) missing = true;
            }
            // A missing object ends the download at once, after its errors are logged: no back-off
            // and no further try.
            if (missing) co_return std::nullopt;
            auto wait = BackOff(attempts++);
            co_await wait;
        }
        co_return bytes;
    }

    engine::Task<std::shared_ptr<IStorageFileMetadata>> GetFileMetadata(std::string path) override {
        auto backend = Backend();
        auto state = state_;
        std::optional<engine::sdk::StorageFileRecord> record;
        int attempts = 0;
        // The progress stays at 1 after a success, so an agent serves one metadata fetch. Failures
        // and timeouts are repeated without back-off, and a missing object is retried like other
        // failures.
        while (state->metadataProgress < 1 && attempts < state->properties.MaxRetryCount) {
            auto transfer = backend->GetMetadata(path);
            // The first call answers true and later ones false, because the metadata progress
            // changes only after the watch has ended.
            auto seen = std::make_shared<double>(-1);
            std::function<bool()> progress = [state, seen] {
                if (state->metadataProgress == *seen) return false;
                *seen = state->metadataProgress;
                return true;
            };
            auto watch = Watch(transfer, state->properties.TimeOut, progress);
            co_await watch;
            if (transfer->IsCompleted() && transfer->Result()) {
                record = *transfer->Result();
                state->SetMetadataProgress(1);
            } else if (transfer->IsFaulted()) {
                logger_.LogError(PackageLogTags::Storage, transfer->Errors().front().message);
                ++attempts;
            } else {
                logger_.Log(PackageLogTags::Storage,
                            "Reached timeout while downloading metadata for " + path);
                ++attempts;
            }
        }
        if (!record) co_return nullptr;
        co_return std::make_shared<FirebaseFileMetadata>(*record);
    }

    // Tests existence by asking for the file's download address. A non-empty address means Exists
    // and ObjectNotFound means NotExists; another error or a cancel gives Unknown, so a connection
    // problem is not taken for a missing file. Completing without an address counts as NotExists.
    engine::Task<FileExistsResult> FileExist(std::string path) override {
        auto transfer = Backend()->GetDownloadUrl(path);
        auto done = transfer->Done();
        co_await done;
        if (transfer->Result() && !transfer->Result()->empty()) co_return FileExistsResult::Exists;
        if (transfer->IsFaulted()) {
            if (transfer->Errors().front().code == StorageError::ObjectNotFound)
                co_return FileExistsResult::NotExists;
            logger_.Log(PackageLogTags::Storage, transfer->Errors().front().message);
            co_return FileExistsResult::Unknown;
        }
        co_return transfer->IsCanceled() ? FileExistsResult::Unknown : FileExistsResult::NotExists;
    }

    // Reports the outcome twice: through the matching callback, if one is set, and then through
    // the task's value or exception. A caller that passes onFailure must therefore still handle
    // the throw.
    engine::Task<std::string> GetDownloadUrl(std::string path,
                                             std::function<void(const std::string&)> onSuccess,
                                             std::function<void(const std::string&)> onFailure) override {
        logger_.Log(PackageLogTags::Storage, "Loading from " + path);
        auto transfer = Backend()->GetDownloadUrl(path);
        auto done = transfer->Done();
        co_await done;
        if (transfer->IsCanceled()) {
            // A cancel has no message, so the callback gets an empty text; the exception type
            // tells it apart from a failure.
            if (onFailure) onFailure("");
            throw engine::OperationCanceledException();
        }
        if (transfer->IsFaulted()) {
            const std::string message = transfer->Errors().front().message;
            if (onFailure) onFailure(message);
            throw std::runtime_error(message);
        }
        if (onSuccess) onSuccess(*transfer->Result());
        co_return *transfer->Result();
    }

private:
    struct State {
        explicit State(ILogger& l) : logger(l) {}
        ILogger& logger;
        DownloadProperties properties;
        double metadataProgress = 0;
        int64_t totalBytes = -1;
        int64_t bytesTransferred = 0;
        int attempt = 0;
        void SetBytesTransferred(int64_t value) {
            // Tests the old value, so it must stand before the assignment: the start line is
            // written while the count is still 0.
            if (bytesTransferred == 0) logger.Log(PackageLogTags::Storage, FileDownloadStartMessage);
            bytesTransferred = value;
            if (properties.OnProgressUpdate)
                properties.OnProgressUpdate(static_cast<float>(Fraction(value, totalBytes)));
        }
        void SetMetadataProgress(double value) {
            if (metadataProgress == 0) logger.Log(PackageLogTags::Storage, MetadataDownloadStartMessage);
            metadataProgress = value;
            if (properties.OnProgressUpdate) properties.OnProgressUpdate(static_cast<float>(value));
        }
    };

    std::shared_ptr<State> state_;
    ILogger& logger_;
};

// Asks the backend once, without retry or time limit. A failure is logged and answered with false,
// not thrown.
class FirebaseDeleteAgent final : public IDeleteAgent {
public:
    explicit FirebaseDeleteAgent(ILogger& logger) : logger_(logger) {}
    engine::Task<bool> DeleteAsync(std::string filePath) override {
        auto transfer = Backend()->Delete(filePath);
        auto done = transfer->Done();
        co_await done;
        if (transfer->Result()) co_return true;
        for (const auto& e : transfer->Errors()) logger_.LogError(PackageLogTags::Storage, e.message);
        co_return false;
    }

private:
    ILogger& logger_;
};

}  // namespace

// The base class is initialised before the member, so the text is joined while messages is still
// filled; only then is the list moved.
StorageException::StorageException(std::vector<std::string> messages)
    : std::runtime_error(JoinMessages(messages)), messages_(std::move(messages)) {}

// Null for a provider other than Firebase. Direct callers must test for it, while the static
// functions turn it into invalid_argument.
std::shared_ptr<IUploadAgent> StorageUploader::GetUploadAgent(ProviderType providerType,
                                                              UploadProperties properties, ILogger& logger) {
    if (providerType != ProviderType::Firebase) return nullptr;
    return std::make_shared<FirebaseUploadAgent>(std::move(properties), logger);
}

engine::Task<std::shared_ptr<IStorageFileMetadata>> StorageUploader::UploadData(
    std::string path, std::vector<uint8_t> data, ProviderType providerType, UploadProperties properties,
    ILogger& logger, std::shared_ptr<IStorageFileMetadata> metadata) {
    auto agent = GetUploadAgent(providerType, std::move(properties), logger);
    if (!agent) throw std::invalid_argument("no upload agent for this provider type");
    // Awaited here, not handed on, so that the local agent stays alive while its coroutine still
    // uses the members.
    co_return co_await agent->UploadData(std::move(path), std::move(data), std::move(metadata));
}

engine::Task<std::shared_ptr<IStorageFileMetadata>> StorageUploader::UploadMetadata(
    std::string path, std::shared_ptr<IStorageFileMetadata> metadata, ProviderType providerType,
    UploadProperties properties, ILogger& logger) {
    auto agent = GetUploadAgent(providerType, std::move(properties), logger);
    if (!agent) throw std::invalid_argument("no upload agent for this provider type");
    co_return co_await agent->UploadMetadata(std::move(path), std::move(metadata));
}

std::shared_ptr<IDownloadAgent> StorageDownloader::GetDownloadAgent(ProviderType providerType,
                                                                    DownloadProperties properties,
                                                                    ILogger& logger) {
    if (providerType != ProviderType::Firebase) return nullptr;
    return std::make_shared<FirebaseDownloadAgent>(std::move(properties), logger);
}

engine::Task<std::optional<std::vector<uint8_t>>> StorageDownloader::Download(std::string path,
                                                                              ProviderType providerType,
                                                                              DownloadProperties properties,
                                                                              ILogger& logger) {
    auto agent = GetDownloadAgent(providerType, std::move(properties), logger);
    if (!agent) throw std::invalid_argument("no download agent for this provider type");
    // Gives nullopt both for a missing object and when the tries run out; only the log tells them
    // apart.
    co_return co_await agent->DownloadData(std::move(path));
}

engine::Task<std::shared_ptr<IStorageFileMetadata>> StorageDownloader::GetFileMetadata(
    std::string path, ProviderType providerType, DownloadProperties properties, ILogger& logger) {
    auto agent = GetDownloadAgent(providerType, std::move(properties), logger);
    if (!agent) throw std::invalid_argument("no download agent for this provider type");
    co_return co_await agent->GetFileMetadata(std::move(path));
}

engine::Task<FileExistsResult> StorageDownloader::FileExistInRemoteServer(std::string path,
                                                                          ProviderType providerType,
                                                                          ILogger& logger) {
    // Default properties will do, as the existence check reads none of them.
    auto agent = GetDownloadAgent(providerType, {}, logger);
    if (!agent) throw std::invalid_argument("no download agent for this provider type");
    co_return co_await agent->FileExist(std::move(path));
}

std::shared_ptr<IDeleteAgent> StorageDeleter::GetDeleteAgent(ProviderType providerType, ILogger& logger) {
    if (providerType != ProviderType::Firebase) return nullptr;
    return std::make_shared<FirebaseDeleteAgent>(logger);
}

// False means that the backend did not delete the file; an unsupported provider or a backend that
// is not set up throws instead.
engine::Task<bool> StorageDeleter::Delete(std::string path, ProviderType providerType, ILogger& logger) {
    auto agent = GetDeleteAgent(providerType, logger);
    if (!agent) throw std::invalid_argument("no delete agent for this provider type");
    co_return co_await agent->DeleteAsync(std::move(path));
}

}  // namespace ZizivodiVuruv::StorageService
