#pragma once
// The economy's way to its save modules: asked at every use, never kept, because taking over
// the cloud copy replaces the save's modules.
#include "core/GameServices.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"

namespace Voredude::Economy {

// The module of the current save, or none while there is no save (tools, tests without one).
// Some are asked for every frame: the place where the last answer stood in the last save asked
// is tried first, and taken when that save still holds that module there and it is a T (a save's
// modules are fixed for its life and hold one module of each kind); else the save is searched.
template <typename T>
T* CurrentSaveModule() {
    auto* service = ServiceLocator::GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    if (!save) return nullptr;
    static const SaveService::SaveData* lastSave = nullptr;
    static const SaveService::SaveDataModule* lastModule = nullptr;
    static size_t lastIndex = 0;
    const auto& modules = save->Modules();
    if (save == lastSave && lastIndex < modules.size() && modules[lastIndex].get() == lastModule) {
        if (auto* found = dynamic_cast<T*>(modules[lastIndex].get())) return found;
    }
    for (size_t i = 0; i < modules.size(); ++i) {
        if (auto* found = dynamic_cast<T*>(modules[i].get())) {
            lastSave = save;
            lastModule = modules[i].get();
            lastIndex = i;
            return found;
        }
    }
    return nullptr;
}

}  // namespace Voredude::Economy
