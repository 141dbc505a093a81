#include "services/notifications/NotificationService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/Notifications.h"

namespace ZizivodiVuruv::Notifications {

namespace {

// Completes when the request is answered or the time is up, whichever comes first; the
// request task is left to run on.
engine::Task<> WaitForAnswer(int timeoutMilliseconds) {
    auto request = std::make_shared<engine::Task<engine::sdk::AuthorizationStatus>>(
        engine::sdk::Notifications::Instance().RequestAuthorization());
    double start = engine::Time::RealtimeSinceStartup();
    auto answeredOrLate = [request, start, timeoutMilliseconds] {
        return request->IsCompleted() ||
               (engine::Time::RealtimeSinceStartup() - start) * 1000.0 >= timeoutMilliseconds;
    };
    co_await engine::WaitUntil(answeredOrLate);
    if (!request->IsCompleted()) {
        engine::Log::Warning(
            "[Notifications] No answer to the notification permission request in time; going on");
    } else if (request->IsFaulted() || request->IsCanceled()) {
        request->Exception();  // seen; the status stays as the platform has it
    }
}

}  // namespace

engine::Task<std::unique_ptr<NotificationService>> NotificationService::Create(
    std::string channelId, std::string channelName, std::string channelDescription, bool requestAuthorization,
    int authorizationTimeoutMilliseconds) {
    auto& platform = engine::sdk::Notifications::Instance();
    platform.CreateChannel({channelId, std::move(channelName), std::move(channelDescription)});
    std::unique_ptr<NotificationService> service(new NotificationService(std::move(channelId)));
    if (requestAuthorization && platform.Authorization() != engine::sdk::AuthorizationStatus::Authorized) {
        co_await WaitForAnswer(authorizationTimeoutMilliseconds);
    }
    co_return service;
}

bool NotificationService::IsAuthorized() const {
    return engine::sdk::Notifications::Instance().Authorization() ==
           engine::sdk::AuthorizationStatus::Authorized;
}

}  // namespace ZizivodiVuruv::Notifications
