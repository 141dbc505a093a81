#pragma once
// The upgrade screen's two controls a tutorial points at: the purchase of the selected
// station's next level and its instant delivery.
#include "engine/scene/Behaviour.h"

namespace Voredude::Dialogues {
class TutorialHighlight;
}

namespace Voredude::Idle::UI::Upgrade {

class CatalogueItemHighlight : public engine::Behaviour {
public:
    Dialogues::TutorialHighlight* Purchase() const { return _purchase; }
    Dialogues::TutorialHighlight* InstantDelivery() const { return _instantDelivery; }

    Dialogues::TutorialHighlight* _purchase = nullptr;
    Dialogues::TutorialHighlight* _instantDelivery = nullptr;
};

}  // namespace Voredude::Idle::UI::Upgrade
