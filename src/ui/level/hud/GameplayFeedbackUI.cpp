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
    rect->SetSizeDelta({160, 110});
    auto* go = &rect->GetGameObject();
    go->SetActive(false);
    auto* group = go->AddComponent<engine::ui::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    auto* icon = Kit::Label(Kit::Place(go, "Icon", {0.5f, 0.5f}, {100, 100}, {-30, 0}), "", 80, Kit::kInk);
    icon->SetRichText(true);
    auto* amount =
        Kit::Label(Kit::Place(go, "Amount", {0.5f, 0.5f}, {110, 80}, {50, 0}), "", 52, Kit::kPaper, true);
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
        _totalPaidText->GetGameObject().SetActive(increment > 1);
    }
}

void GameplayFeedbackUI::PlayVerticalMovementAnimation(engine::Vector3 position) {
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
    OnCompleted.Emit(this);
    if (destroy) engine::GameObject::Destroy(&GetGameObject());
}

}  // namespace Voredude::Gameplay::UI
