#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
#include "persistence/save/SaveDataModule.h"

namespace Voredude::SaveService {

// The player's progress: an ordered set of save modules, one per feature. The save owns its
// modules and listens to each of them for as long as it lives, so a module belongs to the one
// save built over it.
class SaveData {
public:
    using ModuleChangedHandler = std::function<void(SaveData&, SaveDataModule&)>;

    explicit SaveData(std::vector<std::unique_ptr<SaveDataModule>> saves);
    SaveData(const SaveData&) = delete;
    SaveData& operator=(const SaveData&) = delete;

    // Raised with this save and the module whenever one of its modules reports a change.
    engine::Signal<SaveData&, SaveDataModule&> OnChanged;

    const std::vector<std::unique_ptr<SaveDataModule>>& Modules() const { return modules_; }

    // The first module (in list order) that is a T, or nullptr.
    template <typename T>
    T* GetData() const {
        for (const auto& module : modules_) {
            if (auto* found = dynamic_cast<T*>(module.get())) return found;
        }
        return nullptr;
    }

private:
    void HandleModuleChanged(SaveDataModule& module) { OnChanged.Emit(*this, module); }

    std::vector<std::unique_ptr<SaveDataModule>> modules_;
    std::vector<engine::ScopedConnection> subscriptions_;
};

using SaveDataPtr = std::shared_ptr<SaveData>;

class SaveDataExtensions {
public:
    // Whether the save has never been changed: its core module has no id yet. A save without a
    // core module is a programming error (std::logic_error).
    static bool IsFreshSave(const SaveData& saveData);
};

}  // namespace Voredude::SaveService
