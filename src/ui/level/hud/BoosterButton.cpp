/*
 * Builds the face of a booster's button and keeps it in step with the booster. BuildLook comes
 * first, because Setup wires the button and picture it finds. From then on the booster's change
 * signal leads to RefreshState, which reads the booster afresh and picks one badge, while a tap
 * leads to UseBooster. Dispose cuts both links.
 */
#include "ui/level/hud/BoosterButton.h"

#include "economy/boosters/Booster.h"
#include "engine/render/EmojiSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/screens/ScreenLayoutKit.h"

namespace Voredude::Gameplay::UI::BoosterButtons {

namespace {

// Touches the object only when its state differs, and accepts null, so a refresh works before the
// badges are built.
void Show(engine::GameObject* object, bool on) {
    if (object && object->ActiveSelf() != on) object->SetActive(on);
}

using Kit = Voredude::UI::ScreenLayoutKit;

// A round badge in a corner of the button, with a picture or a text on it.
engine::GameObject* Badge(engine::GameObject& root, const char* name, engine::Vector2 anchor, float size,
                          engine::Vector2 offset, engine::Color color) {
    auto* rect = Kit::Place(&root, name, anchor, {size, size}, offset);
    // Half the size as corner radius makes the square a circle. Taps pass through the badge to the
    // button beneath.
    Kit::Panel(rect, color, size / 2)->SetRaycastTarget(false);
    return &rect->GetGameObject();
}

engine::ui::Image* Picture(engine::GameObject& parent, const char* name, float size,
                           const std::string& sprite) {
    auto* rect = Kit::Place(&parent, name, {0.5f, 0.5f}, {size, size});
    auto* image = rect->GetGameObject().AddComponent<engine::ui::Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    if (!sprite.empty()) image->SetSprite(engine::EmojiSprites::Get(sprite));
    return image;
}

}  // namespace

// Expects a Button already on the root and does not add one. For a size of 100 the picture is 62
// and a badge 40, shifted 12 inwards from its corner.
void BoosterButton::BuildLook(engine::GameObject& root, float size) {
    _useBoosterButton = root.GetComponent<engine::ui::Button>();
    _boosterImage = Picture(root, "BoosterImage", size * 0.62f, "");
    const float badge = size * 0.4f;
    const engine::Vector2 corner{-badge * 0.3f, -badge * 0.3f};
    _amountRoot = Badge(root, "Amount", {1, 1}, badge, corner, Kit::kLeaf);
    _amountText = Kit::Label(Kit::Fill(_amountRoot, "Count"), "0", badge * 0.62f, Kit::kPaper, true);
    // Shares the top right corner with the amount and infinity badges, which works because
    // RefreshState shows one at a time.
    _storeRoot = Badge(root, "Store", {1, 1}, badge, corner, Kit::kSun);
    Picture(*_storeRoot, "Plus", badge * 0.6f, "plus");
    _infinityRoot = Badge(root, "Infinity", {1, 1}, badge, corner, Kit::kTeal);
    Picture(*_infinityRoot, "Mark", badge * 0.7f, "infinity");
    _lockedRoot = Badge(root, "Locked", {1, 0}, badge, {-badge * 0.3f, badge * 0.3f}, Kit::kStone);
    Picture(*_lockedRoot, "Lock", badge * 0.7f, "lock");
    _disabledColor = {1, 1, 1, 0.45f};
}

void BoosterButton::Setup(Boosters::Booster* booster) {
    _booster = booster;
    if (_boosterImage && booster) _boosterImage->SetSprite(engine::EmojiSprites::Get(booster->Icon()));
    // The signal reports only later changes, so the first look is drawn here.
    RefreshState();
    // Zero means not wired. A repeated Setup keeps the one listener, which reads the current
    // booster at the tap.
    if (_useBoosterButton && !_tap) _tap = _useBoosterButton->OnClick().AddListener([this] { UseBooster(); });
    if (booster) _changed = booster->OnChanged.Connect([this](Boosters::Booster*) { RefreshState(); });
}

// Can be called repeatedly. With the booster cleared, later refreshes and taps do nothing and the
// last look stays.
void BoosterButton::Dispose() {
    if (_useBoosterButton && _tap) _useBoosterButton->OnClick().RemoveListener(_tap);
    _tap = 0;
    _changed.Disconnect();
    _booster = nullptr;
}

void BoosterButton::OnDestroy() {
    Dispose();
}

void BoosterButton::UseBooster() {
    if (!_booster) return;
    _booster->Use();
    // Emitted after Use, whatever came of it, so listeners see the booster's state after the
    // attempt.
    OnPressed.Emit(this);
}

void BoosterButton::SetGreyscale(bool on) {
    _isGreyscale = on;
    if (!_boosterImage) return;
    // The grey picture lies over the normal sprite; null removes it and the normal one shows
    // again.
    _boosterImage->SetOverrideSprite(on && _booster ? engine::EmojiSprites::GetGreyscale(_booster->Icon())
                                                    : nullptr);
}

void BoosterButton::RefreshState() {
    if (!_booster) return;
    bool enabledTint = true, greyscale = false, locked = false, count = false, store = false,
         infinity = false, tappable = true;
    // The order decides: a free booster shows infinity even if it is also unavailable or its
    // amount is 0. Otherwise unavailable gives the lock, an amount of 0 the plus, and an amount of
    // 3 the count "3".
    if (_booster->IsFree()) {
        infinity = true;
    } else if (!_booster->IsAvailable()) {
        enabledTint = false;
        greyscale = true;
        locked = true;
        tappable = false;
    } else if (_booster->Amount() <= 0) {
        enabledTint = false;
        store = true;
        tappable = false;
    } else {
        count = true;
    }
    if (_boosterImage) _boosterImage->SetColor(enabledTint ? _enabledColor : _disabledColor);
    SetGreyscale(greyscale);
    Show(_lockedRoot, locked);
    Show(_amountRoot, count);
    if (count && _amountText) _amountText->SetText(std::to_string(_booster->Amount()));
    Show(_storeRoot, store);
    Show(_infinityRoot, infinity);
    if (_useBoosterButton) _useBoosterButton->SetInteractable(tappable);
}

}  // namespace Voredude::Gameplay::UI::BoosterButtons
