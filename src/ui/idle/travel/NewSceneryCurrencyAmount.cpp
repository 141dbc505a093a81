/*
 * Shows one reward entry as an icon with an amount, and announces its flight to the HUD. Create
 * builds the view and its children, Setup stores the entry and fills them, and Fly later reads the
 * stored entry and the icon's position on screen. Fly therefore needs Setup first: until a
 * currency is stored it returns without dispatching.
 */
#include "ui/idle/travel/NewSceneryCurrencyAmount.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/currencies/AnimateCurrencyEarnedEvent.h"
#include "engine/core/Format.h"
#include "engine/render/EmojiSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/idle/CurrencyToHudAnimator.h"

namespace Voredude::Idle::UI::NewScenery {

using Kit = ::Voredude::UI::ScreenLayoutKit;
using ServiceLocator::GameServices;

void NewSceneryCurrencyAmount::Setup(const Currencies::CurrencyType* currency, int amount) {
    _rewardData = {currency, amount};
    // A null currency gives an empty id, which hides the icon below; the amount is still written,
    // so 25 reads "+25".
    const std::string id = currency ? currency->Id() : std::string();
    if (_image) {
        const bool known = !id.empty() && engine::EmojiSprites::Has(id);
        _image->SetSprite(known ? engine::EmojiSprites::Get(id) : nullptr);
        // The icon object is switched off when there is no sprite, so no blank image is drawn.
        _image->GetGameObject().SetActive(known);
    }
    if (_ammountText) _ammountText->SetText(engine::Format("+{0}", amount));
}

void NewSceneryCurrencyAmount::Fly() {
    auto* bus = GameServices::GetService<IEventManager>();
    // A known sprite isn't required here: an entry with a currency but a hidden icon still
    // dispatches its event.
    if (!bus || !_rewardData.Currency || !_image) return;
    const engine::Vector2 centre = engine::ui::PointerInjector::CenterOf(_image->GetGameObject());
    // The flight starts from a point, so the rectangle has the icon's centre and no width or
    // height.
    Currencies::AnimateCurrencyEarnedEvent flight(Currencies::Cost({_rewardData}),
                                                  engine::Rect(centre.x, centre.y, 0, 0), nullptr);
    bus->DispatchEvent(flight);
}

NewSceneryCurrencyAmount* NewSceneryCurrencyAmount::Create(engine::GameObject* parent) {
    auto* rect = engine::ui::CreateRect("CurrencyAmount", parent);
    rect->SetSizeDelta({320, 130});
    engine::GameObject* o = &rect->GetGameObject();
    // A parent layout group reads its sizes from here. Two entries in the reward row, with its
    // spacing of 20, prefer 320 + 20 + 320 = 660 of the row's 860.
    auto* element = o->AddComponent<engine::ui::LayoutElement>();
    element->SetPreferredWidth(320);
    element->SetPreferredHeight(130);
    auto* view = o->AddComponent<NewSceneryCurrencyAmount>();
    auto* icon = Kit::Place(o, "Icon", {0, 0.5f}, {110, 110}, {60, 0});
    view->_image = icon->GetGameObject().AddComponent<engine::ui::Image>();
    view->_image->SetPreserveAspect(true);
    // The icon is decoration and shouldn't catch taps.
    view->_image->SetRaycastTarget(false);
    view->_ammountText = Kit::Label(Kit::Place(o, "Amount", {0, 0.5f}, {200, 110}, {220, 0}), "", 62,
                                    Kit::kInk, true, engine::ui::TextAnchor::MiddleLeft);
    return view;
}

}  // namespace Voredude::Idle::UI::NewScenery
