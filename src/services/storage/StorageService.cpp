/*
 * Moves the signed-in player's files through the cloud-storage library. Each operation first
 * passes CanRun, which checks the switch and the login and builds the remote path, and then calls
 * the library with fixed time, retry and size limits. Whatever the library throws is kept, logged
 * after the handler and turned into the operation's neutral result. The sign-in service is looked
 * up at each call, so a login or logout counts from the next operation on.
 */
#include "services/storage/StorageService.h"

#include <cmath>
#include <exception>

#include "core/GameServices.h"
#include "core/Logger.h"
#include "engine/core/Log.h"
#include "services/login/IAuthenticationService.h"
#include "services/storage/library/StorageAgents.h"

namespace Voredude::Storage {

namespace {

namespace Library = ZizivodiVuruv::StorageService;
using ServiceLocator::GameServices;

// Null when no sign-in service is registered, so callers test it before use.
Login::IAuthenticationService* SignIn() {
    return GameServices::GetService<Login::IAuthenticationService>();
}

// The maker's logger the library writes to; a plain one when none is registered.
ZizivodiVuruv::Logging::ILogger& LibraryLogger() {
    if (auto* logger = GameServices::GetService<ZizivodiVuruv::Logging::ILogger>()) return *logger;
    // Built at the first need and kept until the program ends, so the reference stays valid for
    // library tasks that are still running after this returns.
    static ZizivodiVuruv::Logging::Logger fallback{ZizivodiVuruv::Logging::LoggerConfig{}};
    return fallback;
}

// Rounds to the nearest whole percent: 0.333 gives "33%" and 0.996 gives "100%", so 100% can
// appear shortly before the end.
std::string Percent(float fraction) {
    return std::to_string(static_cast<long long>(std::lround(fraction * 100.0))) + "%";
}

Library::DownloadProperties DownloadProperties() {
    Library::DownloadProperties properties;
    properties.TimeOut = StorageService::DownloadTimeoutSeconds;
    // The library counts the first try too, so 3 means three tries in all, not one and three
    // repeats.
    properties.MaxRetryCount = StorageService::Retries;
    properties.MaxMbDownloadAmount = StorageService::MaxDownloadBytes;
    properties.OnProgressUpdate = [](float fraction) {
        engine::Log::Info("[StorageService] Download progress... " + Percent(fraction));
    };
    return properties;
}

Library::UploadProperties UploadProperties() {
    Library::UploadProperties properties;
    properties.TimeOut = StorageService::UploadTimeoutSeconds;
    properties.MaxRetryCount = StorageService::Retries;
    properties.OnProgressUpdate = [](float fraction) {
        engine::Log::Info("[StorageService] Upload progress... " + Percent(fraction));
    };
    return properties;
}

// The pointer must hold an exception, since rethrowing an empty one is undefined. The operations
// reach this only after their catch has filled it, because each path through their try blocks
// returns.
std::string Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// The library's metadata as the game reads it.
class LibraryMetadata final : public IStorageFileMetadata {
public:
    // The pointer must not be null, as lookups use it unchecked; the metadata download tests it
    // before wrapping.
    explicit LibraryMetadata(std::shared_ptr<Library::IStorageFileMetadata> metadata)
        : metadata_(std::move(metadata)) {}
    bool TryGetCustomMetadata(const std::string& key, std::string& value) const override {
        return metadata_->TryGetCustomMetadata(key, value);
    }

private:
    std::shared_ptr<Library::IStorageFileMetadata> metadata_;
};

}  // namespace

std::string StorageService::FormatUserDataPath(const std::string& userId, const std::string& fileName) {
    return "user/" + userId + "/" + fileName;
}

bool StorageService::IsEnabled() {
    auto* login = SignIn();
    // The null test comes before the login is used below. A service that is Off answers false
    // whatever the login says.
    if (availability_ == Availability::Off || !login) return false;
    return login->IsLoggedIn() && !login->IsAnonymous() && login->LoggedUser().IsValid();
}

bool StorageService::CanRun(const char* refusal, const std::string& fileName, std::string& path) {
    auto* login = SignIn();
    // IsEnabled looks up the same service and is false without one, so past this block login is
    // not null. On a refusal path is left as it was.
    if (!IsEnabled()) {
        // No sign-in service (a start that failed before it) is a player who is not logged in.
        const bool anonymous = login && login->IsAnonymous();
        engine::Log::Warning(std::string(refusal) + (anonymous ? AnonymousUserReason : NotLoggedInReason));
        return false;
    }
    path = FormatUserDataPath(login->LoggedUser().Id(), fileName);
    return true;
}

engine::Task<std::optional<bool>> StorageService::LocalUserFileExists(std::string fileName) {
    std::string path;
    if (!CanRun("Cannot check file: ", fileName, path)) co_return std::optional<bool>(false);
    std::exception_ptr error;
    try {
        auto check = Library::StorageDownloader::FileExistInRemoteServer(
            path, Library::ProviderType::Firebase, LibraryLogger());
        // Three answers become an optional: Exists gives true, NotExists gives false and Unknown
        // gives none, so callers must test for a value before reading the bool.
        const auto result = co_await check;
        // A check that could not tell is not a missing file.
        if (result == Library::FileExistsResult::Unknown) co_return std::nullopt;
        co_return std::optional<bool>(result == Library::FileExistsResult::Exists);
    } catch (...) {
        error = std::current_exception();
    }
    engine::Log::Error("Failed to check file. Error:\n\n" + Describe(error));
    co_return std::nullopt;
}

engine::Task<std::vector<uint8_t>> StorageService::DownloadLocalUserDataAsync(std::string fileName) {
    std::string path;
    if (!CanRun("Cannot download remote save. ", fileName, path)) co_return std::vector<uint8_t>{};
    std::exception_ptr error;
    try {
        auto download = Library::StorageDownloader::Download(path, Library::ProviderType::Firebase,
                                                             DownloadProperties(), LibraryLogger());
        auto bytes = co_await download;
        // The library gives no bytes for a missing file or when its tries run out. That becomes an
        // empty vector here, and the line below then reports 0 bytes.
        std::vector<uint8_t> data = bytes ? std::move(*bytes) : std::vector<uint8_t>{};
        engine::Log::Info("[StorageService] Finished downloading " + std::to_string(data.size()) + " bytes");
        co_return data;
    } catch (...) {
        error = std::current_exception();
    }
    engine::Log::Error("Failed to download file. Error:\n\n" + Describe(error));
    co_return std::vector<uint8_t>{};
}

engine::Task<std::shared_ptr<IStorageFileMetadata>> StorageService::DownloadLocalUserFileMetadataAsync(
    std::string fileName) {
    std::string path;
    if (!CanRun("Cannot download file metadata. ", fileName, path)) co_return nullptr;
    std::exception_ptr error;
    try {
        auto fetch = Library::StorageDownloader::GetFileMetadata(path, Library::ProviderType::Firebase,
                                                                 DownloadProperties(), LibraryLogger());
        auto metadata = co_await fetch;
        // Null means the library got no metadata; it has already logged each failed try, so
        // nothing is added here.
        if (!metadata) co_return nullptr;
        co_return std::make_shared<LibraryMetadata>(std::move(metadata));
    } catch (...) {
        error = std::current_exception();
    }
    engine::Log::Error("Failed to download file metadata. Error:\n\n" + Describe(error));
    co_return nullptr;
}

engine::Task<bool> StorageService::StoreLocalUserDataAsync(
    std::string fileName, std::vector<uint8_t> data, std::map<std::string, std::string> customMetadata) {
    std::string path;
    const std::string failure = "Failed to upload file '" + fileName + "'. Exception:\n\n";
    if (!CanRun("Cannot upload remote save: ", fileName, path)) co_return false;
    std::exception_ptr error;
    try {
        // The upload agent accepts only this metadata class and takes what it sends from
        // GetChanges, so the game's plain map is copied into one, starting from an empty record.
        auto metadata = std::make_shared<Library::FirebaseFileMetadata>(engine::sdk::StorageFileRecord{});
        for (const auto& [key, value] : customMetadata) metadata->SetCustomMetadata(key, value);
        // Taken before the bytes are moved into the upload, after which data no longer tells its
        // size.
        const auto size = data.size();
        auto upload =
            Library::StorageUploader::UploadData(path, std::move(data), Library::ProviderType::Firebase,
                                                 UploadProperties(), LibraryLogger(), metadata);
        co_await upload;
        engine::Log::Info("[StorageService] Finished uploading " + std::to_string(size) + " bytes");
        co_return true;
    } catch (...) {
        // A cancellation lands here too and is answered like other errors, with a log line and
        // false.
        error = std::current_exception();
    }
    engine::Log::Error(failure + Describe(error));
    co_return false;
}

}  // namespace Voredude::Storage
