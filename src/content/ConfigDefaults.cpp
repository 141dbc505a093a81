/*
 * Builds one map from key to default text out of a folder of JSON files. Load does the whole job
 * anew on each call: it lists and sorts the files, checks size and nesting, parses, then merges.
 * Get keeps the result of one such load behind g_mutex, and ResetCache drops it. A file that fails
 * any check ends Load with an exception, so a partly merged map is never returned.
 */
#include "content/ConfigDefaults.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Folders.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"

namespace ZizivodiVuruv::Firebase {

namespace fs = std::filesystem;

namespace {
std::mutex g_mutex;
// Null means not loaded yet. An empty map counts as loaded, so a folder without defaults is not
// read again.
std::unique_ptr<std::map<std::string, std::string>> g_cache;

void ReportDuplicate(const std::string& key) {
    // Goes to the engine log itself, tag text included.
    engine::Log::Info("[RemoteConfig] Remote config: key [" + key + "] is duplicated in default values!");
}
}  // namespace

fs::path ConfigDefaults::DefaultFolder() {
    return engine::Folders::StreamingAssetsPath() / "resources" / "RemoteConfig";
}

const std::map<std::string, std::string>& ConfigDefaults::Get() {
    std::lock_guard lock(g_mutex);
    // The lock is held during the load, so threads that arrive together cause one load. If Load
    // throws, g_cache stays null and the next call tries again.
    if (!g_cache) g_cache = std::make_unique<std::map<std::string, std::string>>(Load(DefaultFolder()));
    // The reference outlives the lock but not the map: ResetCache destroys what it refers to.
    return *g_cache;
}

void ConfigDefaults::ResetCache() {
    std::lock_guard lock(g_mutex);
    g_cache.reset();
}

std::map<std::string, std::string> ConfigDefaults::Load(const fs::path& folder) {
    std::vector<fs::path> files;
    // A missing folder gives an empty map, not an error.
    if (fs::is_directory(folder)) {
        for (const auto& item : fs::directory_iterator(folder)) {
            if (item.is_regular_file() && item.path().extension() == ".json") files.push_back(item.path());
        }
    }
    // Directory iteration has no fixed order. Sorting decides which file wins a repeated key: with
    // the same key in a.json and b.json, a.json's value stays.
    std::sort(files.begin(), files.end());
    std::map<std::string, std::string> defaults;
    for (const auto& file : files) {
        // Read whole, so bounded: a file past the limit is refused before it is read.
        std::stringstream text;
        try {
            const auto bytes = engine::ReadFileLimited(file, MaxFileBytes);
            text.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        } catch (const std::exception& e) {
            throw std::runtime_error("cannot read the remote-config defaults " + file.string() + ": " +
                                     e.what());
        }
        // Measured before it is parsed: a value nested too deep would overflow the stack of
        // whatever walks it afterwards.
        engine::CheckJsonDepth(text.view(), "the remote-config defaults " + file.string());
        nlohmann::json document;
        try {
            // Repeated members of one file: the first stays (the parser drops the later ones).
            std::set<std::string> seen;
            document = nlohmann::json::parse(
                text.str(), [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                    // Depth 1 is a member of the outermost object, so names repeated inside nested
                    // values are not reported. For {"a":1,"a":2} the second "a" returns false and
                    // 1 stays.
                    if (event == nlohmann::json::parse_event_t::key && depth == 1) {
                        auto key = parsed.get<std::string>();
                        if (!seen.insert(key).second) {
                            ReportDuplicate(key);
                            return false;
                        }
                    }
                    return true;
                });
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error("invalid remote-config defaults " + file.string() + ": " + e.what());
        }
        // Needed before the loop below, since items() on an array would yield its indexes "0", "1"
        // as keys.
        if (!document.is_object())
            throw std::runtime_error("remote-config defaults are not an object: " + file.string());
        for (const auto& [key, value] : document.items()) {
            if (defaults.count(key)) {
                ReportDuplicate(key);
                continue;
            }
            // The JSON type is not kept: the number 5 and the string "5" are both stored as 5.
            // Calling dump() on a string would leave its quotes in the text.
            defaults[key] = value.is_string() ? value.get<std::string>() : value.dump();
        }
    }
    return defaults;
}

}  // namespace ZizivodiVuruv::Firebase
