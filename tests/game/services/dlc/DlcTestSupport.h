/*
 * The pieces are meant to be chained: PackedBundle makes the bytes, Entry derives size and hash
 * from them, Sheet groups the entries, Config takes a sheet as the built-in one, and Cloud writes
 * sheets and bytes to the paths the downloader itself computes. For a download to succeed, the
 * published bytes must be the ones the entry was made from. Constructing a Cloud also sets the
 * process-wide default storage, and destroying one clears it, so it has to live as long as the
 * code that uses that default.
 */
#pragma once
// A device folder, a storage folder standing in for the cloud, and a publisher that puts bundles
// and datasheets into it, for the downloadable-content tests.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundles/BundlePack.h"
#include "engine/core/Digest.h"
#include "engine/sdk/CloudFolderStorage.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "game/services/ServicesTestSupport.h"
#include "services/analytics/IAnalytics.h"
#include "services/dlc/DLCDownloader.h"
#include "services/dlc/DLCRecords.h"

namespace dlc_test {

namespace fs = std::filesystem;
using namespace ZizivodiVuruv::DownloadableContent;

struct SentEvent {
    std::string name;
    std::vector<ZizivodiVuruv::AnalyticsParameter> parameters;
};

class RecordingAnalytics final : public ZizivodiVuruv::IAnalytics {
public:
    void SetScreen(const std::string&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void IncrementUserProperty(const std::string&, int) override {}
    void SendEvent(const std::string& name,
                   const std::vector<ZizivodiVuruv::AnalyticsParameter>& p) override {
        events.push_back({name, p});
    }
    void LogAdImpression(double, const std::string&, const std::string&, const std::string&,
                         const std::string&) override {}
    std::string GenerateUniqueString() override { return "id"; }
    // Leaves out the parameters, for tests that care only about which events came and in what
    // order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.name);
        return names;
    }
    std::vector<SentEvent> events;
};

// Creates missing parent folders first, since a file stream does not. Binary mode keeps line ends
// unchanged, and the temporary stream closes at the end of the statement, so the file is complete
// when the call returns.
inline void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A bundle folder with a manifest and one JSON asset holding `payload`.
inline std::vector<uint8_t> PackedBundle(const fs::path& scratch, const std::string& name,
                                         const std::string& payload) {
    const fs::path folder = scratch / ("src-" + name);
    // Removes what an earlier call with the same name left, so that no old file gets into the
    // bundle.
    fs::remove_all(folder);
    WriteText(
        folder / "manifest.json",
        R"({"name": ")" + name + R"(", "assets": [{"name": "Data", "type": "json", "file": "Data.json"}]})");
    // The payload, like the name above, goes into the JSON without escaping, so it must hold no
    // quotes, backslashes or line breaks.
    WriteText(folder / "Data.json", R"({"payload": ")" + payload + R"("})");
    return engine::BundlePack::Pack(folder);
}

// Size and hash come from the same bytes, so the entry describes exactly this bundle; publishing
// other bytes under it makes a mismatch.
inline std::shared_ptr<DLCMetadata> Entry(const std::string& name, const std::vector<uint8_t>& bytes,
                                          int version) {
    return std::make_shared<DLCMetadata>(name, static_cast<int64_t>(bytes.size()), version,
                                         engine::Sha256Hex(bytes));
}

// Each pair is a group id with its bundles, kept in the given order. Sheet("1", {}) is a valid
// release without any groups.
inline std::shared_ptr<DLCVersionDatasheet> Sheet(
    const std::string& version, std::vector<std::pair<std::string, std::vector<DLCMetadataPtr>>> groups) {
    auto sheet = std::make_shared<DLCVersionDatasheet>();
    sheet->version = version;
    for (auto& [id, bundles] : groups) sheet->groupDatas.push_back({id, bundles});
    return sheet;
}

// The configuration of the tests: application "petshop", folder "bundles", release "1".
inline std::shared_ptr<DLCConfig> Config(std::shared_ptr<DLCVersionDatasheet> builtIn, float timeOut = 2,
                                         int retries = 2) {
    auto config = std::make_shared<DLCConfig>();
    config->storageConfig.timeOut = timeOut;
    config->storageConfig.retryCount = retries;
    config->dlcInfo.applicationName = "petshop";
    config->dlcInfo.bundleDirectoryPath = "bundles";
    config->dlcInfo.currentRemoteVersion = "1";
    // The given sheet becomes the Android one and iOS gets an empty one, so the tests work with
    // Android paths.
    config->androidDlcVersionDatasheet = std::move(builtIn);
    config->iosDlcVersionDatasheet = Sheet("1", {});
    return config;
}

// The storage folder: what the publisher uploads.
class Cloud {
public:
    // Uses folder_ during construction, so folder_ has to stay declared before storage_.
    Cloud() : storage_(std::make_shared<engine::sdk::CloudFolderStorage>(folder_.Path())) {
        engine::sdk::CloudFolderStorage::SetDefault(storage_);
    }
    ~Cloud() { engine::sdk::CloudFolderStorage::SetDefault(nullptr); }
    engine::sdk::CloudFolderStorage& Storage() { return *storage_; }
    const fs::path& Root() const { return folder_.Path(); }

    void PublishSheet(const DLCConfig& config, const DLCVersionDatasheet& sheet) {
        // The path begins with a slash, which substr(1) drops; joined as it is, it would count as
        // absolute and replace the root. The file is placed by the config's release and not by the
        // version inside the sheet.
        WriteText(Root() / DLCFirebaseAsyncDownloader::DatasheetPath(config,
                                                                     config.DLCInfo().CurrentRemoteVersion())
                               .substr(1),
                  sheet.ToJson());
    }
    // The bytes are written as given and compared with no entry. For "shop-b" in version 1 the
    // file is petshop/bundles/Android/shop-b/1/shop-b below the root.
    void PublishBundle(const DLCConfig& config, const std::string& processedName, int version,
                       const std::vector<uint8_t>& bytes) {
        const fs::path file =
            Root() / DLCFirebaseAsyncDownloader::BundlePath(config, processedName, version).substr(1);
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    persistence_test::TempFolder folder_{"petshop-dlc-cloud"};
    std::shared_ptr<engine::sdk::CloudFolderStorage> storage_;
};

// Every file below a folder, relative, for "nothing was written" checks.
inline std::vector<std::string> FilesBelow(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // A folder that was never created counts as empty and does not throw.
    if (!fs::exists(folder, ec)) return files;
    for (auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), folder).generic_string());
    // Directory iteration has no fixed order, so sorting makes the list comparable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace dlc_test
