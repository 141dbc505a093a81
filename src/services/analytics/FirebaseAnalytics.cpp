/*
 * Delivers analytics to the mobile backend, holding calls back until the backend can take them.
 * Initialize finds or signs in a user and sets `initialized`; the waiting task sees that flag,
 * awaits the SDK check, sets `ready_` and empties the queue. Each public call either runs its
 * Deliver method at once or queues the same call. The sign-in's completion reaches the sink only
 * through SignInState, whose lock the destructor also takes. The log listener is static and uses
 * no state of the sink.
 */
#include "services/analytics/FirebaseAnalytics.h"

#include <execinfo.h>

#include <cstdlib>

#include "engine/backend/CrashReports.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/Task.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "services/analytics/FirebaseInitializer.h"

namespace ZizivodiVuruv::Firebase::Analytics::Wrappers {

using engine::backend::BackendAnalytics;
using engine::backend::BackendAnalyticsException;
using engine::backend::BackendAuth;
using engine::backend::BackendParameter;
using engine::backend::BackendUser;
using Logging::PackageLogTags;

// Ids count up from 1 and are not reused, so an old subscription id cannot remove a newer handler.
int UserIdChangedAnnouncement::operator+=(Handler handler) {
    std::lock_guard lock(mutex_);
    int id = next_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void UserIdChangedAnnouncement::operator-=(int subscription) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [subscription](const auto& entry) { return entry.first == subscription; });
}

void UserIdChangedAnnouncement::Raise(const std::string& userId) {
    std::lock_guard lock(mutex_);
    // Iterating over a copy lets a handler subscribe or unsubscribe during the call, which the
    // recursive mutex permits on the same thread. A handler removed that way is still called in
    // this round if its turn had not come; one added waits for the next.
    auto handlers = handlers_;
    for (auto& [id, handler] : handlers) handler(userId);
}

// Shared with the sign-in's completion, which may run after the sink is gone: the completion
// adopts the user only while `owner` is set, and holds the lock while it does.
struct FirebaseAnalytics::SignInState {
    std::mutex mutex;
    // Set by the sink's constructor and cleared by its destructor; read and written under `mutex`
    // once a sign-in can be running.
    FirebaseAnalytics* owner = nullptr;
};

namespace {

// Where the error line was written, for the crash report.
std::string CurrentStackTrace() {
    void* frames[32];
    int count = backtrace(frames, 32);
    char** symbols = backtrace_symbols(frames, count);
    std::string trace;
    // The first frames are this function, the log listener and the log itself.
    for (int i = 3; symbols && i < count; ++i) {
        trace += symbols[i];
        trace += '\n';
    }
    // backtrace_symbols allocates one block for the array and its strings, so a single free
    // releases everything; free accepts null.
    std::free(symbols);
    return trace;
}

std::string ActiveSceneName() {
    auto* engine = engine::Engine::Current();
    auto* scene = engine ? engine->Scenes().GetActiveScene() : nullptr;
    return scene ? scene->Name() : std::string();
}

}  // namespace

FirebaseAnalytics::FirebaseAnalytics(Logging::ILogger& logger)
    : logger(logger), signIn_(std::make_shared<SignInState>()) {
    signIn_->owner = this;
    logListener_ = engine::Log::AddListener(&FirebaseAnalytics::HandleLog);
}

// The listener goes first, then the link to the sign-in, and last the waiting task. Clearing
// `owner` under the lock means a completion either finishes with a live sink or finds null and
// leaves the sink alone.
FirebaseAnalytics::~FirebaseAnalytics() {
    engine::Log::RemoveListener(logListener_);
    {
        // Waits for a completion that is adopting a user right now.
        std::lock_guard lock(signIn_->mutex);
        signIn_->owner = nullptr;
    }
    life_.Cancel();
}

void FirebaseAnalytics::HandleLog(engine::LogLevel type, std::string_view message) {
    // Only these two levels count as errors for the crash reports; other lines are ignored.
    if (type != engine::LogLevel::Error && type != engine::LogLevel::Exception) return;
    std::string text(message);
    engine::backend::CrashReports::Log(text);
    engine::backend::CrashReports::RecordNonFatal(text, CurrentStackTrace());
}

void FirebaseAnalytics::Initialize() {
    BackendAnalytics::SetAnalyticsCollectionEnabled(true);
    eventParameters.reserve(16);
    // A user kept from before needs no sign-in, so the sink is initialised before this method
    // returns.
    if (auto user = BackendAuth::CurrentUser()) {
        SetUserId(*user);
        initialized.store(true);
        return;
    }
    auto state = signIn_;
    // Captures the shared state and not `this`, because the answer may come after the sink has
    // been destroyed.
    BackendAuth::SignInAnonymously([state](const engine::backend::SignInResult& result) {
        std::lock_guard lock(state->mutex);
        if (result.IsCanceled) {
            engine::Log::Error("SignInAnonymouslyAsync was canceled.");
            return;
        }
        if (result.IsFaulted) {
            engine::Log::Error("SignInAnonymouslyAsync encountered an error: " + result.error);
            // Offline, the backend keeps events itself until it can send them.
            if (result.error.find("network error") != std::string::npos && state->owner)
                state->owner->initialized.store(true);
            return;
        }
        if (!state->owner) return;
        // The id is handed over before the flag is set, so no queued delivery can go out ahead of
        // it. The flag is atomic because the main thread polls it.
        state->owner->SetUserId(result.user);
        state->owner->initialized.store(true);
    });
}

void FirebaseAnalytics::SetUserId(const BackendUser& user) {
    // The player's name and id are personal data: the log only says what kind of user it is.
    engine::Log::Info(std::string("User signed in successfully: ") +
                      (user.isAnonymous ? "anonymous user" : "signed-in user"));
    BackendAnalytics::SetUserId(user.userId);
    engine::backend::CrashReports::SetUserId(user.userId);
    // On the sign-in path the handlers run on the completion's thread with the state's lock held,
    // so destroying the sink waits for them.
    OnUserIdChanged.Raise(user.userId);
}

std::string FirebaseAnalytics::GetUserId() {
    if (!initialized.load()) return {};
    auto user = BackendAuth::CurrentUser();
    return user ? user->userId : std::string();
}

void FirebaseAnalytics::Enqueue(std::function<void()> delivery) {
    // Makes room before adding, so the queue never exceeds the limit: with 100 held, the 101st
    // call drops the first and the size stays 100.
    if (pending_.size() >= MaxPendingDeliveries) {
        pending_.pop_front();
        if (!dropWarned_) {
            dropWarned_ = true;
            logger.LogWarning(PackageLogTags::Analytics,
                              "The backend analytics is not ready yet; keeping only the latest " +
                                  std::to_string(MaxPendingDeliveries) +
                                  " deliveries, the oldest are dropped");
        }
    }
    pending_.push_back(std::move(delivery));
    // One task serves the whole queue; later calls only add to it.
    if (waiting_) return;
    waiting_ = true;
    // Ends with the sink: its waits are cancelled by the destructor.
    engine::CancellationScope scope(life_.Token());
    // Started inside the scope above so that the task takes up the sink's token; the task uses
    // members after each wait and must not outlive the sink.
    WaitForModuleToInitialize().Forget();
}

engine::Task<> FirebaseAnalytics::WaitForModuleToInitialize() {
    while (!initialized.load()) co_await engine::DelayRealtime(ModuleWaitMilliseconds);
    // Its answer does not matter here: the start-up acts on a failed check.
    co_await FirebaseInitializer::CheckFirebaseDependencies();
    // Set before the queue is emptied. There is no wait from here to the end, so other main-thread
    // work cannot slip a direct delivery in between the queued ones.
    ready_ = true;
    waiting_ = false;
    while (!pending_.empty()) {
        // Moved out and popped before it runs, so the queue is consistent whatever the delivery
        // does.
        auto delivery = std::move(pending_.front());
        pending_.pop_front();
        RunQueued(delivery);
    }
    // A later wait may then warn again.
    dropWarned_ = false;
}

void FirebaseAnalytics::RunQueued(const std::function<void()>& delivery) {
    try {
        delivery();
    } catch (const std::exception& e) {
        // Ends only this delivery; the next ones still go.
        logger.LogError(PackageLogTags::Analytics, e.what());
    } catch (...) {
        logger.LogError(PackageLogTags::Analytics, "A backend analytics delivery failed");
    }
}

void FirebaseAnalytics::SendEvent(const std::string& eventType,
                                  const std::vector<AnalyticsParameter>& parameters) {
    if (Ready()) return DeliverEvent(eventType, parameters);
    // Captures copies, since the caller's references may be gone when the queue is delivered.
    // Capturing `this` relies on the queue being a member that goes away with the sink.
    Enqueue([this, eventType, parameters] { DeliverEvent(eventType, parameters); });
}

void FirebaseAnalytics::SetUserProperty(const std::string& propertyName, const std::string& propertyValue) {
    if (Ready()) return DeliverUserProperty(propertyName, propertyValue);
    Enqueue([this, propertyName, propertyValue] { DeliverUserProperty(propertyName, propertyValue); });
}

void FirebaseAnalytics::SetScreen(const std::string& screenName) {
    if (Ready()) return DeliverScreen(screenName);
    Enqueue([this, screenName] { DeliverScreen(screenName); });
}

void FirebaseAnalytics::LogAdImpression(double, const std::string&, const std::string&, const std::string&,
                                        const std::string&) {}

void FirebaseAnalytics::IncrementUserProperty(const std::string& propertyName, int value) {
    if (Ready()) return DeliverIncrement(propertyName, value);
    Enqueue([this, propertyName, value] { DeliverIncrement(propertyName, value); });
}

void FirebaseAnalytics::DeliverEvent(const std::string& eventType,
                                     const std::vector<AnalyticsParameter>& parameters) {
    // The vector is a reused buffer, so what the previous event left in it has to be cleared
    // first.
    eventParameters.clear();
    for (const auto& parameter : parameters) {
        if (parameter.parameterType == ParameterType::STRING) {
            eventParameters.push_back(BackendParameter::Text(parameter.parameterKey, parameter.TextValue()));
        } else {
            eventParameters.push_back(
                BackendParameter::Number(parameter.parameterKey, parameter.NumberValue()));
        }
    }
    try {
        // Hands over a copy, which leaves the reused buffer with this object.
        BackendAnalytics::LogEvent(eventType, std::vector<BackendParameter>(eventParameters));
    } catch (const BackendAnalyticsException& e) {
        logger.LogError(PackageLogTags::Analytics, e.what());
    }
}

void FirebaseAnalytics::DeliverUserProperty(const std::string& propertyName,
                                            const std::string& propertyValue) {
    logger.Log(PackageLogTags::Analytics, "Setting user property " + propertyName + " to " + propertyValue);
    try {
        BackendAnalytics::SetUserProperty(propertyName, propertyValue);
    } catch (const BackendAnalyticsException& e) {
        logger.LogError(PackageLogTags::Analytics, e.what());
    }
}

void FirebaseAnalytics::DeliverScreen(const std::string& screenName) {
    // The scene name is read at delivery, so a queued screen view carries the scene active at that
    // moment; it is empty when there is no engine or active scene.
    std::vector<AnalyticsParameter> parameters = {
        AnalyticsParameter(BackendAnalytics::ParameterScreenName, screenName),
        AnalyticsParameter(BackendAnalytics::ParameterScreenClass, ActiveSceneName()),
    };
    DeliverEvent(BackendAnalytics::EventScreenView, parameters);
}

void FirebaseAnalytics::DeliverIncrement(const std::string& propertyName, int value) {
    auto& preferences = engine::Preferences::Instance();
    std::string key = UserPropertyPrefix + propertyName;
    // The backend receives the new total and not the step: a stored 5 and a value of 3 store 8 and
    // send "8". A property without a stored total starts from 0.
    int sum = preferences.GetInt(key, 0) + value;
    preferences.SetInt(key, sum);
    DeliverUserProperty(propertyName, std::to_string(sum));
}

}  // namespace ZizivodiVuruv::Firebase::Analytics::Wrappers
