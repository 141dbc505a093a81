/*
 * Keeps a copy of one table's entries as constants, filled at construction and refilled at each
 * locale change it is told of. Lookups read the copy and do not go back to the table.
 */
#include "ui/framework/localization/TableConstantProvider.h"

#include "engine/core/Log.h"

namespace Voredude::Localization {

TableConstantProvider::TableConstantProvider(std::string tableReference,
                                             engine::localization::LocalizationSettings& package)
    : _tableReference(std::move(tableReference)), package_(package) {
    Rebuild(package_.SelectedLocale());
}

void TableConstantProvider::HandleLocaleChanged(const engine::localization::Locale& locale) {
    Rebuild(&locale);
}

void TableConstantProvider::Rebuild(const engine::localization::Locale* locale) {
    // Cleared before the table is looked up, so a locale without the table does not keep the
    // previous locale's constants.
    _constants.clear();
    const auto* table = package_.GetTable(_tableReference, locale);
    if (!table) {
        engine::Log::Error("[Localization] The constants table '" + _tableReference +
                           "' does not exist for locale '" + (locale ? locale->code : std::string("none")) +
                           "'; it gives no constants");
        return;
    }
    for (const auto& [key, text] : table->Entries()) _constants.emplace(key, text);
}

}  // namespace Voredude::Localization
