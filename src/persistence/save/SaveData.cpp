/*
 * Links a save to the change signals of its modules and tells a fresh save by the empty id in its
 * core module.
 */
#include "persistence/save/SaveData.h"

#include <stdexcept>

#include "persistence/save/CoreSaveData.h"

namespace Voredude::SaveService {

SaveData::SaveData(std::vector<std::unique_ptr<SaveDataModule>> saves) : modules_(std::move(saves)) {
    subscriptions_.reserve(modules_.size());
    for (const auto& module : modules_) {
        // The handler captures this, so the connections are kept as members; declared after
        // modules_, they are destroyed before the modules.
        subscriptions_.emplace_back(
            module->OnChanged.Connect([this](SaveDataModule& changed) { HandleModuleChanged(changed); }));
    }
}

bool SaveDataExtensions::IsFreshSave(const SaveData& saveData) {
    const auto* core = saveData.GetData<CoreSaveData>();
    if (!core) throw std::logic_error("the save has no core module");
    return core->Id().empty();
}

}  // namespace Voredude::SaveService
