#pragma once
// Local stand-in for the mobile backend's remote configuration (default instance).
//
// The fetched ("remote") values come from a JSON file named by the environment variable
// the setting "<prefix>REMOTE_CONFIG" (or a file or values set by tests): one object, each member one key;
// a JSON string gives its contents, any other value its JSON text. No setting means a fetch
// that succeeds with no remote values. A file that cannot be read or parsed fails the fetch
// (status Failure, reason Error), as does a file past kMaxValuesFileBytes, one that is no regular
// file, or values nested deeper than engine::MaxJsonDepth. Activated values are kept in a file in
// the persistent data folder (written atomically), so a later run without a fetch still sees
// them, as on a device.
//
// Fetches complete on the main loop of the running engine, after the fetch delay (one frame
// by default). Tests steer the outcome with SetFetchMode.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TaskFwd.h"

namespace engine::backend {

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };
enum class ValueSource { StaticValue = 0, RemoteValue = 1, DefaultValue = 2 };

const char* FetchFailureReasonName(FetchFailureReason reason);

struct ConfigValue {
    ValueSource Source = ValueSource::StaticValue;
    std::string StringValue;
};

// How the fetch task ended: cancelled, failed (with a message and inner failures) or completed.
struct FetchOutcome {
    bool IsCanceled = false;
    bool IsFaulted = false;
    std::string Message;
    struct Inner {
        std::string Message, StackTrace, HelpLink;
    };
    std::vector<Inner> InnerFailures;
};

enum class FetchMode {
    Normal,     // the values source decides (success, or failure on an unreadable file)
    Fail,       // the fetch fails (status Failure, reason Error)
    Throttled,  // the fetch fails (status Failure, reason Throttled)
    Pending,    // the task completes while the status stays Pending
    Cancel,     // the task is cancelled
    Hang,       // the fetch never completes
};

class RemoteConfigBackend {
public:
    // The setting's name after the application's prefix (AppIdentity).
    static constexpr const char* kValuesFileSetting = "REMOTE_CONFIG";
    static constexpr const char* kActiveValuesFile = "RemoteConfigActive.json";
    // What a fetch takes: a values file of at most this size (read bounded, regular files only),
    // keys of at most this length (longer ones are left out with a log line).
    static constexpr size_t kMaxValuesFileBytes = 4u << 20;
    static constexpr size_t kMaxKeyLength = 256;

    // `activeValuesFile`: where activated values are kept; none keeps them in memory only.
    explicit RemoteConfigBackend(std::optional<std::filesystem::path> activeValuesFile = std::nullopt);
    // The process-wide instance, keeping its activated values in the persistent data folder.
    static RemoteConfigBackend& DefaultInstance();

    Task<> SetDefaultsAsync(std::map<std::string, std::string> defaults);
    // Starts a fetch; `completion` runs on the main loop when the fetch task ends.
    void FetchAsync(int cacheExpirationSeconds, std::function<void(const FetchOutcome&)> completion);
    // Makes the last fetched values the active ones; yields whether anything changed.
    Task<bool> ActivateAsync();

    LastFetchStatus GetLastFetchStatus() const;
    FetchFailureReason GetLastFetchFailureReason() const;
    // Every key with an active remote value or a default, sorted.
    std::vector<std::string> Keys() const;
    ConfigValue GetValue(const std::string& key) const;

    // Tests and tools.
    void SetFetchMode(FetchMode mode);
    void SetFetchDelayMilliseconds(int milliseconds);  // real time; 0 means the next frame
    // The values the next fetches bring, in place of the file; none returns to the file.
    void SetRemoteValuesForTesting(std::optional<std::map<std::string, std::string>> values);
    void SetValuesFileForTesting(std::optional<std::filesystem::path> file);
    // Values read from a JSON object text (strings as contents, others as JSON text).
    static std::map<std::string, std::string> ValuesFromJson(const std::string& jsonText);
    int FetchCount() const;

private:
    struct State;
    void LoadActive() const;
    std::shared_ptr<State> state_;
};

}  // namespace engine::backend
