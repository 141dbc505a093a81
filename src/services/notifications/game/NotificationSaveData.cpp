/*
 * Converts the notifications switch between its database rows and the module held in memory.
 * Reading tolerates zero or several rows, while writing produces one.
 */
#include "services/notifications/game/NotificationSaveData.h"

#include "engine/core/Log.h"
#include "persistence/save/SaveDataModuleSerializerTasks.h"

namespace Voredude::Notification {

// Also the answer of the game's NotificationService when there is no save module to ask.
const NotificationSaveDao NotificationSaveDataSerializer::Default{true};

// The value is set before the change is reported, so whoever reacts reads the new one. Setting the
// same value again reports too.
void NotificationSaveData::SetEnabled(bool isEnabled) {
    _isEnabled = isEnabled;
    InvokeChanged();
}

std::unique_ptr<NotificationSaveData> NotificationSaveDataSerializer::Deserialize(
    const std::vector<NotificationSaveDao>& rows) {
    if (rows.empty()) return std::make_unique<NotificationSaveData>(Default.IsEnabled);
    if (rows.size() > 1) {
        std::string message =
            "Multiple entries found in 'NotificationSaveData' database. Only the first will be used:\n";
        for (size_t i = 0; i < rows.size(); ++i) {
            message += "  [" + std::to_string(i) + "]: " + rows[i].ToString() + "\n";
        }
        engine::Log::Warning(message);
    }
    return std::make_unique<NotificationSaveData>(rows.front().IsEnabled);
}

// Appends without clearing. Deserialize takes the first row, so `rows` must come in empty for this
// value to be the one read back.
void NotificationSaveDataSerializer::Serialize(const NotificationSaveData& module,
                                               std::vector<NotificationSaveDao>& rows) {
    rows.emplace_back(module.IsEnabled());
}

}  // namespace Voredude::Notification
