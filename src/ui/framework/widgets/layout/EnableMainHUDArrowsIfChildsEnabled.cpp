/*
 * Gives all set arrows the same state from the count: 3 disables them, 4 enables them.
 */
#include "ui/framework/widgets/layout/EnableMainHUDArrowsIfChildsEnabled.h"

namespace Voredude::UI::UiUtil {

void EnableMainHUDArrowsIfChildsEnabled::Apply(int activeChildren) {
    for (auto& arrow : _arrows) {
        if (auto* a = arrow.Get()) a->SetEnabled(activeChildren > kVisibleWithoutArrows);
    }
}

}  // namespace Voredude::UI::UiUtil
