/*
 * Custom entries are read and written in a working copy of the record's map, while the record
 * itself stays as it came.
 */
#include "services/storage/library/StorageFileMetadata.h"

namespace ZizivodiVuruv::StorageService {

// customMetadata copies from originalMetadata, so it must stay declared after it.
FirebaseFileMetadata::FirebaseFileMetadata(engine::sdk::StorageFileRecord record)
    : originalMetadata(std::move(record)), customMetadata(originalMetadata.customMetadata) {}

bool FirebaseFileMetadata::TryGetCustomMetadata(const std::string& key, std::string& value) const {
    auto it = customMetadata.find(key);
    if (it == customMetadata.end()) return false;
    value = it->second;
    return true;
}

void FirebaseFileMetadata::SetCustomMetadata(const std::string& key, const std::string& value) {
    if (!changes) changes.emplace();
    customMetadata[key] = value;
    // The whole map is copied, so entries already in the record go along with the new one.
    changes->customMetadata = customMetadata;
}

}  // namespace ZizivodiVuruv::StorageService
