#pragma once
// Key-value preferences for a few flags and small values, kept in a JSON file ("prefs.json" in
// the persistent data folder for the process-wide instance). Every change is written at once,
// atomically (temporary file in the same folder, fsync, rename), so a crash leaves either the
// old or the new file. When a write fails the error is logged, the values stay in memory and
// the next change writes again.
//
// File form: one JSON object; ints are JSON integers, floats JSON numbers with a fraction,
// strings JSON strings. A file that cannot be read or parsed is logged, moved aside as
// "<name>.corrupt" and the preferences start empty. Reading a key as another type gives the
// default. Thread-safe.
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    explicit Preferences(std::filesystem::path file);
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Bound to "prefs.json" in the current Folders::PersistentDataPath(); after the folder
    // changed, the instance of the new folder (an earlier instance stays valid).
    static Preferences& Instance();

    bool HasKey(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    // NaN and infinities have no JSON form: they are refused with an error and the key keeps
    // its value.
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file now if an earlier write failed; true when the file is up to date.
    bool Save();

    const std::filesystem::path& FilePath() const { return file_; }

private:
    void Load();
    void Store(std::string_view key, nlohmann::json value);
    bool WriteLocked();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    nlohmann::json values_ = nlohmann::json::object();
    bool dirty_ = false;  // memory differs from the file (a write failed)
};

}  // namespace engine
