#pragma once
// The metadata of the bundles on the device, one JSON file per bundle beside it, read once per
// path (a missing or unreadable file is remembered as nothing).
#include <map>
#include <memory>
#include <string>

#include "core/ILogger.h"
#include "services/dlc/DLCRecords.h"

namespace ZizivodiVuruv::DownloadableContent {

class DLCMetadataPersistence {
public:
    DLCMetadataPersistence(Logging::ILogger& logger, std::shared_ptr<DLCConfig> config);

    // `metadataPath` is relative to the persistent data folder.
    DLCMetadataPtr GetMetadata(const std::string& metadataPath);
    void SaveMetadata(const DLCMetadataPtr& metadata);
    // `metadataPath` is the file's full path.
    void DeleteMetadata(const std::string& metadataPath);

    // The full path of a bundle's metadata file.
    std::string MetadataFile(const DLCMetadata& metadata) const;

private:
    Logging::ILogger& logger;
    std::shared_ptr<DLCConfig> dlcConfig;
    std::map<std::string, DLCMetadataPtr> persistedMetadataCache;
};

}  // namespace ZizivodiVuruv::DownloadableContent
