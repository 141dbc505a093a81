/*
 * Keeps a cache of bundle metadata in front of the JSON files on disk, keyed by normalized full
 * path. A lookup fills the cache, while saving and deleting touch the disk first and the cache
 * after, so a failure that throws leaves the cached entry as it was. The three operations must
 * arrive at the same key for one file.
 */
#include "services/dlc/DLCMetadataPersistence.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Folders.h"

namespace ZizivodiVuruv::DownloadableContent {

namespace fs = std::filesystem;
using Logging::PackageLogTags;

DLCMetadataPersistence::DLCMetadataPersistence(Logging::ILogger& l, std::shared_ptr<DLCConfig> config)
    : logger(l), dlcConfig(std::move(config)) {}

std::string DLCMetadataPersistence::MetadataFile(const DLCMetadata& metadata) const {
    return (fs::path(LocalBundleFolder()) /
            (metadata.ProcessedDLCName() + dlcConfig->DLCInfo().MetadataExtension()))
        .string();
}

DLCMetadataPtr DLCMetadataPersistence::GetMetadata(const std::string& metadataPath) {
    const std::string full =
        (engine::Folders::PersistentDataPath() / metadataPath).lexically_normal().string();
    // A stored null counts as a hit, so a file that was absent at the first lookup is not seen
    // until SaveMetadata replaces the entry or DeleteMetadata drops it.
    if (auto it = persistedMetadataCache.find(full); it != persistedMetadataCache.end()) return it->second;
    DLCMetadataPtr result;
    std::error_code ec;
    if (fs::is_regular_file(full, ec)) {
        try {
            const auto bytes = engine::ReadFileLimited(full, 1u << 20);
            result = DLCMetadata::FromJson(nlohmann::json::parse(bytes.begin(), bytes.end()));
        } catch (const std::exception&) {
            // FromJson also answers null for a JSON null, so that case and a parse failure both
            // end in the error log below.
            result = nullptr;
        }
        if (result) {
            logger.Log(PackageLogTags::DLC,
                       "fetched metadata (" + result->DLCName() + ") from (Persistent Data)");
        } else {
            logger.LogError(PackageLogTags::DLC, "no valid metadata () found in (" + full + ").");
        }
    }
    persistedMetadataCache[full] = result;
    return result;
}

void DLCMetadataPersistence::SaveMetadata(const DLCMetadataPtr& metadata) {
    const std::string folder = LocalBundleFolder();
    metadata->Save(folder, dlcConfig->DLCInfo().MetadataExtension());
    persistedMetadataCache[fs::path(MetadataFile(*metadata)).lexically_normal().string()] = metadata;
}

void DLCMetadataPersistence::DeleteMetadata(const std::string& metadataPath) {
    const std::string full = fs::path(metadataPath).lexically_normal().string();
    std::error_code ec;
    // This overload of remove throws on failure, which skips the erase below.
    if (fs::exists(full, ec)) fs::remove(full);
    persistedMetadataCache.erase(full);
}

}  // namespace ZizivodiVuruv::DownloadableContent
