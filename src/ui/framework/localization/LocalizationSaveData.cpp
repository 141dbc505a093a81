/*
 * Turns the locale table's rows into a save module and back, and lets the running game change the
 * stored code. Reading gives a module that has data even when there were no rows.
 */
#include "ui/framework/localization/LocalizationSaveData.h"

#include "engine/core/Log.h"
#include "persistence/save/SaveDataModuleSerializerTasks.h"

namespace Voredude::Localization {

const LocalizationDao LocalizationSaveDataSerializer::Default{""};

// The new code is not compared with the old one, so setting the same code again also reports a
// change.
void LocalizationSaveData::UpdateData(const std::string& code) {
    if (_data) {
        _data->SetLocaleCode(code);
    } else {
        _data.emplace(code);
    }
    InvokeChanged();
}

std::unique_ptr<LocalizationSaveData> LocalizationSaveDataSerializer::Deserialize(
    const std::vector<LocalizationDao>& rows) {
    if (rows.empty())
        return std::make_unique<LocalizationSaveData>(LocalizationSaveData::Data(Default.LocaleCode));
    if (rows.size() > 1) {
        std::string message =
            "Multiple entries found in 'LocalizationSaveData' database. Only the first will be used:\n";
        // With two rows the message lists [0] and [1], and row 0 supplies the code.
        for (size_t i = 0; i < rows.size(); ++i) {
            message += "  [" + std::to_string(i) + "]: " + rows[i].ToString() + "\n";
        }
        engine::Log::Warning(message);
    }
    return std::make_unique<LocalizationSaveData>(LocalizationSaveData::Data(rows.front().LocaleCode));
}

void LocalizationSaveDataSerializer::Serialize(const LocalizationSaveData& module,
                                               std::vector<LocalizationDao>& rows) {
    // A default-constructed module holds no data and is written with the Default row's code.
    const auto* data = module.LocalizationData();
    rows.emplace_back(data ? data->LocaleCode() : Default.LocaleCode);
}

}  // namespace Voredude::Localization
