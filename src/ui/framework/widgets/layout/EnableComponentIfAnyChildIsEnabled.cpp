/*
 * Turns the base class's count into an enabled flag, skipping an unset component.
 */
#include "ui/framework/widgets/layout/EnableComponentIfAnyChildIsEnabled.h"

namespace Voredude::UI::UiUtil {

void EnableComponentIfAnyChildIsEnabled::Apply(int activeChildren) {
    if (auto* target = component.Get()) target->SetEnabled(activeChildren > 0);
}

}  // namespace Voredude::UI::UiUtil
