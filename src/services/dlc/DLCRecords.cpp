/*
 * Converts the content configuration, its datasheets and the bundle metadata between JSON and
 * objects, and finds bundles and groups by name. Loading runs from the configuration file down
 * through the datasheets and groups to each bundle, and a malformed part throws on the way, so no
 * half-filled object is returned. Datasheet lookups remember hits and misses alike, so the group
 * list must not change once lookups have begun. Metadata can also write and remove its own file,
 * under a name that is checked first.
 */
#include "services/dlc/DLCRecords.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/bundles/BundlePaths.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Digest.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"

namespace ZizivodiVuruv::DownloadableContent {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Only an absent key throws; a key that holds null is returned, and the caller decides what null
// means. The reference points into `j` and lives no longer than it.
const json& Field(const json& j, const char* key, const char* record) {
    auto it = j.find(key);
    if (it == j.end()) throw std::invalid_argument(std::string(record) + " has no \"" + key + "\"");
    return *it;
}

std::string Text(const json& j, const char* key, const char* record) {
    const auto& v = Field(j, key, record);
    if (!v.is_string()) throw std::invalid_argument(std::string(record) + "." + key + " is not text");
    return v.get<std::string>();
}

// Both bounds are inclusive: with 0 and 1, as for the platform, 1 passes and 2 throws. A number
// written as 3.0 is refused too, since the parser holds it as floating point.
int64_t Integer(const json& j, const char* key, const char* record, int64_t min, int64_t max) {
    const auto& v = Field(j, key, record);
    if (!v.is_number_integer())
        throw std::invalid_argument(std::string(record) + "." + key + " is not a whole number");
    const int64_t value = v.get<int64_t>();
    if (value < min || value > max)
        throw std::invalid_argument(std::string(record) + "." + key + " is out of range");
    return value;
}

// The ordered type writes keys in the order they are set here, where plain `json` would sort them.
nlohmann::ordered_json MetadataJson(const DLCMetadata& m) {
    nlohmann::ordered_json j;
    j["dlcName"] = m.DLCName();
    j["dlcSize"] = m.DLCSize();
    j["version"] = m.Version();
    j["integrityValue"] = m.IntegrityValue();
    return j;
}

}  // namespace

DLCMetadata::DLCMetadata(std::string dlcName, int64_t dlcSize, int32_t version, std::string integrityValue)
    : dlcName(std::move(dlcName)),
      dlcSize(dlcSize),
      version(version),
      integrityValue(std::move(integrityValue)) {}

// Replaces one character by one, so the length stays the same, and names that differ only in which
// separator they use end up with the same result.
std::string DLCMetadata::ProcessedName(const std::string& name) {
    std::string processed = name;
    for (char& c : processed)
        if (c == Separators[0] || c == Separators[1]) c = ReplaceCharacter;
    return processed;
}

// The folder is made before the extension is looked at, so an extension other than ".json" leaves
// a folder and writes no file.
void DLCMetadata::Save(const std::string& folder, const std::string& metadataExtension) const {
    fs::create_directories(folder);
    if (metadataExtension != ".json") return;
    const std::string name = ProcessedDLCName();
    // The check runs on the processed name, after separators are replaced, while the message shows
    // the name as it was given.
    if (!IsSafeDLCName(name)) throw std::runtime_error("refused bundle name '" + dlcName + "'");
    const std::string text = ToJson();
    engine::WriteFileAtomically(fs::path(folder) / (name + metadataExtension), text.data(), text.size());
}

// Unlike Save, a refused name returns quietly, and the error code keeps a failed removal from
// throwing. A file that is already gone is no error.
void DLCMetadata::Delete(const std::string& folder, const std::string& metadataExtension) const {
    const std::string name = ProcessedDLCName();
    if (!IsSafeDLCName(name)) return;
    std::error_code ec;
    fs::remove(fs::path(folder) / (name + metadataExtension), ec);
}

std::string DLCMetadata::ToJson() const {
    return MetadataJson(*this).dump();
}

// JSON null gives a null pointer rather than an exception, so callers must test the result.
// Anything else that is not an object, or lacks a field, throws.
std::shared_ptr<DLCMetadata> DLCMetadata::FromJson(const json& j) {
    if (j.is_null()) return nullptr;
    if (!j.is_object()) throw std::invalid_argument("a DLCMetadata is not an object");
    // The version is held to the 32-bit range before the cast, so the cast cannot change its
    // value.
    return std::make_shared<DLCMetadata>(
        Text(j, "dlcName", "DLCMetadata"), Integer(j, "dlcSize", "DLCMetadata", 0, INT64_MAX),
        static_cast<int32_t>(Integer(j, "version", "DLCMetadata", INT32_MIN, INT32_MAX)),
        Text(j, "integrityValue", "DLCMetadata"));
}

// Accepts a name usable as a single path part. Slashes, backslashes, colons and non-ASCII bytes
// fail the character test, and the ban on a leading dot rules out "." and "..". So "a..b" passes,
// while "..", "a/b" and a name of 129 characters do not.
bool IsSafeDLCName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

std::string IntegrityOf(const std::vector<uint8_t>& bytes) {
    return engine::Sha256Hex(bytes);
}

// Compares the unprocessed name exactly, and the first match wins. Entries are dereferenced
// untested, which relies on the datasheet's FromJson refusing null bundles.
DLCMetadataPtr DLCGroupData::FindMetada(const std::string& name) const {
    for (const auto& m : remoteBundlesMetada)
        if (m->DLCName() == name) return m;
    return nullptr;
}

// Fills both caches in one pass, so asking for a bundle's metadata also settles its group. Groups
// are tried in list order: if groups A and B both list a bundle, it belongs to A.
void DLCVersionDatasheet::Scan(const std::string& name) {
    for (const auto& group : groupDatas) {
        if (auto found = group.FindMetada(name)) {
            metadataCache[name] = found;
            groupCache[name] = group.groupID;
            return;
        }
    }
    // Storing the miss in both caches means the next lookup of this name neither scans nor warns
    // again.
    metadataCache[name] = nullptr;
    groupCache[name] = std::nullopt;
    engine::Log::Warning("Remote bundle " + name + " do not exist in DLCVersionDatasheet " + version);
}

DLCMetadataPtr DLCVersionDatasheet::FindMetadata(const std::string& remoteBundleName) {
    // Tests for the key and not the pointer, because a cached null is a valid answer.
    if (!metadataCache.count(remoteBundleName)) Scan(remoteBundleName);
    return metadataCache[remoteBundleName];
}

std::optional<std::string> DLCVersionDatasheet::FindRemoteBundlesGroupId(
    const std::string& remoteBundleName) {
    if (!groupCache.count(remoteBundleName)) Scan(remoteBundleName);
    return groupCache[remoteBundleName];
}

// The result points into `groupDatas` and is cached, so adding or removing groups could leave it
// dangling. Null means no group has this id.
const DLCGroupData* DLCVersionDatasheet::FindGroup(const std::string& groupID) {
    if (auto it = groupDataCache.find(groupID); it != groupDataCache.end()) return it->second;
    const DLCGroupData* found = nullptr;
    for (const auto& group : groupDatas) {
        if (group.groupID == groupID) {
            found = &group;
            break;
        }
    }
    groupDataCache[groupID] = found;
    return found;
}

// Writes the shape that FromJson reads, with the platform as its number; the lookup caches are
// left out.
std::string DLCVersionDatasheet::ToJson() const {
    nlohmann::ordered_json j;
    j["version"] = version;
    j["platform"] = static_cast<int>(platform);
    j["groupDatas"] = nlohmann::ordered_json::array();
    for (const auto& group : groupDatas) {
        nlohmann::ordered_json g;
        g["groupID"] = group.groupID;
        g["remoteBundlesMetada"] = nlohmann::ordered_json::array();
        for (const auto& m : group.remoteBundlesMetada) g["remoteBundlesMetada"].push_back(MetadataJson(*m));
        j["groupDatas"].push_back(std::move(g));
    }
    return j.dump();
}

std::shared_ptr<DLCVersionDatasheet> DLCVersionDatasheet::FromJson(const json& j) {
    if (j.is_null()) return nullptr;
    if (!j.is_object()) throw std::invalid_argument("a DLCVersionDatasheet is not an object");
    auto sheet = std::make_shared<DLCVersionDatasheet>();
    sheet->version = Text(j, "version", "DLCVersionDatasheet");
    sheet->platform = static_cast<BundleTargetPlatforms>(Integer(j, "platform", "DLCVersionDatasheet", 0, 1));
    const auto& groups = Field(j, "groupDatas", "DLCVersionDatasheet");
    if (!groups.is_array()) throw std::invalid_argument("DLCVersionDatasheet.groupDatas is not a list");
    for (const auto& g : groups) {
        if (!g.is_object()) throw std::invalid_argument("a DLCGroupData is not an object");
        DLCGroupData group;
        group.groupID = Text(g, "groupID", "DLCGroupData");
        const auto& bundles = Field(g, "remoteBundlesMetada", "DLCGroupData");
        if (!bundles.is_array())
            throw std::invalid_argument("DLCGroupData.remoteBundlesMetada is not a list");
        for (const auto& b : bundles) {
            auto m = DLCMetadata::FromJson(b);
            // Null entries are refused here because FindMetada and ToJson dereference each bundle
            // without a test.
            if (!m) throw std::invalid_argument("a bundle of group " + group.groupID + " is null");
            group.remoteBundlesMetada.push_back(std::move(m));
        }
        sheet->groupDatas.push_back(std::move(group));
    }
    return sheet;
}

// Dereferences without a test; FromJson guarantees that both sheets are present.
DLCVersionDatasheet& DLCConfig::SelectedPlatformDatasheet() const {
    return dlcInfo.bundlesTargetPlatform == BundleTargetPlatforms::Android ? *androidDlcVersionDatasheet
                                                                           : *iosDlcVersionDatasheet;
}

DLCVersionDatasheet& DLCConfig::CurrentPlatformDatasheet() const {
    return *androidDlcVersionDatasheet;
}

std::string DLCConfig::CurrentPathInStreamingAssets() const {
    return dlcInfo.bundlesTargetPlatform == BundleTargetPlatforms::Android ? "Bundles/Android"
                                                                           : "Bundles/iOS";
}

std::shared_ptr<DLCConfig> DLCConfig::FromJson(const json& j) {
    if (!j.is_object()) throw std::invalid_argument("the DLCConfig is not an object");
    auto config = std::make_shared<DLCConfig>();
    config->storageConfig = StorageService::StorageConfig::FromJson(Field(j, "storageConfig", "DLCConfig"));
    const auto& info = Field(j, "dlcInfo", "DLCConfig");
    if (!info.is_object()) throw std::invalid_argument("DLCConfig.dlcInfo is not an object");
    auto& d = config->dlcInfo;
    d.applicationName = Text(info, "applicationName", "dlcInfo");
    // An absent key takes the default, but a value of the wrong type throws from the JSON library,
    // which LoadFromResources reports like the other errors.
    d.metadataExtension = info.value("metadataExtension", std::string(".json"));
    d.bundleExtension = info.value("bundleExtension", std::string(".bundle"));
    d.bundleDirectoryPath = Text(info, "bundleDirectoryPath", "dlcInfo");
    d.previousRemoteVersion = info.value("previousRemoteVersion", std::string());
    d.currentRemoteVersion = Text(info, "currentRemoteVersion", "dlcInfo");
    // Only 1 selects the second platform; an absent key, 0 or 7 all give 0. The platform inside a
    // datasheet is stricter and throws on 7.
    d.bundlesTargetPlatform =
        static_cast<BundleTargetPlatforms>(info.value("bundlesTargetPlatform", 0) == 1 ? 1 : 0);
    // Each of these must be one path part, so "v1.2" passes and "a/b" throws.
    for (const std::string* part : {&d.applicationName, &d.bundleDirectoryPath, &d.currentRemoteVersion}) {
        if (!IsSafeDLCName(*part))
            throw std::invalid_argument("dlcInfo holds a name that cannot be a path part: " + *part);
    }
    config->androidDlcVersionDatasheet =
        DLCVersionDatasheet::FromJson(Field(j, "androidDlcVersionDatasheet", "DLCConfig"));
    config->iosDlcVersionDatasheet =
        DLCVersionDatasheet::FromJson(Field(j, "iosDlcVersionDatasheet", "DLCConfig"));
    // A sheet given as JSON null passes the field check and arrives here as a null pointer.
    if (!config->androidDlcVersionDatasheet || !config->iosDlcVersionDatasheet)
        throw std::invalid_argument("DLCConfig needs both built-in datasheets");
    return config;
}

std::shared_ptr<DLCConfig> DLCConfig::LoadFromResources() {
    const auto path =
        engine::Folders::StreamingAssetsPath() / "resources" / "DownloadableContent" / "DLCConfig.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("the downloadable-content configuration is missing: " + path.string());
    // With exceptions turned off, bad syntax yields a discarded value, which gets its own message
    // apart from wrong content.
    auto j = json::parse(in, nullptr, false);
    if (j.is_discarded())
        throw std::runtime_error("the downloadable-content configuration is not JSON: " + path.string());
    try {
        return FromJson(j);
    } catch (const std::exception& e) {
        // Rethrown to add the file path, which the field checks do not know.
        throw std::runtime_error("the downloadable-content configuration " + path.string() +
                                 " is wrong: " + e.what());
    }
}

// MetadataFile and SaveMetadata both start from this folder, which keeps the cached key in step
// with the file written.
std::string LocalBundleFolder() {
    return engine::BundlePaths::DownloadRoot().string();
}

}  // namespace ZizivodiVuruv::DownloadableContent
