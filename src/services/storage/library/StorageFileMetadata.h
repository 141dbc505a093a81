#pragma once
// A stored file's metadata as the library hands it out, and its one implementation over the
// backend's record. Custom entries set here travel with the next upload, all of them.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/sdk/CloudFolderStorage.h"

namespace ZizivodiVuruv::StorageService {

class IStorageFileMetadata {
public:
    virtual ~IStorageFileMetadata() = default;
    virtual std::string Name() const = 0;
    virtual int64_t FileSizeInBytes() const = 0;
    virtual std::string ContentType() const = 0;
    virtual std::string HashCode() const = 0;
    virtual bool TryGetCustomMetadata(const std::string& key, std::string& value) const = 0;
    virtual void SetCustomMetadata(const std::string& key, const std::string& value) = 0;
};

class FirebaseFileMetadata final : public IStorageFileMetadata {
public:
    explicit FirebaseFileMetadata(engine::sdk::StorageFileRecord record);

    std::string Name() const override { return originalMetadata.name; }
    int64_t FileSizeInBytes() const override { return originalMetadata.sizeBytes; }
    std::string ContentType() const override { return originalMetadata.contentType; }
    std::string HashCode() const override { return originalMetadata.md5Hash; }
    bool TryGetCustomMetadata(const std::string& key, std::string& value) const override;
    void SetCustomMetadata(const std::string& key, const std::string& value) override;
    // The pending change; none until the first SetCustomMetadata.
    const std::optional<engine::sdk::StorageMetadataChange>& GetChanges() const { return changes; }

private:
    engine::sdk::StorageFileRecord originalMetadata;
    std::optional<engine::sdk::StorageMetadataChange> changes;
    std::map<std::string, std::string> customMetadata;
};

}  // namespace ZizivodiVuruv::StorageService
