#pragma once
// The economy's way to its save modules: asked at every use, never kept, because taking over
// the cloud copy replaces the save's modules.
#include "core/GameServices.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"

namespace Voredude::Economy {

// The module of the current save, or none while there is no save (tools, tests without one).
template <typename T>
T* CurrentSaveModule() {
    auto* service = ServiceLocator::GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    return save ? save->GetData<T>() : nullptr;
}

}  // namespace Voredude::Economy
