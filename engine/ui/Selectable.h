#pragma once
// Base of the controls (Button, Toggle, Slider): interactable or not (also switched off by a
// CanvasGroup above it), a state (normal, highlighted under the pointer, pressed, disabled) and
// a transition that shows the state on its target graphic: a colour tint or a sprite swap.
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {

class Graphic;
class Image;

enum class Transition { None, ColorTint, SpriteSwap };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

struct SpriteState {
    SpritePtr highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Interactable, and no CanvasGroup above it switches interaction off.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return targetGraphic_; }
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
    Image* GetImage() const;
    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    const SpriteState& GetSpriteState() const { return spriteState_; }
    void SetSpriteState(const SpriteState& s) { spriteState_ = s; }

    SelectionState CurrentSelectionState() const;
    bool IsPointerInside() const { return pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update(float deltaTime) override;
    // Shows the current state (at once, or faded over the colour block's duration).
    void ApplyState(bool instant);

private:
    bool interactable_ = true;
    Graphic* targetGraphic_ = nullptr;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    SpriteState spriteState_;
    bool pointerInside_ = false, pointerDown_ = false;
    SelectionState shown_ = SelectionState::Normal;
    bool shownOnce_ = false;
};

}  // namespace engine::ui
