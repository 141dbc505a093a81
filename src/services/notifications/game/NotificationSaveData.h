#pragma once
// The player's notifications switch as a save module: table "NotificationSaveDao" of
// "SaveData.db", one row with the column IsEnabled and no primary key. A new save has
// notifications on. Start-up adds the serializer to the save's serializer table.
#include <memory>
#include <string>
#include <vector>

#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace Voredude::Notification {

struct NotificationSaveDao {
    static constexpr const char* TableName = "NotificationSaveDao";
    bool IsEnabled = true;

    NotificationSaveDao() = default;
    explicit NotificationSaveDao(bool isEnabled) : IsEnabled(isEnabled) {}
    std::string ToString() const {
        return std::string("Notification enabled: '") + (IsEnabled ? "True" : "False") + "'";
    }

    static ZizivodiVuruv::Database::RecordDescriptor<NotificationSaveDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<NotificationSaveDao>(TableName, Column("IsEnabled", &NotificationSaveDao::IsEnabled));
    }
};

class NotificationSaveData final : public SaveService::SaveDataModule {
public:
    explicit NotificationSaveData(bool isEnabled) : _isEnabled(isEnabled) {}
    bool IsEnabled() const { return _isEnabled; }
    // Sets the switch and reports the change, on which the save service writes the table.
    void SetEnabled(bool isEnabled);

private:
    bool _isEnabled;
};

class NotificationSaveDataSerializer final
    : public SaveService::SaveDataModuleSerializer<NotificationSaveData, NotificationSaveDao> {
public:
    static const NotificationSaveDao Default;
    // No row: the Default (enabled). Several: the first, with a warning naming them all.
    std::unique_ptr<NotificationSaveData> Deserialize(const std::vector<NotificationSaveDao>& rows) override;
    void Serialize(const NotificationSaveData& module, std::vector<NotificationSaveDao>& rows) override;
};

}  // namespace Voredude::Notification
