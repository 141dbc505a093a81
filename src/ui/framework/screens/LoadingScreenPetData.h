#pragma once
// The pet figures the loading screen shows: four template references, loaded on first use
// into a list in the order bird, cat, rodent, dog.
#include <vector>

#include "ui/framework/screens/ScreenDependencies.h"

namespace Voredude::UI::Screens {

struct LoadingScreenPetData {
    ObjectTemplateReference _birdReference;
    ObjectTemplateReference _catReference;
    ObjectTemplateReference _rodentReference;
    ObjectTemplateReference _dogReference;

    // Loads the four references while the list is empty, then returns the same list.
    const std::vector<ObjectTemplate>& Templates();

private:
    std::vector<ObjectTemplate> templates_;
};

}  // namespace Voredude::UI::Screens
