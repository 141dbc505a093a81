#pragma once
#include <functional>

#include "engine/core/Signal.h"

namespace Voredude::SaveService {

// Base of every save module: one feature's persisted state, kept in memory. Every operation
// that changes that state changes memory first and then calls InvokeChanged() once; the save
// service writes the module's table at once.
class SaveDataModule {
public:
    using Handler = std::function<void(SaveDataModule&)>;

    SaveDataModule() = default;
    virtual ~SaveDataModule() = default;
    SaveDataModule(const SaveDataModule&) = delete;
    SaveDataModule& operator=(const SaveDataModule&) = delete;

    // Raised with the module itself by InvokeChanged.
    engine::Signal<SaveDataModule&> OnChanged;

    virtual void InvokeChanged() { OnChanged.Emit(*this); }
};

}  // namespace Voredude::SaveService
