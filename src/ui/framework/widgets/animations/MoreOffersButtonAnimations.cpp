/*
 * Builds the button's pulse once and keeps its handle for Pulse(). Without a holder no sequence is
 * made.
 */
#include "ui/framework/widgets/animations/MoreOffersButtonAnimations.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"

namespace Voredude::UI {

using namespace engine::tween;

void MoreOffersButtonAnimations::Start() {
    if (!_buttonHolder) return;
    _buttonHolder->SetLocalScale({1, 1, 1});
    // By default one round takes 1.6 + 0.8 + 0.6 = 3 s, and it ends at the scale of 1 set above,
    // where the next begins.
    pulse_ = NewSequence()
                 .AppendInterval(_scaleUpDelay)
                 .Append(Scale(_buttonHolder, _scaleUpSize, _scaleUpTime).SetEase(_scaleUpEaseType))
                 .Append(Scale(_buttonHolder, 1.0f, _scaleDownTime).SetEase(_scaleDownEaseType))
                 .SetLoops(-1, LoopType::Restart)
                 .SetDelay(_startDelay)
                 .SetLink(_buttonHolder);
}

}  // namespace Voredude::UI
