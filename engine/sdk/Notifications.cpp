/*
 * Keeps posted notifications in memory and judges them against the engine clock. Posted entries
 * stay in scheduled_ after delivery, until they are cancelled or reset; delivered_ marks the ids
 * that Tick has already announced through Received, so one posting is not announced twice.
 * Permission requests run as coroutines under the token of life_, which Reset cancels and
 * replaces.
 */
#include "engine/sdk/Notifications.h"

#include <algorithm>

#include "engine/backend/StandInRecord.h"
#include "engine/core/Clock.h"
#include "engine/core/Task.h"

namespace engine::sdk {

Notifications& Notifications::Instance() {
    static Notifications instance;
    return instance;
}

void Notifications::CreateChannel(NotificationChannel channel) {
    std::erase_if(channels_, [&](const NotificationChannel& c) { return c.id == channel.id; });
    channels_.push_back(std::move(channel));
}

Task<AuthorizationStatus> Notifications::RequestAuthorization() {
    ++authorizationRequests_;
    // The scope is in place while Answer starts, which ties the request to life_ and lets Reset
    // end it.
    CancellationScope scope(life_.Token());
    return Answer(delayMs_);
}

Task<AuthorizationStatus> Notifications::Answer(std::optional<int> delayMs) {
    if (authorization_ == AuthorizationStatus::DeniedDontAskAgain) co_return authorization_;
    ++pendingRequests_;
    // Lowers the count from a destructor, so a request ended by cancellation during its wait is
    // uncounted just like an answered one.
    struct Pending {
        int& count;
        ~Pending() { --count; }
    } pending{pendingRequests_};
    if (!delayMs) {
        auto never = [] { return false; };
        co_await WaitUntil(never);
    } else if (*delayMs > 0) {
        co_await DelayRealtime(*delayMs);
    }
    // Read after the wait, so an answer set while the request is pending is the one given.
    authorization_ = answer_;
    co_return authorization_;
}

void Notifications::Record(const char* what, const LocalNotification& n) {
    backend::AppendStandInRecord(
        RecordFile, std::string(what) + " id=" + std::to_string(n.id) + " title=" +
                        backend::QuoteForRecord(n.title) + " text=" + backend::QuoteForRecord(n.text) +
                        " fire=" + n.fireTime.ToUniversalTime().ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss'Z'"));
}

void Notifications::Schedule(LocalNotification notification) {
    std::erase_if(scheduled_, [&](const LocalNotification& n) { return n.id == notification.id; });
    // Clears the mark of an earlier posting under this id, otherwise Tick would skip the new one.
    delivered_.erase(notification.id);
    // Must come before the move below, which takes the strings out of notification.
    Record("scheduled", notification);
    scheduled_.push_back(std::move(notification));
}

void Notifications::UpdateScheduled(LocalNotification notification) {
    auto it = std::find_if(scheduled_.begin(), scheduled_.end(),
                           [&](const LocalNotification& n) { return n.id == notification.id; });
    if (it == scheduled_.end()) return;
    Record("scheduled", notification);
    *it = std::move(notification);
}

void Notifications::Cancel(int id) {
    auto it = std::find_if(scheduled_.begin(), scheduled_.end(),
                           [&](const LocalNotification& n) { return n.id == id; });
    if (it != scheduled_.end()) {
        Record("cancelled", *it);
        scheduled_.erase(it);
    } else {
        backend::AppendStandInRecord(RecordFile, "cancelled id=" + std::to_string(id) + " (nothing posted)");
    }
    delivered_.erase(id);
    // Ids are listed even when nothing was posted under them, and a repeated cancel lists the id
    // again.
    cancelled_.push_back(id);
}

void Notifications::CancelAll() {
    for (const auto& n : scheduled_) {
        Record("cancelled", n);
        cancelled_.push_back(n.id);
    }
    scheduled_.clear();
    delivered_.clear();
}

int Notifications::Status(int id) const {
    if (statusUnavailable_) return StatusUnavailable;
    auto it = std::find_if(scheduled_.begin(), scheduled_.end(),
                           [&](const LocalNotification& n) { return n.id == id; });
    if (it == scheduled_.end()) return StatusUnknown;
    // The clock alone is enough: with a fire time of 12:00 the status is delivered from 12:00 on,
    // even if Tick has not run yet.
    if (delivered_.count(id) || it->fireTime.ToUniversalTime() <= Clock::Current().UtcNow())
        return StatusDelivered;
    return StatusScheduled;
}

void Notifications::Tick() {
    const DateTime now = Clock::Current().UtcNow();
    // Due entries are marked and copied first and announced afterwards, because a Received handler
    // may call Schedule or Cancel and change scheduled_ during the loop.
    std::vector<LocalNotification> due;
    for (const auto& n : scheduled_) {
        if (!delivered_.count(n.id) && n.fireTime.ToUniversalTime() <= now) {
            delivered_[n.id] = true;
            due.push_back(n);
        }
    }
    for (const auto& n : due) {
        backend::AppendStandInRecord(RecordFile, "delivered id=" + std::to_string(n.id));
        Received.Emit(n);
    }
}

void Notifications::Reset() {
    // Cancelled before the replacement, so waiting requests end while later ones get a fresh
    // token. pendingRequests_ is left out of the reset because each ending request lowers it
    // itself.
    life_.Cancel();
    life_ = CancellationTokenSource();
    channels_.clear();
    authorization_ = AuthorizationStatus::NotDetermined;
    answer_ = AuthorizationStatus::Authorized;
    authorizationRequests_ = 0;
    delayMs_ = 0;
    sdkLevel_ = 33;
    statusUnavailable_ = false;
    scheduled_.clear();
    delivered_.clear();
    cancelled_.clear();
    Received.Clear();
}

}  // namespace engine::sdk
