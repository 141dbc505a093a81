/*
 * Supplies the default Setup and Complete that subclasses extend or call.
 */
#include "ui/framework/widgets/tweeners/Tweener.h"

namespace Voredude::UI::Tweeners {

void Tweener::Setup() {
    if (_playOnAwake) Play();
}

void Tweener::Complete() {
    OnCompleted.Emit();
}

}  // namespace Voredude::UI::Tweeners
