/*
 * Reads the JSON assets of a folder, picks one, lays the environment variables over it and keeps
 * the result for the process. Get drives this on its first call: LoadAll turns each file into a
 * configuration through FromJson, one is chosen, and ApplySettings changes a copy before it is
 * stored. The stored object and the folder override are shared state, guarded by one mutex in Get
 * and ResetForTesting.
 */
#include "core/buildconfig/BuildConfig.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/core/Folders.h"

namespace ZizivodiVuruv::BuildSetuper::Runtime {

namespace fs = std::filesystem;

namespace {

std::mutex g_mutex;
std::unique_ptr<BuildConfig> g_config;
std::optional<fs::path> g_folder;

// An empty variable counts as unset, so it cannot blank out a value from the asset.
std::optional<std::string> Setting(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

// A missing member leaves the target's default in place. A null counts as present and fails as a
// wrong type.
template <typename T>
void Read(const nlohmann::json& json, const char* name, T& target) {
    if (!json.contains(name)) return;
    try {
        target = json.at(name).get<T>();
    } catch (const nlohmann::json::exception&) {
        throw std::runtime_error(std::string("BuildConfig member ") + name + " has the wrong type");
    }
}

}  // namespace

fs::path BuildConfig::DefaultFolder() {
    return engine::Folders::StreamingAssetsPath() / "resources" / "BuildConfig";
}

BuildConfig BuildConfig::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) throw std::runtime_error("a BuildConfig asset is a JSON object");
    BuildConfig config;
    Read(json, "IgnoreEmptyFields", config.IgnoreEmptyFields);
    if (json.contains("Environment")) {
        const auto& environment = json["Environment"];
        // Both the name and the number are accepted, 0 for Dev and 1 for Prod; other spellings
        // such as "dev" throw.
        if (environment == "Dev" || environment == 0) {
            config.Environment = BuildEnvironment::Dev;
        } else if (environment == "Prod" || environment == 1) {
            config.Environment = BuildEnvironment::Prod;
        } else {
            throw std::runtime_error("BuildConfig Environment is neither Dev nor Prod");
        }
    }
    Read(json, "GoogleServicesFiles", config.GoogleServicesFiles);
    Read(json, "AdMobAppIdAndroid", config.AdMobAppIdAndroid);
    Read(json, "AdMobAppIdIos", config.AdMobAppIdIos);
    Read(json, "MaxInterstitialUnitIdAndroid", config.MaxInterstitialUnitIdAndroid);
    Read(json, "MaxRewardedUnitIdAndroid", config.MaxRewardedUnitIdAndroid);
    Read(json, "MaxInterstitialUnitIdIOS", config.MaxInterstitialUnitIdIOS);
    Read(json, "MaxRewardedUnitIdIOS", config.MaxRewardedUnitIdIOS);
    Read(json, "IronSourceAppKeyIOS", config.IronSourceAppKeyIOS);
    Read(json, "IronSourceAppKeyAndroid", config.IronSourceAppKeyAndroid);
    Read(json, "AdjustBufferedEvents", config.AdjustBufferedEvents);
    Read(json, "AdjustBackgroundEvents", config.AdjustBackgroundEvents);
    Read(json, "AdjustStartDelay", config.AdjustStartDelay);
    if (json.contains("AdNetworkInfos")) {
        if (!json["AdNetworkInfos"].is_array())
            throw std::runtime_error("BuildConfig AdNetworkInfos is not an array");
        // The asset's list replaces the default networks instead of extending them, so an empty
        // array leaves none. An entry without Active stays active.
        config.AdNetworkInfos.clear();
        for (const auto& item : json["AdNetworkInfos"]) {
            AdNetworkInfo info;
            Read(item, "Name", info.Name);
            Read(item, "Active", info.Active);
            config.AdNetworkInfos.push_back(info);
        }
    }
    return config;
}

std::vector<BuildConfig> BuildConfig::LoadAll(const fs::path& folder) {
    std::vector<fs::path> files;
    // A folder that does not exist gives an empty list, which Get reports with its own message.
    if (fs::is_directory(folder)) {
        for (const auto& item : fs::directory_iterator(folder)) {
            if (item.is_regular_file() && item.path().extension() == ".json") files.push_back(item.path());
        }
    }
    // Directory iteration has no specified order; sorting makes the choice among several Dev
    // assets repeatable.
    std::sort(files.begin(), files.end());
    std::vector<BuildConfig> configs;
    for (const auto& file : files) {
        try {
            std::ifstream in(file, std::ios::binary);
            if (!in) throw std::runtime_error("cannot be read");
            configs.push_back(FromJson(nlohmann::json::parse(in)));
        } catch (const std::exception& e) {
            // One bad file fails the whole load, and the message gains the file's name, as in
            // "BuildConfig asset a.json: cannot be read".
            throw std::runtime_error("BuildConfig asset " + file.filename().string() + ": " + e.what());
        }
    }
    return configs;
}

void BuildConfig::ApplySettings() {
    if (auto key = Setting(kSingularSdkKeyVariable)) singularSdkKey_ = *key;
    if (auto secret = Setting(kSingularSdkSecretVariable)) singularSdkSecret_ = *secret;
    if (auto unit = Setting(kInterstitialUnitVariable)) MaxInterstitialUnitIdAndroid = *unit;
    if (auto unit = Setting(kRewardedUnitVariable)) MaxRewardedUnitIdAndroid = *unit;
    // An empty unit id stays empty: the ad library refuses to start without one. Placeholders
    // live only in the shipped asset, for the ad stand-in.
}

const BuildConfig& BuildConfig::Get() {
    // Held through the whole load, so simultaneous first callers wait and get the same object. The
    // mutex is not recursive: nothing called from here may call Get or ResetForTesting.
    std::lock_guard lock(g_mutex);
    if (g_config) return *g_config;
    auto configs = LoadAll(g_folder.value_or(DefaultFolder()));
    if (configs.empty()) {
        throw std::runtime_error(
            "Could not find any BuildConfig. Create a config asset at the resources folder.");
    }
    // A single asset is taken whatever its Environment, so a lone Prod one is accepted.
    const BuildConfig* chosen = configs.size() == 1 ? &configs.front() : nullptr;
    if (!chosen) {
        for (const auto& config : configs) {
            // The loop runs on after a match, so the last one wins: with a.json Dev, b.json Prod
            // and c.json Dev, c.json is chosen.
            if (config.Environment == BuildEnvironment::Dev) chosen = &config;
        }
    }
    if (!chosen) {
        throw std::runtime_error(
            "Several BuildConfig assets and none is for Dev: a build carries exactly one, or one for Dev.");
    }
    // The choice points into the local vector, so it is copied to outlive this call. It is stored
    // only once complete; a throw before that leaves nothing cached and the next call reads the
    // folder again.
    auto config = std::make_unique<BuildConfig>(*chosen);
    config->ApplySettings();
    g_config = std::move(config);
    return *g_config;
}

void BuildConfig::ResetForTesting(std::optional<fs::path> folder) {
    std::lock_guard lock(g_mutex);
    // Destroys the cached object, so references obtained from Get before this must not be used
    // afterwards.
    g_config.reset();
    g_folder = std::move(folder);
}

}  // namespace ZizivodiVuruv::BuildSetuper::Runtime
