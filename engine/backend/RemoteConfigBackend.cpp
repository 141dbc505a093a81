/*
 * Moves remote values through stages held in one State: a fetch fills `fetched`, ActivateAsync
 * turns that into `active` and writes it to a file, and GetValue looks in `active` before
 * `defaults`. Fetched values stay invisible to readers until they are activated. The mutex in
 * State guards all of it; LoadActive does not lock and relies on its caller holding the mutex. A
 * waiting fetch shares ownership of State, not of the backend, so it can still end after the
 * backend is gone.
 */
#include "engine/backend/RemoteConfigBackend.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/AppIdentity.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"

namespace engine::backend {

namespace fs = std::filesystem;

const char* FetchFailureReasonName(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::Invalid:
            return "Invalid";
        case FetchFailureReason::Throttled:
            return "Throttled";
        case FetchFailureReason::Error:
            return "Error";
    }
    return "Invalid";
}

struct RemoteConfigBackend::State {
    mutable std::mutex mutex;
    std::optional<fs::path> activeFile;
    bool useDefaultActiveFile = false;
    // True once activeFile has been tried, even when it was missing or unreadable.
    mutable bool activeLoaded = false;
    std::map<std::string, std::string> defaults;
    mutable std::map<std::string, std::string> active;
    // Unset means there is nothing to activate. An empty map is different: a fetch that succeeded
    // with no values, whose activation clears the active ones.
    std::optional<std::map<std::string, std::string>> fetched;
    // An empty map still takes the place of the file; only an unset one gives the file its turn.
    std::optional<std::map<std::string, std::string>> testValues;
    std::optional<fs::path> testFile;
    LastFetchStatus status = LastFetchStatus::Pending;
    FetchFailureReason reason = FetchFailureReason::Invalid;
    FetchMode mode = FetchMode::Normal;
    int delayMs = 0;
    int fetchCount = 0;
};

namespace {

// The JSON string "on" gives the two letters without quotes, while true, 1.5 and [1,2] give just
// that text.
std::string ValueText(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// The parameters are taken by value because the coroutine outlives the call that starts it, and
// references could dangle once it is suspended. A delay of 0 still waits for a frame, so the
// completion does not run inside FetchAsync.
Task<> CompleteFetchLater(int delayMs, std::function<void()> complete) {
    if (delayMs > 0) {
        co_await DelayRealtime(delayMs);
    } else {
        co_await NextFrame();
    }
    complete();
}

}  // namespace

// Throws on text that does not parse or is not an object; LoadActive and the fetch both catch this
// and treat the whole file as failed. An overlong key is milder: it is skipped and the other
// members are kept. The limit counts bytes, so a key of 256 bytes passes and one of 257 does not,
// and non-ASCII letters use it up faster.
std::map<std::string, std::string> RemoteConfigBackend::ValuesFromJson(const std::string& jsonText) {
    // Measured first: writing a value back to text walks it, and one nested tens of thousands
    // deep would overflow the stack there.
    CheckJsonDepth(jsonText, "the remote values");
    auto document = nlohmann::json::parse(jsonText);
    if (!document.is_object()) throw std::runtime_error("remote values are not a JSON object");
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : document.items()) {
        // A backend keeps no key past its own limit; the game's checks see the rest.
        if (key.size() > kMaxKeyLength) {
            Log::Warning("Remote config: a key of " + std::to_string(key.size()) + " characters (more than " +
                         std::to_string(kMaxKeyLength) + ") was left out");
            continue;
        }
        values[key] = ValueText(value);
    }
    return values;
}

RemoteConfigBackend::RemoteConfigBackend(std::optional<fs::path> activeValuesFile)
    : state_(std::make_shared<State>()) {
    state_->activeFile = std::move(activeValuesFile);
}

RemoteConfigBackend& RemoteConfigBackend::DefaultInstance() {
    // Created once and never deleted, so it stays usable while other static objects are being
    // destroyed. Only the flag is set here; the path itself is worked out in LoadActive at each
    // use.
    static RemoteConfigBackend* instance = [] {
        auto* backend = new RemoteConfigBackend();
        backend->state_->useDefaultActiveFile = true;
        return backend;
    }();
    return *instance;
}

// Brings `active` in line with its file before it is read or compared. Call it with the state's
// mutex held.
void RemoteConfigBackend::LoadActive() const {
    // The process-wide instance keeps its values in the data folder of the game now running, not
    // of the first one: a process that runs games one after another (the benchmarks, the tests)
    // would otherwise read the first game's values in every later game and write into its
    // folder after that game ended and its folder was removed, making it again.
    if (state_->useDefaultActiveFile) {
        auto file = Folders::PersistentDataPath() / kActiveValuesFile;
        // An unset activeFile also compares as different, so the first call comes through here as
        // well. Dropping the old values together with the flag makes the code below read the new
        // folder's file.
        if (file != state_->activeFile) {
            state_->activeFile = std::move(file);
            state_->activeLoaded = false;
            state_->active.clear();
        }
    }
    if (state_->activeLoaded) return;
    // Set before the read, so a missing or broken file is tried once per path and then counts as
    // holding no values, instead of being read and logged again at every lookup.
    state_->activeLoaded = true;
    if (!state_->activeFile || !fs::exists(*state_->activeFile)) return;
    try {
        const auto bytes = ReadFileLimited(*state_->activeFile, kMaxValuesFileBytes);
        state_->active = ValuesFromJson(std::string(bytes.begin(), bytes.end()));
    } catch (const std::exception& e) {
        Log::Warning(std::string("Remote config: the kept values could not be read: ") + e.what());
        state_->active.clear();
    }
}

Task<> RemoteConfigBackend::SetDefaultsAsync(std::map<std::string, std::string> defaults) {
    {
        std::lock_guard lock(state_->mutex);
        // Replaces the whole map: a default absent from the new set is gone, not merged.
        state_->defaults = std::move(defaults);
    }
    return CompletedTask();
}

void RemoteConfigBackend::FetchAsync(int /*cacheExpirationSeconds*/,
                                     std::function<void(const FetchOutcome&)> completion) {
    // The completion waits for a frame or a delay, which needs a main loop to resume it.
    if (!Engine::Current()) throw std::logic_error("a remote-config fetch needs a running engine");
    auto state = state_;
    FetchMode mode;
    int delay;
    {
        std::lock_guard lock(state->mutex);
        ++state->fetchCount;
        state->status = LastFetchStatus::Pending;
        // Mode and delay are fixed when the fetch starts, so a later SetFetchMode affects only
        // later fetches. The test values and the test file are read at completion instead, so
        // changing them during the delay does affect this fetch.
        mode = state->mode;
        delay = state->delayMs;
    }
    // The fetch has been counted and its status stays Pending; the completion is dropped without
    // being called.
    if (mode == FetchMode::Hang) return;
    CompleteFetchLater(delay, [state, mode, completion = std::move(completion)] {
        FetchOutcome outcome;
        {
            std::lock_guard lock(state->mutex);
            // Sets the stored status and the outcome together, so the getters and the completion
            // agree about a failure.
            auto fail = [&](FetchFailureReason reason, const std::string& message) {
                state->status = LastFetchStatus::Failure;
                state->reason = reason;
                outcome.IsFaulted = true;
                outcome.Message = message;
                outcome.InnerFailures.push_back({message, "", ""});
            };
            switch (mode) {
                case FetchMode::Cancel:
                    // A cancelled fetch is not faulted and carries no message, yet the stored
                    // status reads Failure with reason Error.
                    outcome.IsCanceled = true;
                    state->status = LastFetchStatus::Failure;
                    state->reason = FetchFailureReason::Error;
                    break;
                case FetchMode::Pending:
                    // Neither flag is set in the outcome, so a caller has to ask
                    // GetLastFetchStatus to tell this from a success.
                    state->status = LastFetchStatus::Pending;
                    break;
                case FetchMode::Fail:
                    fail(FetchFailureReason::Error, "The fetch failed");
                    break;
                case FetchMode::Throttled:
                    fail(FetchFailureReason::Throttled, "Fetch throttled");
                    break;
                default: {
                    // The sources in order of precedence are the test values, the test file, then
                    // the application's setting. The setting is looked up at each fetch, so a
                    // changed value is seen by the next one.
                    std::optional<fs::path> file = state->testFile;
                    if (!file && !state->testValues) {
                        if (auto env = AppSetting(kValuesFileSetting)) file = fs::path(*env);
                    }
                    if (state->testValues) {
                        state->fetched = *state->testValues;
                    } else if (!file) {
                        state->fetched = std::map<std::string, std::string>{};
                    } else {
                        try {
                            // Bounded, as any download: a device file or a huge file is refused
                            // before it is read.
                            const auto bytes = ReadFileLimited(*file, kMaxValuesFileBytes);
                            state->fetched = ValuesFromJson(std::string(bytes.begin(), bytes.end()));
                        } catch (const std::exception& e) {
                            // The exception came before the assignment, so `fetched` still holds
                            // what an earlier fetch left there, and ActivateAsync can still apply
                            // it. The break skips the Success status below.
                            fail(FetchFailureReason::Error, e.what());
                            break;
                        }
                    }
                    state->status = LastFetchStatus::Success;
                    break;
                }
            }
        }
        // Called after the lock is released: the completion may well call ActivateAsync or
        // GetValue, which lock the same non-recursive mutex and would deadlock.
        completion(outcome);
    }).Forget();
}

Task<bool> RemoteConfigBackend::ActivateAsync() {
    std::lock_guard lock(state_->mutex);
    // Loaded first, so that the comparison below is made with the values kept from an earlier run
    // and not with an empty map.
    LoadActive();
    if (!state_->fetched) return FromResult(false);
    // With {a: 1} active, fetching {a: 1} yields false, while {a: 2}, {a: 1, b: 2} or an empty map
    // yields true. Keys missing from the fetched set are removed.
    bool changed = state_->active != *state_->fetched;
    state_->active = *state_->fetched;
    // Used up: activating again without a new successful fetch yields false at the check above.
    state_->fetched.reset();
    if (state_->activeFile) {
        nlohmann::json document = nlohmann::json::object();
        for (const auto& [key, value] : state_->active) document[key] = value;
        const std::string text = document.dump();
        std::error_code ec;
        fs::create_directories(state_->activeFile->parent_path(), ec);
        // A failed write is only logged; the new values stay active in memory for this run, and
        // the result does not show the failure.
        try {
            // As the save's own files: a fresh temporary file (never through a planted link),
            // flushed, then renamed over the kept values; a short write keeps the old ones.
            WriteFileAtomically(*state_->activeFile, text.data(), text.size());
        } catch (const std::exception& e) {
            Log::Warning(std::string("Remote config: the activated values could not be kept: ") + e.what());
        }
    }
    return FromResult(changed);
}

LastFetchStatus RemoteConfigBackend::GetLastFetchStatus() const {
    std::lock_guard lock(state_->mutex);
    return state_->status;
}

FetchFailureReason RemoteConfigBackend::GetLastFetchFailureReason() const {
    std::lock_guard lock(state_->mutex);
    return state_->reason;
}

std::vector<std::string> RemoteConfigBackend::Keys() const {
    std::lock_guard lock(state_->mutex);
    LoadActive();
    // The set lists a key held by both maps once, and gives the sorted order.
    std::set<std::string> keys;
    for (const auto& [key, value] : state_->active) keys.insert(key);
    for (const auto& [key, value] : state_->defaults) keys.insert(key);
    return {keys.begin(), keys.end()};
}

ConfigValue RemoteConfigBackend::GetValue(const std::string& key) const {
    std::lock_guard lock(state_->mutex);
    LoadActive();
    if (auto it = state_->active.find(key); it != state_->active.end())
        return {ValueSource::RemoteValue, it->second};
    if (auto it = state_->defaults.find(key); it != state_->defaults.end())
        return {ValueSource::DefaultValue, it->second};
    // An unknown key gives StaticValue with an empty text, so Source tells it apart from a key
    // whose value is empty.
    return {};
}

void RemoteConfigBackend::SetFetchMode(FetchMode mode) {
    std::lock_guard lock(state_->mutex);
    state_->mode = mode;
}

void RemoteConfigBackend::SetFetchDelayMilliseconds(int milliseconds) {
    std::lock_guard lock(state_->mutex);
    state_->delayMs = std::max(0, milliseconds);
}

void RemoteConfigBackend::SetRemoteValuesForTesting(
    std::optional<std::map<std::string, std::string>> values) {
    std::lock_guard lock(state_->mutex);
    state_->testValues = std::move(values);
}

void RemoteConfigBackend::SetValuesFileForTesting(std::optional<fs::path> file) {
    std::lock_guard lock(state_->mutex);
    state_->testFile = std::move(file);
}

int RemoteConfigBackend::FetchCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->fetchCount;
}

}  // namespace engine::backend
