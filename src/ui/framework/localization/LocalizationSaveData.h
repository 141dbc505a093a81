#pragma once
// The player's chosen locale as a save module (table "LocalizationDao" in "SaveData.db", one
// column LocaleCode) and its serializer. Until the save service lands, the module's change
// notification is a plain signal that the save service listens to.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"

namespace Voredude::Localization {

struct LocalizationDao {
    static constexpr const char* TableName = "LocalizationDao";
    std::string LocaleCode;  // primary key
    LocalizationDao() = default;
    explicit LocalizationDao(std::string code) : LocaleCode(std::move(code)) {}
    std::string ToString() const { return "Voredude.Localization.LocalizationDao"; }
};

class LocalizationSaveData {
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
    // Sets the code (creating the data when absent) and raises Changed, which saves the table.
    void UpdateData(const std::string& code);
    engine::Signal<> Changed;

private:
    std::optional<Data> _data;
};

class LocalizationSaveDataSerializer {
public:
    static const LocalizationDao Default;
    // No rows: the Default row's code (empty). Several: the first, with a warning.
    static std::unique_ptr<LocalizationSaveData> Deserialize(const std::vector<LocalizationDao>& rows);
    // Exactly one row.
    static void Serialize(const LocalizationSaveData& module, std::vector<LocalizationDao>& rows);
};

}  // namespace Voredude::Localization
