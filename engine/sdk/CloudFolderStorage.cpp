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
#include "engine/core/Folders.h"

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
    if (!folder.is_absolute()) return std::nullopt;
    return folder.lexically_normal();
}

bool CloudFolderStorage::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
        if (!plain) return false;
    }
    // The stand-in's own side files are never user files.
    for (std::string_view suffix : {std::string_view(".metadata.json"), std::string_view(".upload")}) {
        if (name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix) return false;
    }
    return true;
}

std::filesystem::path CloudFolderStorage::UserFile(const std::string& userId,
                                                   const std::string& fileName) const {
    if (!IsValidName(userId)) throw std::runtime_error("invalid user id for the cloud folder");
    if (!IsValidName(fileName))
        throw std::runtime_error("invalid file name for the cloud folder: " + fileName);
    auto path = SafeJoin(root_, "user/" + userId + "/" + fileName);
    if (!path) throw std::runtime_error("invalid cloud path for " + fileName);
    return *path;
}

void CloudFolderStorage::ThrowIfFailing(Operation operation) const {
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
    if (!Exists(userId, fileName)) return std::nullopt;
    std::map<std::string, std::string> custom;
    const auto metadataPath = MetadataFile(path);
    std::error_code ec;
    if (!std::filesystem::exists(metadataPath, ec)) return custom;
    const auto text = ReadFileLimited(metadataPath, MaxMetadataBytes);
    const auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        throw std::runtime_error("the metadata file is not a JSON object: " + metadataPath.string());
    }
    auto entries = json.find("customMetadata");
    if (entries == json.end()) return custom;
    if (!entries->is_object())
        throw std::runtime_error("customMetadata is not an object: " + metadataPath.string());
    for (const auto& [key, value] : entries->items()) {
        if (!value.is_string()) throw std::runtime_error("metadata value of " + key + " is not text");
        custom[key] = value.get<std::string>();
    }
    return custom;
}

Task<> CloudFolderStorage::UploadAsync(std::string userId, std::string fileName, std::vector<uint8_t> bytes,
                                       std::map<std::string, std::string> customMetadata) {
    if (uploadDelayMilliseconds_ > 0) co_await Delay(uploadDelayMilliseconds_);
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
    metadata["customMetadata"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : customMetadata) metadata["customMetadata"][key] = value;
    const std::string text = metadata.dump(2);
    WriteAtomically(MetadataFile(path), text.data(), text.size());
    uploadHistory_.push_back(customMetadata);
}

}  // namespace engine::sdk
