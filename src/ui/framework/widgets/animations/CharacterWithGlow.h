#pragma once
// The animated character picture of the unlock popups: a glow turning once every 16 s,
// wiggling stars, two pulsing exclamation marks and a speech bubble that springs in.
#include <string>
#include <vector>

#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace Voredude::UI {

namespace Tweeners {
class WiggleTween;
}

class CharacterWithGlow : public engine::Behaviour {
public:
    void PlayEffects();
    void SetText(const std::string& text);
    // Completes 500 ms after the bubble started to spring in.
    engine::Task<> PlaySpeechBubble();

    // Designer fields.
    engine::GameObject* _glowEffect = nullptr;
    std::vector<Tweeners::WiggleTween*> _starTweens;
    engine::GameObject* _exclamationA = nullptr;
    engine::GameObject* _exclamationB = nullptr;
    engine::GameObject* _speechBubbleTransform = nullptr;
    engine::ui::CanvasGroup* _speechBubbleGroup = nullptr;
    engine::ui::Text* _text = nullptr;

private:
    engine::Task<> SpeechBubble();
};

}  // namespace Voredude::UI
