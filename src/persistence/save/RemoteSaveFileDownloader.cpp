/*
 * Asks the storage service about the cloud copy of the save, compares its metadata with the local
 * save, and downloads it into a temporary database file. Downloaded bytes pass through
 * RefusalReason before they reach the disk or the database provider. The three tasks share
 * isUpToDate_, which they only ever set to true; clearing it is left to the caller through
 * SetUpToDate. The provider of the last download is a member because the database pointer handed
 * out depends on it.
 */
#include "persistence/save/RemoteSaveFileDownloader.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/Folders.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/db/Sqlite.h"
#include "persistence/ObjectTableConnection.h"
#include "persistence/save/SaveFiles.h"

namespace Voredude::SaveService {

using ZizivodiVuruv::Database::DatabaseProvider;
using ZizivodiVuruv::Database::DataMigrationOptions;
using ZizivodiVuruv::Database::IDatabase;

RemoteSaveFileDownloader::RemoteSaveFileDownloader(Storage::IStorageService& storageService,
                                                   std::string saveFileName, std::string remoteFileName,
                                                   std::string guidKey, std::string saveTimeKey)
    : saveFileName_(std::move(saveFileName)),
      remoteFileName_(std::move(remoteFileName)),
      guidKey_(std::move(guidKey)),
      saveTimeKey_(std::move(saveTimeKey)),
      storageService_(storageService) {}

RemoteSaveFileDownloader::~RemoteSaveFileDownloader() = default;

// The name must join to a path under the cache folder; when SafeJoin gives none, this throws.
// Inside DownloadRemoteSave that exception ends as a logged failure and a null result.
std::filesystem::path RemoteSaveFileDownloader::RemoteFileTempLocation() const {
    auto path = engine::SafeJoin(engine::Folders::TemporaryCachePath(), remoteFileName_);
    if (!path) throw std::invalid_argument("not a plain file name: " + remoteFileName_);
    return *path;
}

// The checks run from cheap to costly: size, header, then opening the database for its integrity
// and its schema. The first one that fails supplies the reason.
std::optional<std::string> RemoteSaveFileDownloader::RefusalReason(const std::vector<uint8_t>& bytes) {
    if (bytes.size() > MaxRemoteSaveBytes) {
        return "it holds " + std::to_string(bytes.size()) + " bytes, more than the limit of " +
               std::to_string(MaxRemoteSaveBytes);
    }
    static constexpr char SqliteHeader[] = "SQLite format 3";
    // sizeof counts the closing zero byte, so 15 characters plus that byte make the 16 bytes
    // compared, which is the full SQLite file header string. The length test comes first so that
    // std::equal never reads past the end of a short download.
    if (bytes.size() < sizeof SqliteHeader ||
        !std::equal(SqliteHeader, SqliteHeader + sizeof SqliteHeader, bytes.begin())) {
        return std::string("the downloaded file is not a save database");
    }
    try {
        auto image = engine::SqliteConnection::OpenImage(bytes);
        const std::string integrity = image->IntegrityCheck();
        if (integrity != "ok") return "it fails the integrity check: " + integrity;
        // The schema table lists each table, index, view and trigger of the file, so one pass over
        // it sees everything the copy defines.
        auto schema = image->Prepare("SELECT type, name, sql FROM sqlite_schema");
        while (schema.Step()) {
            const std::string type = schema.ColumnText(0);
            const std::string name = schema.ColumnText(1);
            const std::string sql = schema.ColumnText(2);
            if (type == "table") {
                // SQLite makes these tables itself, for AUTOINCREMENT and ANALYZE, so they are
                // accepted without the name and SQL checks below.
                if (name == "sqlite_sequence" || name.rfind("sqlite_stat", 0) == 0) continue;
                if (!ZizivodiVuruv::Database::detail::IsPlainIdentifier(name))
                    return "it holds a table with the name '" + name + "'";
                // A virtual table runs a module's code when it is read.
                std::string head = sql.substr(0, 32);
                // The lambda takes unsigned char because std::toupper is undefined for negative
                // char values, which bytes above 127 can be. Upper case makes the prefix test
                // below ignore how the keywords were written; a statement starting "CREATE VIRTUAL
                // TABLE" does not match "CREATE TABLE" and is refused.
                std::transform(head.begin(), head.end(), head.begin(),
                               [](unsigned char c) { return std::toupper(c); });
                if (head.rfind("CREATE TABLE", 0) != 0) return "it holds the virtual table '" + name + "'";
                continue;
            }
            // SQLite's own index of a primary key has no SQL; every other entry is the copy's own.
            if (type == "index" && schema.IsNull(2)) continue;
            // Views, triggers and indexes with SQL of their own end up here.
            return "it holds the " + type + " '" + name + "', which a save never has";
        }
    } catch (const std::exception& e) {
        // A file that SQLite cannot open or read raises an exception; it becomes a refusal like
        // the others, so callers have one result to test.
        return "it cannot be read: " + std::string(e.what());
    }
    return std::nullopt;
}

engine::Task<std::optional<bool>> RemoteSaveFileDownloader::HasRemoteSave() {
    auto check = storageService_.LocalUserFileExists(saveFileName_);
    std::optional<bool> exists = co_await check;
    // Only a definite "missing" counts as up to date. An empty result means the check itself
    // failed, and the flag keeps its value.
    if (exists && !*exists) isUpToDate_ = true;
    co_return exists;
}

engine::Task<bool> RemoteSaveFileDownloader::HasMatchingMetadataAsync(std::string id,
                                                                      engine::DateTime saveTime) {
    auto download = storageService_.DownloadLocalUserFileMetadataAsync(saveFileName_);
    std::shared_ptr<Storage::IStorageFileMetadata> metadata = co_await download;
    if (!metadata) co_return false;
    std::string guid, date;
    if (!metadata->TryGetCustomMetadata(guidKey_, guid)) {
        engine::Log::Info("[RemoteSaveFileDownloader] No custom metadata found with key '" + guidKey_ + "'");
        co_return false;
    }
    if (!metadata->TryGetCustomMetadata(saveTimeKey_, date)) {
        engine::Log::Info("[RemoteSaveFileDownloader] No custom metadata found with key '" + saveTimeKey_ +
                          "'");
        co_return false;
    }
    // The time is compared as text, so the stored metadata must have been written in the same
    // format that ToString gives here.
    const bool matches = guid == id && date == saveTime.ToString();
    if (matches) isUpToDate_ = true;
    co_return matches;
}

engine::Task<IDatabase*> RemoteSaveFileDownloader::DownloadRemoteSave() {
    try {
        auto check = storageService_.LocalUserFileExists(saveFileName_);
        std::optional<bool> exists = co_await check;
        // Both this case and a missing file return nullptr; a caller tells them apart through
        // IsUpToDate, which only the missing file sets.
        if (!exists) co_return nullptr;  // the check failed and was logged
        if (!*exists) {
            isUpToDate_ = true;
            engine::Log::Info("[RemoteSaveFileDownloader]Remote save doesn't exist");
            co_return nullptr;
        }
        auto download = storageService_.DownloadLocalUserDataAsync(saveFileName_);
        std::vector<uint8_t> bytes = co_await download;
        if (bytes.empty()) {
            engine::Log::Info("[RemoteSaveFileDownloader] Downloaded empty data");
            co_return nullptr;
        }
        // The cloud file is the player's, but anything can have written it: it is opened as a
        // save only once it passed the checks.
        if (auto refused = RefusalReason(bytes)) {
            // Thrown rather than returned, so a refusal is logged by the same handler below as any
            // other failed download.
            throw std::runtime_error("[RemoteSaveFileDownloader] The remote save was refused: " + *refused);
        }
        // The earlier copy's connection must be closed before its file is replaced, and journal
        // files left by it must not be applied to the new content.
        remoteProvider_.reset();
        const auto path = RemoteFileTempLocation();
        SaveFiles::RemoveJournalFiles(path);
        SaveFiles::WriteAtomically(path, bytes);
        // Moved only after the file is written, since the write still needs the bytes. A download
        // that fails earlier leaves the previous bytes in place.
        lastDownloadedBytes_ = std::move(bytes);
        remoteProvider_ = std::make_unique<DatabaseProvider>(
            remoteFileName_, path.string(), DataMigrationOptions::OnlyRegisterVersion, false);
        // The pointer is not owned by the caller: the next download that gets as far as resetting
        // remoteProvider_ ends its life, as does destroying this object.
        co_return &remoteProvider_->GetDatabase(false);
    } catch (const engine::OperationCanceledException&) {
        // Cancellation must reach the awaiting caller; the handler below would otherwise log it as
        // an error and turn it into nullptr.
        throw;
    } catch (const std::exception& e) {
        engine::Log::Error(engine::Format("Failed to download remote save. Exception: \n\n{0}",
                                          engine::DescribeException(e)));
    }
    co_return nullptr;
}

}  // namespace Voredude::SaveService
