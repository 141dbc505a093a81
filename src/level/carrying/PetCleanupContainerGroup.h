#pragma once
// The slot row where checked-out pets without a cage wait for their owners. Its slots are
// made when the group starts: a row along x from the slots root, each on the surface below it
// and drawn so that nearer slots cover farther ones.
#include <string>

#include "level/carrying/ObjectContainerGroup.h"

namespace Voredude::Gameplay {

class PetCleanupContainerGroup : public ObjectContainerGroup {
public:
    struct Settings {
        int SlotCount = 0;
        float SlotSpacing = 0;  // world units
        bool ReverseArrangement = false;
        engine::GameObject* SlotsRoot = nullptr;
        std::string LayerOverride;
    };
    void Configure(Settings settings) { _settings = std::move(settings); }
    const Settings& GetSettings() const { return _settings; }

    void Setup() override;
    // Into the first free slot; a pet gets the checked-out effect. No OnAdded.
    void Store(ICarriableObject* object) override;

private:
    void CreateSlot(int index);
    Settings _settings;
};

}  // namespace Voredude::Gameplay
