/*
 * Sets the image's enabled flag from the base class's count, skipping an unset image.
 */
#include "ui/framework/widgets/layout/EnableImageIfAnyChildsEnabled.h"

#include "engine/ui/Image.h"

namespace Voredude::UI {

void EnableImageIfAnyChildsEnabled::Apply(int activeChildren) {
    if (auto* image = _targetImage.Get()) image->SetEnabled(activeChildren > 0);
}

}  // namespace Voredude::UI
