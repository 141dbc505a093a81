#pragma once
// The player's chosen locale as a save module (table "LocalizationDao" in "SaveData.db", one
// column LocaleCode) and its serializer. Start-up adds the serializer to the save's serializer
// table (SaveDataModuleSerializers) before it makes the save service.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace Voredude::Localization {

struct LocalizationDao {
    static constexpr const char* TableName = "LocalizationDao";
    std::string LocaleCode;  // primary key
    LocalizationDao() = default;
    explicit LocalizationDao(std::string code) : LocaleCode(std::move(code)) {}
    std::string ToString() const { return "Voredude.Localization.LocalizationDao"; }

    static ZizivodiVuruv::Database::RecordDescriptor<LocalizationDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<LocalizationDao>(TableName, PrimaryKey("LocaleCode", &LocalizationDao::LocaleCode));
    }
};

class LocalizationSaveData final : public SaveService::SaveDataModule {
public:
    class Data {
    public:
        explicit Data(std::string code) : _localeCode(std::move(code)) {}
        const std::string& LocaleCode() const { return _localeCode; }
        void SetLocaleCode(std::string code) { _localeCode = std::move(code); }

    private:
        std::string _localeCode;
    };

    LocalizationSaveData() = default;
    explicit LocalizationSaveData(std::optional<Data> data) : _data(std::move(data)) {}

    // Absent when the module was never filled.
    const Data* LocalizationData() const { return _data ? &*_data : nullptr; }
    // Sets the code (creating the data when absent) and reports the change, on which the save
    // service writes the table.
    void UpdateData(const std::string& code);

private:
    std::optional<Data> _data;
};

class LocalizationSaveDataSerializer final
    : public SaveService::SaveDataModuleSerializer<LocalizationSaveData, LocalizationDao> {
public:
    static const LocalizationDao Default;
    // No rows: the Default row's code (empty). Several: the first, with a warning.
    std::unique_ptr<LocalizationSaveData> Deserialize(const std::vector<LocalizationDao>& rows) override;
    // Exactly one row.
    void Serialize(const LocalizationSaveData& module, std::vector<LocalizationDao>& rows) override;
};

}  // namespace Voredude::Localization
