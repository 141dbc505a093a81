#pragma once
// The analytics sink of the mobile backend. It also owns the player's backend identity for
// analytics: it signs in anonymously when the backend has no user yet, hands the user id to
// the backend's analytics and crash reports, and announces it (OnUserIdChanged). It forwards
// every error line of the process to the crash reports, and keeps the running totals of
// incremented user properties in the preferences ("user_property_" + name).
//
// Deliveries wait until a user is known (or the sign-in failed for want of a network) and the
// SDK check has run. Until then they are held, in order, in one queue of at most
// MaxPendingDeliveries; beyond that the oldest is dropped, with one warning per wait. One task
// of the frame loop looks every 500 ms and delivers the queue once the sink is ready. A sign-in
// that is cancelled or fails otherwise leaves the sink waiting for the rest of the process,
// holding no more than that queue.
//
// Threads: the sign-in's completion runs on a worker thread (it adopts the user and then sets
// the initialised flag); the log forwarding runs on whichever thread wrote the line. Everything
// else runs on the main thread.
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/ILogger.h"
#include "engine/backend/BackendAnalytics.h"
#include "engine/backend/BackendAuth.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Log.h"
#include "engine/core/TaskFwd.h"
#include "services/analytics/IAnalytics.h"
#include "ui/framework/screens/ScreenDependencies.h"

namespace ZizivodiVuruv::Firebase::Analytics::Wrappers {

// Handlers of one text, called on the thread that raises; a removal waits for a call of that
// handler in flight on another thread.
class UserIdChangedAnnouncement {
public:
    using Handler = std::function<void(const std::string& userId)>;
    int operator+=(Handler handler);
    void operator-=(int subscription);
    void Raise(const std::string& userId);

private:
    std::recursive_mutex mutex_;
    int next_ = 1;
    std::vector<std::pair<int, Handler>> handlers_;
};

class FirebaseAnalytics final : public IAnalyticsSystem, public Voredude::UI::IAnalyticsUserIdSource {
public:
    static constexpr size_t MaxPendingDeliveries = 100;
    static constexpr int ModuleWaitMilliseconds = 500;
    static constexpr const char* UserPropertyPrefix = "user_property_";

    explicit FirebaseAnalytics(Logging::ILogger& logger);
    ~FirebaseAnalytics() override;
    FirebaseAnalytics(const FirebaseAnalytics&) = delete;
    FirebaseAnalytics& operator=(const FirebaseAnalytics&) = delete;

    // Starts the sign-in (when needed) and returns at once.
    void Initialize() override;
    void SendEvent(const std::string& eventType, const std::vector<AnalyticsParameter>& parameters) override;
    void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) override;
    void SetScreen(const std::string& screenName) override;
    // The backend reports ad revenue by itself: nothing to do here.
    void LogAdImpression(double value, const std::string& currencyCode, const std::string& adNetwork,
                         const std::string& unitId, const std::string& placementId) override;
    void IncrementUserProperty(const std::string& propertyName, int value) override;

    // The backend user's id once the sink is initialised and a user is signed in; else empty.
    std::string GetUserId() override;
    bool IsInitialized() const { return initialized.load(); }
    size_t PendingDeliveries() const { return pending_.size(); }

    UserIdChangedAnnouncement OnUserIdChanged;

private:
    struct SignInState;

    static void HandleLog(engine::LogLevel type, std::string_view message);
    void SetUserId(const engine::backend::BackendUser& user);
    bool Ready() const { return ready_; }
    void Enqueue(std::function<void()> delivery);
    engine::Task<> WaitForModuleToInitialize();
    void RunQueued(const std::function<void()>& delivery);

    void DeliverEvent(const std::string& eventType, const std::vector<AnalyticsParameter>& parameters);
    void DeliverUserProperty(const std::string& propertyName, const std::string& propertyValue);
    void DeliverScreen(const std::string& screenName);
    void DeliverIncrement(const std::string& propertyName, int value);

    std::atomic<bool> initialized{false};
    std::vector<engine::backend::BackendParameter> eventParameters;
    Logging::ILogger& logger;

    bool ready_ = false;       // initialised and the SDK check has run: deliveries go through at once
    bool waiting_ = false;     // the waiting task runs
    bool dropWarned_ = false;  // the warning of this wait was written
    std::deque<std::function<void()>> pending_;
    engine::CancellationTokenSource life_;
    std::shared_ptr<SignInState> signIn_;
    int logListener_ = 0;
};

}  // namespace ZizivodiVuruv::Firebase::Analytics::Wrappers
