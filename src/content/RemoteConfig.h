#pragma once
// The remote configuration service: values by key, remote (from the mobile backend) when
// they are valid, else the local defaults; JSON schemas guard the remote values.
//
// Initialisation ends once, at the first of the fetch's end and the time-out (10 s after
// Initialize started). Then the remote values as a whole are validated (`remoteIsValid`): one
// rejected key makes every GetValue answer the defaults. Besides, every lookup checks the
// value of its own key against its schema, so a value activated after initialisation or read
// with GetRemoteValue is never used unchecked: a rejected value is logged once and the local
// default answers (or nothing, for a key without one).
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "content/IRemoteConfig.h"
#include "content/RemoteConfigFirebase.h"
#include "content/RemoteConfigValidator.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Task.h"

namespace ZizivodiVuruv::Firebase {

struct RemoteConfigSettings {
    RemoteConfigFirebaseSettings backend;
    std::optional<std::filesystem::path> defaultsFolder;  // none: ConfigDefaults::Get()
    std::optional<std::filesystem::path> schemaFolder;    // none: RemoteConfigValidator::DefaultFolder()
    int timeoutMilliseconds = 10000;
};

class RemoteConfig : public IRemoteConfig {
public:
    explicit RemoteConfig(RemoteConfigSettings settings = {});
    ~RemoteConfig() override;
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // Completes with true once initialisation has ended.
    engine::Task<bool> Initialized() const { return initialized_.GetTask(); }
    bool IsInitialized() const { return initialized_.IsCompleted(); }
    // Loads defaults and schemas (their failures fail this task), prepares the backend and
    // starts the fetch; initialisation itself ends later (see Initialized).
    engine::Task<> Initialize();

    std::string GetValue(const std::string& key);
    std::string GetRemoteValue(const std::string& key);
    using IRemoteConfig::GetValue;

    // The remote value read as JSON into a T; none when the key has no (valid) remote value or
    // it does not read as a T (logged once).
    template <typename T>
    std::optional<T> GetRemoteValue(const std::string& key, MemberNames mode = MemberNames::IgnoreCase) {
        auto text = GetRemoteValue(key);
        if (text.empty()) return std::nullopt;
        T value{};
        try {
            RemoteJsonReader::ReadOver(text, value, mode);
        } catch (const RemoteDataReadError& e) {
            ReportUnreadable(key, text, e.what());
            return std::nullopt;
        }
        return value;
    }
    // The remote value read over `base` (the reader's own designer values): members the remote
    // value leaves out keep the base's values. `base` as it is when there is no valid remote
    // value or it does not read.
    template <typename T>
    T GetRemoteValueOver(const std::string& key, T base, MemberNames mode = MemberNames::IgnoreCase) {
        auto text = GetRemoteValue(key);
        if (text.empty()) return base;
        T over = base;
        try {
            RemoteJsonReader::ReadOver(text, over, mode);
        } catch (const RemoteDataReadError& e) {
            ReportUnreadable(key, text, e.what());
            return base;
        }
        return over;
    }

    engine::Signal<> FinishedInitialization;

    bool RemoteIsValid() const { return remoteIsValid_; }
    bool LockedInDefault() const { return lockedInDefault_; }
    const std::map<std::string, std::string>& DefaultValues() const { return defaultValues_; }
    const RemoteConfigValidator* Validator() const { return validator_.get(); }

    static constexpr const char* kExperimentKeys[] = {"experiment_1", "experiment_2", "experiment_3",
                                                      "experiment_4"};

protected:
    ValueSources SourcesOf(const std::string& key) override;
    void ReportUnreadable(const std::string& key, const std::string& text,
                          const std::string& reason) override;

private:
    static engine::Task<> TimeOut(RemoteConfig* self, int milliseconds);
    void DispachFetchCompleteEvent(bool timeout);
    void ValidateRemoteConfigs();
    void LogExperiments();
    void ValidateInitialization();
    void LoadDefaults();  // throws when a defaults resource cannot be read
    // The backend's text of the key (empty when it has none) and whether it passes its schema.
    std::optional<std::string> BackendText(const std::string& key) const;
    bool CheckValue(const std::string& key, const std::string& text);
    std::optional<std::string> CheckedRemoteText(const std::string& key);

    RemoteConfigSettings settings_;
    engine::TaskCompletionSource<bool> initialized_;
    std::unique_ptr<RemoteConfigFirebase> firebaseRemoteConfig_;
    std::map<std::string, std::string> defaultValues_;
    bool defaultsLoaded_ = false;
    bool remoteIsValid_ = false;
    std::unique_ptr<RemoteConfigValidator> validator_;
    bool lockedInDefault_ = false;

    std::map<std::string, std::pair<std::string, bool>> verdicts_;  // key -> (text, passed)
    std::set<std::pair<std::string, std::string>> reportedUnreadable_;
    mutable std::set<std::string> reportedOverLimit_;
    engine::ScopedConnection fetchConnection_;
    engine::CancellationTokenSource lifetime_;
};

}  // namespace ZizivodiVuruv::Firebase
