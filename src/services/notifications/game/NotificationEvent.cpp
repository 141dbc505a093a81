/*
 * Ties a notification group's lifetime to its registration with the game's notification service,
 * and gives the group its localized texts. Both services are looked up once, at construction, so
 * they must be in GameServices before a group is made.
 */
#include "services/notifications/game/NotificationEvent.h"

#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "services/notifications/game/INotifyService.h"
#include "ui/framework/localization/ILocalizationService.h"

namespace Voredude::Notification {

using ServiceLocator::GameServices;

NotificationEvent::NotificationEvent()
    : _notifyService(GameServices::GetService<INotifyService>()),
      _localizationService(GameServices::GetService<Localization::ILocalizationService>()) {
    if (_notifyService) {
        _notifyService->Register(*this);
    } else {
        engine::Log::Warning("[Notifications] No notification service: this group schedules nothing");
    }
}

// The service is looked up again and compared with the stored pointer: if it has been removed or
// replaced since, the stored pointer is not called.
NotificationEvent::~NotificationEvent() {
    if (_notifyService && GameServices::GetService<INotifyService>() == _notifyService)
        _notifyService->Unregister(*this);
}

std::string NotificationEvent::Text(const std::string& entry,
                                    const engine::localization::Arguments* args) const {
    if (!_localizationService) {
        engine::Log::Warning(std::string("[Notifications] No localization service for '") +
                             NotificationTable + "/" + entry + "'; showing the key");
        return entry;
    }
    try {
        return _localizationService->GetLocalizedString(NotificationTable, entry, args);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[Notifications] Could not read '") + NotificationTable + "/" + entry +
                           "': " + e.what() + "; showing the key");
    }
    // Reached only after the catch above, so a failed lookup costs the translation and not the
    // notification.
    return entry;
}

}  // namespace Voredude::Notification
