/*
 * Serves one folder in two ways: by user id and file name through direct calls that throw, and by
 * path through transfers that end on a later frame. A direct call checks its failure switch, turns
 * the names into a path and touches the disk. A path call first takes its scripted fault, then
 * hands a closure to RunTransfer, which waits, applies the fault, reports progress, runs the
 * closure and turns its value or exception into the transfer's end. Both share root_ and the JSON
 * side file next to each stored file. Most closures hold a plain `this`, so life_ has to be
 * cancelled before the object goes.
 */
#include "engine/sdk/CloudFolderStorage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/AppIdentity.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Digest.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/net/Network.h"

namespace engine::sdk {

namespace {

const char* OperationName(CloudFolderStorage::Operation operation) {
    switch (operation) {
        case CloudFolderStorage::Operation::Exists:
            return "check";
        case CloudFolderStorage::Operation::Download:
            return "download";
        case CloudFolderStorage::Operation::DownloadMetadata:
            return "metadata download";
        case CloudFolderStorage::Operation::Upload:
            return "upload";
    }
    return "operation";
}

// Temporary file, flush, rename: a crash leaves the old file or the new one.
void WriteAtomically(const std::filesystem::path& path, const void* data, size_t size) {
    WriteFileAtomically(path, data, size, ".upload");
}

std::filesystem::path MetadataFile(const std::filesystem::path& file) {
    std::filesystem::path metadata = file;
    // Appends to the name without a separator and keeps the extension: SaveData.db gives
    // SaveData.db.metadata.json, so files differing only in extension have separate side files.
    metadata += ".metadata.json";
    return metadata;
}

}  // namespace

CloudFolderStorage::CloudFolderStorage(std::filesystem::path root) : root_(std::move(root)) {}

std::string CloudFolderStorage::FolderVariable() {
    return AppSettingName(kFolderSetting);
}

std::optional<std::filesystem::path> CloudFolderStorage::FolderFromEnvironment() {
    auto value = AppSetting(kFolderSetting);
    if (!value) return std::nullopt;
    std::filesystem::path folder(*value);
    // A relative folder would depend on the working directory, so it counts as not set.
    if (!folder.is_absolute()) return std::nullopt;
    return folder.lexically_normal();
}

bool CloudFolderStorage::IsValidName(std::string_view name) {
    // Refusing a leading dot also rules out "." and "..", so a valid name cannot climb out of its
    // folder.
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
        if (!plain) return false;
    }
    // The stand-in's own side files are never user files.
    for (std::string_view suffix : {std::string_view(".metadata.json"), std::string_view(".upload")}) {
        // The size test must come first because the subtraction is unsigned. For "a.upload", 8 - 7
        // = 1 and the text from index 1 equals the suffix, so the name is refused.
        if (name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix) return false;
    }
    return true;
}

std::filesystem::path CloudFolderStorage::UserFile(const std::string& userId,
                                                   const std::string& fileName) const {
    if (!IsValidName(userId)) throw std::runtime_error("invalid user id for the cloud folder");
    if (!IsValidName(fileName))
        throw std::runtime_error("invalid file name for the cloud folder: " + fileName);
    // Neither name can hold a slash after the checks above, so the joined text has exactly three
    // parts: "user", the id and the file name.
    auto path = SafeJoin(root_, "user/" + userId + "/" + fileName);
    if (!path) throw std::runtime_error("invalid cloud path for " + fileName);
    return *path;
}

void CloudFolderStorage::ThrowIfFailing(Operation operation) const {
    // An operation that was never switched has no entry and works. find is used because operator[]
    // would insert one, which a const method cannot do.
    auto it = failures_.find(operation);
    if (it != failures_.end() && it->second) {
        throw std::runtime_error(std::string("the cloud ") + OperationName(operation) + " failed");
    }
}

void CloudFolderStorage::SetFailure(Operation operation, bool fail) {
    failures_[operation] = fail;
}

bool CloudFolderStorage::Exists(const std::string& userId, const std::string& fileName) const {
    ThrowIfFailing(Operation::Exists);
    const auto path = UserFile(userId, fileName);
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A missing file may be reported through ec as well, so that code passes and the answer is
    // false. Other errors throw, so a caller does not take an unreadable folder for an absent
    // file.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        throw std::runtime_error("cannot check " + path.string() + ": " + ec.message());
    }
    return std::filesystem::is_regular_file(status);
}

std::vector<uint8_t> CloudFolderStorage::Download(const std::string& userId,
                                                  const std::string& fileName) const {
    ThrowIfFailing(Operation::Download);
    const auto path = UserFile(userId, fileName);
    return ReadFileLimited(path, MaxFileBytes);
}

std::optional<std::map<std::string, std::string>> CloudFolderStorage::DownloadMetadata(
    const std::string& userId, const std::string& fileName) const {
    ThrowIfFailing(Operation::DownloadMetadata);
    const auto path = UserFile(userId, fileName);
    // This goes through Exists, so a failure switched on for Operation::Exists makes this call
    // throw too.
    if (!Exists(userId, fileName)) return std::nullopt;
    std::map<std::string, std::string> custom;
    const auto metadataPath = MetadataFile(path);
    std::error_code ec;
    // A file without a side file gives an empty map, which callers can tell from the nullopt of a
    // missing file.
    if (!std::filesystem::exists(metadataPath, ec)) return custom;
    const auto text = ReadFileLimited(metadataPath, MaxMetadataBytes);
    // The last argument turns parse exceptions off: bad text comes back as a discarded value,
    // which the next test turns into an error that names the file.
    const auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        throw std::runtime_error("the metadata file is not a JSON object: " + metadataPath.string());
    }
    auto entries = json.find("customMetadata");
    if (entries == json.end()) return custom;
    if (!entries->is_object())
        throw std::runtime_error("customMetadata is not an object: " + metadataPath.string());
    for (const auto& [key, value] : entries->items()) {
        // One value that is not text fails the whole call; Record, which reads the same side file
        // for transfers, skips such entries instead.
        if (!value.is_string()) throw std::runtime_error("metadata value of " + key + " is not text");
        custom[key] = value.get<std::string>();
    }
    return custom;
}

// The parameters are taken by value so that they live in the coroutine's frame across the delay,
// when the caller's own objects may be gone.
Task<> CloudFolderStorage::UploadAsync(std::string userId, std::string fileName, std::vector<uint8_t> bytes,
                                       std::map<std::string, std::string> customMetadata) {
    if (uploadDelayMilliseconds_ > 0) co_await Delay(uploadDelayMilliseconds_);
    // The failure switch is read inside Store, after the delay, so a switch changed during the
    // wait decides this upload.
    Store(userId, fileName, bytes, customMetadata);
}

void CloudFolderStorage::Store(const std::string& userId, const std::string& fileName,
                               const std::vector<uint8_t>& bytes,
                               const std::map<std::string, std::string>& customMetadata) {
    ThrowIfFailing(Operation::Upload);
    const auto path = UserFile(userId, fileName);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) throw std::runtime_error("cannot create " + path.parent_path().string() + ": " + ec.message());
    WriteAtomically(path, bytes.data(), bytes.size());
    nlohmann::ordered_json metadata;
    // Setting an empty object first makes an upload without entries write {} and so replace the
    // entries of an earlier upload.
    metadata["customMetadata"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : customMetadata) metadata["customMetadata"][key] = value;
    const std::string text = metadata.dump(2);
    WriteAtomically(MetadataFile(path), text.data(), text.size());
    // Reached only after both writes succeeded, so a failed upload leaves no entry in the history.
    uploadHistory_.push_back(customMetadata);
}

// ---------------------------------------------------------------------------------------------
// Files by path.

namespace {

// Returned by reference so that SetDefault can assign to it. As a function-local static it is
// built on first use, whatever the order in which other statics start.
std::shared_ptr<CloudFolderStorage>& DefaultStorage() {
    static std::shared_ptr<CloudFolderStorage> storage;
    return storage;
}

constexpr const char* kDefaultContentType = "application/octet-stream";

// Drops one slash at most: "/petshop/a.json" becomes "petshop/a.json", while "//a" becomes "/a"
// and is later refused. File lookup, fault scripts and transfer counts all use this form, so both
// spellings of a path mean the same file.
std::string NormalPath(const std::string& path) {
    return !path.empty() && path.front() == '/' ? path.substr(1) : path;
}

// Carries a storage error code out of a transfer's work; other exceptions end the transfer with
// StorageError::Unknown.
struct StorageFailure : std::runtime_error {
    StorageFailure(int c, const std::string& message) : std::runtime_error(message), code(c) {}
    int code;
};

// Runs `work` for one transfer on the main loop, after the fault the test scripted (if any),
// giving progress in steps of `bytesPerFrame` (all at once when 0) over `size` bytes.
template <typename T, typename Work>
StorageTransferPtr<T> RunTransfer(CancellationToken token, std::optional<StorageFault> fault, int64_t size,
                                  int64_t bytesPerFrame, StorageProgress progress, Work work) {
    // Shared by the caller and the running task, so the transfer stays valid if either lets go of
    // it first.
    auto transfer = std::make_shared<StorageTransfer<T>>();
    CancellationScope scope(token);
    auto run = [transfer, fault, size, bytesPerFrame, progress = std::move(progress),
                work = std::move(work)]() mutable -> Task<> {
        // A cancelled wait ends this task where it waits: the transfer still ends, as cancelled.
        struct EndsCanceled {
            StorageTransferPtr<T> transfer;
            ~EndsCanceled() {
                // The destructor also runs after a normal end; the test keeps a result or error
                // that is already set.
                if (!transfer->IsCompleted()) transfer->Cancel();
            }
        } endsCanceled{transfer};
        try {
            // Taken before the frame wait, so that frame counts towards the time of a Late fault.
            const double start = Time::RealtimeSinceStartup();
            // Waiting a frame first lets the caller receive the transfer before it can end, even
            // when the outcome is already known.
            co_await NextFrame();
            // Without a network the backend answers nothing but this.
            if (!Network::IsReachable()) {
                // The scripted fault was taken from its queue before the transfer began, so a
                // transfer that ends here has still used it up.
                transfer->Fail({StorageError::NetworkUnavailable, "the network is not reachable"});
                co_return;
            }
            if (fault) {
                switch (fault->kind) {
                    case StorageFault::Kind::Fail:
                        transfer->Fail({fault->code, fault->message});
                        co_return;
                    case StorageFault::Kind::Cancel:
                        transfer->Cancel();
                        co_return;
                    case StorageFault::Kind::Stall: {
                        // A condition that is never true: only cancellation, by ResetTransfers or
                        // the storage's destructor, gets the task out of this wait.
                        auto never = [] { return false; };
                        co_await WaitUntil(never);
                        break;
                    }
                    case StorageFault::Kind::Late: {
                        // With start at 10.0 and lateMilliseconds at 2500, end is 12.5. After the
                        // wait the transfer goes on to its progress and work like one without a
                        // fault.
                        const double end = start + fault->lateMilliseconds / 1000.0;
                        auto due = [end] { return Time::RealtimeSinceStartup() >= end; };
                        co_await WaitUntil(due);
                        break;
                    }
                }
            }
            if (progress && size > 0 && bytesPerFrame > 0) {
                // For 250 bytes at 100 a frame this reports 100 and 200; the last notice, 250 of
                // 250, comes after the work. The strict comparison avoids a double final notice
                // when the size is a multiple of the step: 200 bytes report 100 here and 200
                // below.
                for (int64_t done = bytesPerFrame; done < size; done += bytesPerFrame) {
                    progress(done, size);
                    co_await NextFrame();
                }
            }
            // The disk is changed only here, after the waits, so an upload or delete cancelled
            // while waiting leaves the stored file as it was.
            T value = work();
            // Sent only once the work has succeeded, so full progress is not reported for work
            // that failed. An empty file gives one notice of 0 of 0.
            if (progress) progress(size, size);
            transfer->Succeed(std::move(value));
        } catch (const OperationCanceledException&) {
            transfer->Cancel();
        } catch (const StorageFailure& e) {
            // Must stay ahead of the std::exception handler, which would also catch this type and
            // lose its code.
            transfer->Fail({e.code, e.what()});
        } catch (const std::exception& e) {
            transfer->Fail({StorageError::Unknown, e.what()});
        }
    };
    // Nothing awaits the task; its outcome reaches the caller through the transfer alone.
    RunHeld(std::move(run)).Forget();
    return transfer;
}

}  // namespace

std::filesystem::path CloudFolderStorage::ContentFolder() {
    if (auto value = AppSetting(kStorageSetting)) {
        std::filesystem::path folder(*value);
        if (folder.is_absolute()) return folder.lexically_normal();
    }
    std::error_code ec;
    // On Linux this link names the running executable, so the default folder does not depend on
    // where the program was started. If the link cannot be read, the working directory is used.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::current_path() : exe.parent_path()) / "cloud-storage";
}

std::shared_ptr<CloudFolderStorage> CloudFolderStorage::Default() {
    return DefaultStorage();
}

void CloudFolderStorage::SetDefault(std::shared_ptr<CloudFolderStorage> storage) {
    // If the old storage has no other owner, it is destroyed here and its running transfers end as
    // cancelled.
    DefaultStorage() = std::move(storage);
}

std::optional<std::filesystem::path> CloudFolderStorage::PathFile(const std::string& path) const {
    const std::string relative = NormalPath(path);
    if (!IsSafeRelativePath(relative)) return std::nullopt;
    size_t start = 0;
    // Checks each part between slashes: "user/7/a.db" tests "user", "7" and "a.db". The bound
    // includes size() so that a trailing slash yields an empty last part, which IsValidName
    // refuses. Side files are refused here too, so no transfer can address them directly.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        if (!IsValidName(std::string_view(relative).substr(start, end - start))) return std::nullopt;
        start = end + 1;
    }
    return SafeJoin(root_, relative);
}

std::optional<StorageFault> CloudFolderStorage::NextFault(const std::string& path) {
    const std::string key = NormalPath(path);
    // Counted before the script is looked at, so transfers without a fault, and those that later
    // fail, count as well.
    ++transferCounts_[key];
    auto it = faults_.find(key);
    if (it == faults_.end() || it->second.empty()) return std::nullopt;
    StorageFault fault = it->second.front();
    // Each fault serves one transfer. With {Fail, Late} scripted, the first call fails, the second
    // ends late and the third runs normally. Faults are taken when the transfer is requested, so
    // they follow the order of the calls.
    it->second.erase(it->second.begin());
    return fault;
}

StorageFileRecord CloudFolderStorage::Record(const std::string& path,
                                             const std::filesystem::path& file) const {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw StorageFailure(StorageError::ObjectNotFound, "Object does not exist at location: " + path);
    // Size and MD5 both come from this one read, so they describe the same content.
    const auto bytes = ReadFileLimited(file, MaxFileBytes);
    StorageFileRecord record;
    record.path = NormalPath(path);
    record.name = file.filename().string();
    record.sizeBytes = static_cast<int64_t>(bytes.size());
    record.md5Hash = Md5Hex(bytes);
    record.contentType = kDefaultContentType;
    const auto metadataPath = MetadataFile(file);
    if (std::filesystem::exists(metadataPath, ec)) {
        const auto text = ReadFileLimited(metadataPath, MaxMetadataBytes);
        const auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
        // Also catches text that did not parse, since a discarded value is not an object.
        if (!json.is_object()) throw std::runtime_error("the metadata file is not a JSON object: " + path);
        // A missing or non-text content type keeps the default set above.
        if (auto type = json.find("contentType"); type != json.end() && type->is_string())
            record.contentType = type->get<std::string>();
        if (auto custom = json.find("customMetadata"); custom != json.end() && custom->is_object()) {
            for (const auto& [key, value] : custom->items())
                if (value.is_string()) record.customMetadata[key] = value.get<std::string>();
        }
    }
    return record;
}

void CloudFolderStorage::WriteCustom(const std::filesystem::path& file,
                                     const std::map<std::string, std::string>& custom,
                                     const std::optional<std::string>& contentType) {
    // Built from nothing rather than merged: stored entries that are not in `custom` are gone
    // afterwards. Without a content type the key is left out, and Record then reports the default.
    nlohmann::ordered_json metadata;
    if (contentType) metadata["contentType"] = *contentType;
    metadata["customMetadata"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : custom) metadata["customMetadata"][key] = value;
    const std::string text = metadata.dump(2);
    WriteAtomically(MetadataFile(file), text.data(), text.size());
}

StorageTransferPtr<StorageFileRecord> CloudFolderStorage::PutBytes(
    const std::string& path, std::vector<uint8_t> bytes, std::optional<StorageMetadataChange> change,
    StorageProgress progress) {
    auto fault = NextFault(path);
    // Read before bytes is moved into the closure below, where its size would no longer be
    // available.
    const int64_t size = static_cast<int64_t>(bytes.size());
    return RunTransfer<StorageFileRecord>(
        life_.Token(), fault, size, bytesPerFrame_, std::move(progress),
        [this, path, bytes = std::move(bytes), change = std::move(change)] {
            auto file = PathFile(path);
            // Thrown inside the work, so a bad path reaches the caller as a failed transfer and
            // not as an exception from the call itself.
            if (!file) throw StorageFailure(StorageError::Unknown, "invalid storage path: " + path);
            std::error_code ec;
            std::filesystem::create_directories(file->parent_path(), ec);
            if (ec)
                throw std::runtime_error("cannot create " + file->parent_path().string() + ": " +
                                         ec.message());
            WriteAtomically(*file, bytes.data(), bytes.size());
            // Without a change the side file is not touched, so metadata stored earlier stay with
            // the new bytes.
            if (change) WriteCustom(*file, change->customMetadata, change->contentType);
            return Record(path, *file);
        });
}

StorageTransferPtr<StorageFileRecord> CloudFolderStorage::UpdateMetadata(const std::string& path,
                                                                         StorageMetadataChange change) {
    auto fault = NextFault(path);
    return RunTransfer<StorageFileRecord>(
        life_.Token(), fault, 0, 0, nullptr, [this, path, change = std::move(change)] {
            auto file = PathFile(path);
            if (!file) throw StorageFailure(StorageError::Unknown, "invalid storage path: " + path);
            // Besides a missing file, this stops at a side file that is not a JSON object, before
            // WriteCustom would replace it.
            Record(path, *file);  // it must exist
            WriteCustom(*file, change.customMetadata, change.contentType);
            return Record(path, *file);
        });
}

StorageTransferPtr<std::vector<uint8_t>> CloudFolderStorage::GetBytes(const std::string& path,
                                                                      int64_t maxBytes,
                                                                      StorageProgress progress) {
    auto fault = NextFault(path);
    // What the file holds now is what this transfer delivers, however late it ends.
    std::vector<uint8_t> snapshot;
    // Problems found now are kept and thrown later by the work. The caller still gets a transfer,
    // and a lost network or a scripted fault takes precedence over them.
    std::optional<StorageFailure> failure;
    auto file = PathFile(path);
    std::error_code ec;
    if (!file) {
        failure.emplace(StorageError::Unknown, "invalid storage path: " + path);
    } else if (!std::filesystem::is_regular_file(*file, ec)) {
        failure.emplace(StorageError::ObjectNotFound, "Object does not exist at location: " + path);
    } else {
        try {
            snapshot = ReadFileLimited(*file, MaxFileBytes);
            // A file of exactly maxBytes passes: with a limit of 100, 100 bytes are delivered and
            // 101 fail. The cast keeps the comparison signed, so a negative limit refuses every
            // file instead of turning into a huge one.
            if (static_cast<int64_t>(snapshot.size()) > maxBytes) {
                failure.emplace(StorageError::DownloadSizeExceeded,
                                "the file is larger than the download limit: " + path);
            }
        } catch (const std::exception& e) {
            failure.emplace(StorageError::Unknown, e.what());
        }
    }
    const int64_t size = static_cast<int64_t>(snapshot.size());
    // A download already known to fail gets size 0 and no progress callback, so it sends no
    // notices. The closure holds the snapshot and not `this`, as it needs nothing more from the
    // storage.
    return RunTransfer<std::vector<uint8_t>>(life_.Token(), fault, failure ? 0 : size, bytesPerFrame_,
                                             failure ? nullptr : std::move(progress),
                                             [snapshot = std::move(snapshot), failure]() {
                                                 if (failure) throw *failure;
                                                 return snapshot;
                                             });
}

StorageTransferPtr<StorageFileRecord> CloudFolderStorage::GetMetadata(const std::string& path) {
    auto fault = NextFault(path);
    // Unlike GetBytes, the file is read when the work runs, so the record shows changes made while
    // the transfer was waiting. Size 0 and no callback mean that only the first frame wait and a
    // scripted fault delay it.
    return RunTransfer<StorageFileRecord>(life_.Token(), fault, 0, 0, nullptr, [this, path] {
        auto file = PathFile(path);
        if (!file) throw StorageFailure(StorageError::Unknown, "invalid storage path: " + path);
        return Record(path, *file);
    });
}

StorageTransferPtr<std::string> CloudFolderStorage::GetDownloadUrl(const std::string& path) {
    auto fault = NextFault(path);
    return RunTransfer<std::string>(life_.Token(), fault, 0, 0, nullptr, [this, path] {
        auto file = PathFile(path);
        if (!file) throw StorageFailure(StorageError::Unknown, "invalid storage path: " + path);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*file, ec))
            throw StorageFailure(StorageError::ObjectNotFound, "Object does not exist at location: " + path);
        return "file://" + file->string();
    });
}

StorageTransferPtr<bool> CloudFolderStorage::Delete(const std::string& path) {
    auto fault = NextFault(path);
    return RunTransfer<bool>(life_.Token(), fault, 0, 0, nullptr, [this, path] {
        auto file = PathFile(path);
        if (!file) throw StorageFailure(StorageError::Unknown, "invalid storage path: " + path);
        std::error_code ec;
        // remove gives false when there was nothing to delete, so a second Delete of the same path
        // fails with ObjectNotFound.
        if (!std::filesystem::remove(*file, ec))
            throw StorageFailure(StorageError::ObjectNotFound, "Object does not exist at location: " + path);
        // Removed too, so that a later PutBytes without a metadata change does not pick up the
        // deleted file's metadata. A file without a side file is normal, so the result is not
        // looked at.
        std::filesystem::remove(MetadataFile(*file), ec);
        return true;
    });
}

void CloudFolderStorage::ScriptFaults(const std::string& path, std::vector<StorageFault> faults) {
    // Replaces faults still queued for the path instead of adding to them; an empty list clears
    // them.
    faults_[NormalPath(path)] = std::move(faults);
}

int CloudFolderStorage::TransferCount(const std::string& path) const {
    auto it = transferCounts_.find(NormalPath(path));
    return it == transferCounts_.end() ? 0 : it->second;
}

void CloudFolderStorage::ResetTransfers() {
    // Cancel the old source before replacing it: running transfers hold its token. A cancelled
    // source stays cancelled, so later transfers need the new one. Failure switches, the upload
    // delay and the upload history are kept.
    life_.Cancel();
    life_ = CancellationTokenSource();
    faults_.clear();
    transferCounts_.clear();
    bytesPerFrame_ = 0;
}

}  // namespace engine::sdk
