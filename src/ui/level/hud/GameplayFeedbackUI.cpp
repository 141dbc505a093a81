/*
 * Builds a floating item in code and runs its tweens. Spawn assembles the object, Setup fills in
 * the icon and amount, and the caller then picks a motion. The rise, the flight and the shrink all
 * end in Complete, which raises OnCompleted. The rise leaves the item alive so that a listener can
 * start a closing motion, while the flight and the shrink destroy it. A listener meant for the
 * rise alone therefore has to disconnect before the next motion ends.
 */
#include "ui/level/hud/GameplayFeedbackUI.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::Gameplay::UI {

using Kit = Voredude::UI::ScreenLayoutKit;

GameplayFeedbackUI* GameplayFeedbackUI::Spawn(engine::GameObject* parent, engine::Vector3 position) {
    auto* rect = engine::ui::CreateRect("GameplayFeedbackUI", parent);
    rect->SetSizeDelta({240, 110});
    auto* go = &rect->GetGameObject();
    // Kept inactive while it is assembled, so the component has its fields set before the object
    // becomes active.
    go->SetActive(false);
    auto* group = go->AddComponent<engine::ui::CanvasGroup>();
    // The item floats over the HUD and must let taps through to what lies beneath it.
    group->SetBlocksRaycasts(false);
    auto* icon = Kit::Label(Kit::Place(go, "Icon", {0.5f, 0.5f}, {100, 100}, {-60, 0}), "", 80, Kit::kInk);
    icon->SetRichText(true);
    // The amount on a light pill, readable over the floor and the characters alike.
    auto* pill = Kit::Place(go, "AmountPill", {0.5f, 0.5f}, {140, 76}, {60, 0});
    Kit::Panel(pill, {1, 1, 1, 0.9f}, 38);
    auto* amount = Kit::Label(Kit::Fill(&pill->GetGameObject(), "Amount"), "", 48, Kit::kDeepTeal, true);
    auto* item = go->AddComponent<GameplayFeedbackUI>();
    item->_canvasGroup = group;
    item->_paymentImage = icon;
    item->_totalPaidText = amount;
    go->SetActive(true);
    go->SetPosition(position);
    return item;
}

void GameplayFeedbackUI::Setup(const std::string& icon, int increment) {
    _increment = increment;
    if (_paymentImage) _paymentImage->SetText(SpriteTag(icon));
    if (_totalPaidText) {
        _totalPaidText->SetText("+" + std::to_string(increment));
        // The amount's pill, when it has one, comes and goes with it.
        auto* amount = &_totalPaidText->GetGameObject();
        // The parent counts as the pill only when it is not the item itself; otherwise an
        // increment of 1 would hide the whole item, icon included.
        auto* shown = amount->Parent() && amount->Parent() != &GetGameObject() ? amount->Parent() : amount;
        shown->SetActive(increment > 1);
        amount->SetActive(increment > 1);
        // A lone icon stands centred where it rose.
        if (auto* iconRect = _paymentImage
                                 ? _paymentImage->GetGameObject().GetComponent<engine::ui::RectTransform>()
                                 : nullptr) {
            // With an increment of 5 the icon sits at -60, beside the pill at 60; with 1 the pill
            // is hidden and the icon moves to 0.
            iconRect->SetAnchoredPosition({increment > 1 ? -60.0f : 0.0f, 0});
        }
    }
}

void GameplayFeedbackUI::PlayVerticalMovementAnimation(engine::Vector3 position) {
    // The end value is a distance, not a height: with the default 80, an item at y 300 rises to
    // 380.
    engine::tween::MoveY(&GetGameObject(), position.y + _verticalMovementEndValue, _verticalMovementDuration)
        .SetUpdate(true)
        .SetLink(&GetGameObject())
        .OnComplete([this] { Complete(false); });
}

void GameplayFeedbackUI::MoveToTargetAndDestroy(engine::Vector3 target) {
    engine::tween::Move(&GetGameObject(), target, _moveToTargetDuration)
        .SetUpdate(true)
        .SetLink(&GetGameObject())
        .OnComplete([this] { Complete(true); });
}

void GameplayFeedbackUI::ScaleAndDestroy() {
    engine::tween::Scale(&GetGameObject(), 0.0f, _scaleAnimationDuration)
        .SetUpdate(true)
        .SetLink(&GetGameObject())
        .OnComplete([this] { Complete(true); });
}

void GameplayFeedbackUI::PlayFade() {
    if (_canvasGroup)
        engine::tween::Fade(_canvasGroup, 0, _fadeDuration).SetUpdate(true).SetLink(&GetGameObject());
}

void GameplayFeedbackUI::Complete(bool destroy) {
    // Raised before the destroy, so listeners still get a live item and can read its increment.
    OnCompleted.Emit(this);
    if (destroy) engine::GameObject::Destroy(&GetGameObject());
}

}  // namespace Voredude::Gameplay::UI
