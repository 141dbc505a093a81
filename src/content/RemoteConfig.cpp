/*
 * Chooses, for each lookup, between the backend's text and the local default. Initialize starts
 * the time-out, loads defaults and schemas and then starts the backend; the fetch's end and the
 * time-out both lead to DispachFetchCompleteEvent, where the first to arrive settles
 * remoteIsValid_. Remote text passes the size limits in BackendText and the schema in CheckValue
 * before a lookup returns it. A lookup made too early sets lockedInDefault_, which keeps GetValue
 * on the defaults from then on.
 */
#include "content/RemoteConfig.h"

#include "content/ConfigDefaults.h"
#include "content/RemoteConfigLog.h"
#include "content/RemoteValueLimits.h"
#include "engine/backend/BackendAnalytics.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace ZizivodiVuruv::Firebase {

using detail::LogRemoteConfig;
using engine::LogLevel;
namespace backend = engine::backend;

RemoteConfig::RemoteConfig(RemoteConfigSettings settings) : settings_(std::move(settings)) {}

RemoteConfig::~RemoteConfig() {
    // Reaches the backend's preparation as well as the time-out, since both are started under this
    // token.
    lifetime_.Cancel();
}

engine::Task<> RemoteConfig::TimeOut(RemoteConfig* self, int milliseconds) {
    // Runs under the service's lifetime token: a destroyed service cancels the wait.
    co_await engine::DelayRealtime(milliseconds);
    self->DispachFetchCompleteEvent(true);
}

engine::Task<> RemoteConfig::Initialize() {
    {
        engine::CancellationScope scope(lifetime_.Token());
        // Started before the files are loaded, so loading counts towards the time-out. If loading
        // throws, the time-out still ends initialisation later; it then finds no backend and
        // remoteIsValid_ stays false.
        TimeOut(this, settings_.timeoutMilliseconds).Forget();
    }
    LoadDefaults();
    auto validator = std::make_unique<RemoteConfigValidator>();
    validator->Init(settings_.schemaFolder.value_or(RemoteConfigValidator::DefaultFolder()));
    // Stored only after Init has succeeded, so a schema failure leaves validator_ null and not
    // half prepared.
    validator_ = std::move(validator);

    firebaseRemoteConfig_ = std::make_unique<RemoteConfigFirebase>(settings_.backend);
    // Connected before the backend is initialised, so that a fetch ending during that call is not
    // missed.
    fetchConnection_ =
        firebaseRemoteConfig_->OnCompleteFetch.Connect([this] { DispachFetchCompleteEvent(false); });
    // The lambda closes the cancellation scope as soon as the task is started, so the scope is not
    // held across the co_await below.
    engine::Task<> prepare = [&] {
        engine::CancellationScope scope(lifetime_.Token());
        return firebaseRemoteConfig_->Initialize(defaultValues_);
    }();
    co_await prepare;
}

void RemoteConfig::DispachFetchCompleteEvent(bool timeout) {
    // Main loop only: the test and the completion below are one step.
    if (initialized_.IsCompleted()) return;
    LogRemoteConfig(LogLevel::Info, engine::Format("Fetch Completed. Timeout: {0}.", timeout));
    if (timeout) LogRemoteConfig(LogLevel::Warning, "[RemoteConfig] Timeout, move on.");
    // Must come before the result is set: whoever waits on Initialized or FinishedInitialization
    // may read values at once and needs remoteIsValid_ settled. After a time-out it judges what
    // the backend holds at that moment, and a later fetch end does not repeat it.
    ValidateRemoteConfigs();
    initialized_.TrySetResult(true);
    LogRemoteConfig(LogLevel::Info, engine::Format("Initialized: {0}", true));
    LogExperiments();
    if (!FinishedInitialization.Empty()) FinishedInitialization.Emit();
}

std::optional<std::string> RemoteConfig::BackendText(const std::string& key) const {
    if (!firebaseRemoteConfig_) return std::nullopt;
    // Over a limit, the value is not looked at further: the local default stands in for it.
    if (auto violation = RemoteValueLimits::Violation(key, {})) {
        // insert tells whether the key is new, so repeated lookups of it log one warning.
        if (reportedOverLimit_.insert(RemoteValueLimits::ShownKey(key)).second)
            LogRemoteConfig(LogLevel::Warning, "Remote value [" + RemoteValueLimits::ShownKey(key) +
                                                   "] rejected: " + *violation +
                                                   "; the local default is used");
        return std::nullopt;
    }
    auto value = firebaseRemoteConfig_->Backend().GetValue(key);
    // Only the static source counts as having no value; text from any other source goes on to the
    // limits.
    if (value.Source == backend::ValueSource::StaticValue) return std::nullopt;
    if (auto violation = RemoteValueLimits::Violation(key, value.StringValue)) {
        if (reportedOverLimit_.insert(key).second)
            LogRemoteConfig(LogLevel::Warning, "Remote value [" + key + "] rejected: " + *violation +
                                                   "; the local default is used");
        return std::nullopt;
    }
    return value.StringValue;
}

void RemoteConfig::ValidateRemoteConfigs() {
    if (!validator_ || !firebaseRemoteConfig_) {
        remoteIsValid_ = false;
    } else {
        std::vector<std::pair<std::string, std::string>> values;
        for (const auto& key : firebaseRemoteConfig_->Backend().Keys()) {
            // Absent and over-limit values are left out here, so they cannot cause the whole set
            // to be rejected.
            if (auto text = BackendText(key)) values.emplace_back(key, *text);
        }
        std::map<std::string, bool> verdicts;
        remoteIsValid_ = validator_->Validate(values, &verdicts);
        for (const auto& [key, text] : values) {
            if (auto it = verdicts.find(key); it != verdicts.end()) verdicts_[key] = {text, it->second};
        }
    }
    LogRemoteConfig(LogLevel::Info, remoteIsValid_ ? "RemoteConfig have passed validation"
                                                   : "RemoteConfig have been rejected, using default only");
}

void RemoteConfig::LogExperiments() {
    for (const char* key : kExperimentKeys) {
        // Takes the text from BackendText, so the limits apply but neither the schemas nor
        // remoteIsValid_ do.
        auto text = BackendText(key);
        if (!text) continue;
        backend::BackendAnalytics::SetUserProperty(key, *text);
        LogRemoteConfig(LogLevel::Info, std::string("Set property ") + key + " to " + *text);
    }
}

void RemoteConfig::ValidateInitialization() {
    if (initialized_.IsCompleted()) return;
    engine::Log::Error(
        "[Remote Config] Trying to GetValue before initialization is completed, the game will only use "
        "default "
        "values now to assure consistency :(");
    // Nothing resets this flag, so a single early lookup holds for the life of the service.
    // GetRemoteValue sets it too, but its own answer does not depend on it.
    lockedInDefault_ = true;
}

bool RemoteConfig::CheckValue(const std::string& key, const std::string& text) {
    if (!validator_) return true;
    // A verdict holds only for the text it was made on. If a key passed with "1" and a later fetch
    // brings "2", the texts differ and the schema is run again.
    if (auto it = verdicts_.find(key); it != verdicts_.end() && it->second.first == text)
        return it->second.second;
    std::vector<std::string> lines;
    bool ok = validator_->ValidateValue(key, text, &lines);
    if (!ok) {
        std::string message = "RemoteConfig Rejected with message:";
        for (size_t i = 0; i < lines.size(); ++i) message += (i ? "\n" : "") + lines[i];
        LogRemoteConfig(LogLevel::Warning, message);
    }
    verdicts_[key] = {text, ok};
    return ok;
}

// Judges this key alone, without remoteIsValid_, so a bad value under another key does not hide
// it.
std::optional<std::string> RemoteConfig::CheckedRemoteText(const std::string& key) {
    auto text = BackendText(key);
    if (!text || text->empty()) return std::nullopt;
    if (!CheckValue(key, *text)) return std::nullopt;
    return text;
}

void RemoteConfig::LoadDefaults() {
    if (defaultsLoaded_) return;
    defaultValues_ =
        settings_.defaultsFolder ? ConfigDefaults::Load(*settings_.defaultsFolder) : ConfigDefaults::Get();
    // Set last, so a load that throws is tried again by the next caller. Initialize lets the
    // exception through, while SourcesOf logs it and carries on without defaults.
    defaultsLoaded_ = true;
}

IRemoteConfig::ValueSources RemoteConfig::SourcesOf(const std::string& key) {
    ValidateInitialization();
    if (!defaultsLoaded_) {
        // A lookup before Initialize: the defaults are read on first use.
        try {
            LoadDefaults();
        } catch (const std::exception& e) {
            LogRemoteConfig(LogLevel::Exception, e.what());
        }
    }
    ValueSources sources;
    // Both conditions concern the whole configuration; the key's own schema check follows inside.
    if (remoteIsValid_ && !lockedInDefault_) {
        auto text = BackendText(key);
        if (text && !text->empty()) {
            // A rejected text leaves remoteText unset, so the default found below answers.
            if (CheckValue(key, *text)) sources.remoteText = *text;
        } else {
            LogRemoteConfig(
                LogLevel::Info,
                engine::Format("[RemoteConfig] {0} key not found in remote falling back to default", key));
        }
    }
    if (auto it = defaultValues_.find(key); it != defaultValues_.end()) sources.defaultText = it->second;
    // An empty default counts as no default: with no usable remote text the key is reported as not
    // found.
    if (!sources.remoteText && sources.defaultText.empty()) {
        LogRemoteConfig(LogLevel::Error,
                        engine::Format("[RemoteConfig] {0} key not found in default values!", key));
        return {};
    }
    sources.found = true;
    return sources;
}

std::string RemoteConfig::GetValue(const std::string& key) {
    auto sources = SourcesOf(key);
    if (sources.remoteText) return *sources.remoteText;
    return sources.defaultText;
}

std::string RemoteConfig::GetRemoteValue(const std::string& key) {
    ValidateInitialization();
    // An empty string stands for no value, which the typed GetRemoteValue relies on to return
    // none.
    return CheckedRemoteText(key).value_or(std::string());
}

void RemoteConfig::ReportUnreadable(const std::string& key, const std::string& text,
                                    const std::string& reason) {
    // Keyed by text as well as key, so a changed value that still cannot be read is reported
    // again.
    if (!reportedUnreadable_.insert({key, text}).second) return;
    LogRemoteConfig(LogLevel::Warning, "Remote value [" + key + "] could not be read: " + reason);
}

}  // namespace ZizivodiVuruv::Firebase
