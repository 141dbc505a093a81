#pragma once
// A character's talk on the map: each time its tooltip shows, a new line at random from the
// lines the player's progress allows (never the same line twice in a row when there is a
// choice). The lines of every unlocked pet shop count, up to the first shop still locked, each
// for the level its player plays next there.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}
namespace Voredude::UI {
class MessageTooltip;
}

namespace Voredude::Idle {

class FlavourTextData;

class FlavourTextComponent : public engine::Behaviour {
public:
    void UpdateText();
    const std::string& CurrentFlavourTextKey() const { return _currentFlavourTextKey; }
    const std::vector<std::string>& AvailableFlavourTextKeys() const { return _availableFlavourTextKeys; }

    // The built-in look: a speech bubble on `popups` (a screen canvas) that floats over
    // `character`, shown by a tap on the character on the map.
    static FlavourTextComponent* Create(engine::GameObject* popups, engine::GameObject* character,
                                        std::shared_ptr<const FlavourTextData> data);

    // Designer fields.
    std::shared_ptr<const FlavourTextData> _flavourTextData;
    ::Voredude::UI::MessageTooltip* _tooltip = nullptr;
    engine::ui::Text* _tooltipText = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void FindAvailableFlavourTexts();

    std::vector<std::string> _availableFlavourTextKeys;
    std::string _currentFlavourTextKey;
    engine::ScopedConnection _shown;
    // Its own draws: which line shows never changes what a seeded play draws.
    engine::Random _random{0xf1a70u};
};

}  // namespace Voredude::Idle
