/*
 * Loads the pet templates once and returns the cached list afterwards.
 */
#include "ui/framework/screens/LoadingScreenPetData.h"

namespace Voredude::UI::Screens {

const std::vector<ObjectTemplate>& LoadingScreenPetData::Templates() {
    if (templates_.empty()) {
        templates_.reserve(4);
        // A failed load still adds an empty template, so callers test each entry.
        templates_.push_back(_birdReference.Load());
        templates_.push_back(_catReference.Load());
        templates_.push_back(_rodentReference.Load());
        templates_.push_back(_dogReference.Load());
    }
    return templates_;
}

}  // namespace Voredude::UI::Screens
