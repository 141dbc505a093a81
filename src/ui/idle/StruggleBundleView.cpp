/*
 * Shows one store product chosen by the kind of goal a level has, on a card that stays hidden
 * until there is something to sell. A goal is first reduced to a word and a class name, then the
 * feature switch, the word and the store's product are checked in turn, and a failed check hides
 * the card. A purchase comes back through a callback, which hides the card and announces the sale
 * with the location set beforehand. Build makes the card, its two marker places and its entrance
 * animation.
 */
#include "ui/idle/StruggleBundleView.h"

#include <typeinfo>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/ModularMechanic.h"
#include "economy/iap/IIAPService.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/rules/events/OfferEvents.h"
#include "level/rules/objectives/Goals.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/animations/StruggleBundleAnimations.h"
#include "ui/idle/store/IAPItemView.h"
#include "ui/idle/store/StoreScreenScenes.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::UI {

namespace {

using Kit = ScreenLayoutKit;
namespace Goals = Gameplay::Goals;

constexpr const char* kTable = "StoreScreen";
constexpr engine::Color kBerry{0.80f, 0.33f, 0.30f, 1};

}  // namespace

std::optional<std::string> StruggleBundleView::GoalWord(const Goals::Goal& goal) {
    // The class must match exactly: a goal derived from one of these is a kind of its own.
    const std::type_info& type = typeid(goal);
    // The word is also the tail of the product id: EarnCoins gives "coins", and the id asked for
    // ends in "diversity.coins". Changing a word here changes which product is looked up.
    if (type == typeid(Goals::EarnCoins)) return "coins";
    if (type == typeid(Goals::EarnHearts)) return "hearts";
    if (type == typeid(Goals::EarnSmiles)) return "smiles";
    if (type == typeid(Goals::ServeClients)) return "clients";
    return std::nullopt;
}

void StruggleBundleView::SetStruggleBundleProduct(const Goals::Goal* goal) {
    if (!goal) {
        Hide();
        engine::Log::Error("Unexpected Goal Type! none");
        return;
    }
    // Only the word and the class name are passed on, so the offer does not depend on the goal
    // after this call.
    SetStruggleBundleProduct(GoalWord(*goal), goal->TypeName());
}

void StruggleBundleView::SetStruggleBundleProduct(const std::optional<std::string>& goalWord,
                                                  const std::string& goalClass) {
    // Cleared before the checks, so each early return below leaves ProductId() empty.
    _productId.clear();
    auto* mechanic = _modularMechanicReference.Load();
    // A switched-off feature is a normal state, so it hides the card without the error that the
    // later checks log.
    if (!mechanic || !mechanic->IsEnabled()) {
        Hide();
        return;
    }
    if (!goalWord) {
        Hide();
        engine::Log::Error("Unexpected Goal Type! " + goalClass);
        return;
    }
    const std::string id = ProductPrefix + *goalWord;
    auto* iap = ServiceLocator::GameServices::GetService<Economy::IAP::IIAPService>();
    // A missing service and an unknown id both end as an empty optional, so the one check below
    // covers them.
    auto product = iap ? iap->GetProduct(id) : std::nullopt;
    if (!product || !_iapItemView) {
        // A store without the product (or without a store) offers nothing rather than a
        // card with no price.
        Hide();
        engine::Log::Error("[StruggleBundleView] No product " + id + " in the store");
        return;
    }
    _productId = id;
    auto* rect = GetGameObject().GetComponent<engine::ui::RectTransform>();
    // The purchase may complete after this view is gone. The callback therefore holds a Ref and
    // does nothing when Get returns null.
    engine::Ref<StruggleBundleView> self(this);
    _iapItemView->Setup(*product, rect, Source, [self] {
        if (auto* live = self.Get()) live->HandlePurchaseComplete();
    });
    GetGameObject().SetActive(true);
}

// Hides first, so listeners of the event find the offer already gone. The card is hidden even when
// there is no event bus.
void StruggleBundleView::HandlePurchaseComplete() {
    Hide();
    if (auto* bus = ServiceLocator::GameServices::GetService<IEventManager>())
        bus->DispatchEvent(Gameplay::Events::StruggleBundlePurchasedEvent(_location));
}

void StruggleBundleView::Hide() {
    GetGameObject().SetActive(false);
}

StruggleBundleView* StruggleBundleView::Build(engine::GameObject* parent, float width, float height,
                                              float bottom) {
    // The final place, and the start place further down, off the screen's lower edge.
    auto* finalPos =
        Kit::Place(parent, "StruggleBundleFinalPos", {0.5f, 0}, {1, 1}, {0, bottom + height / 2});
    // Lies 400 units below the final place: with bottom 40 and height 200 the final y is 140 and
    // this one is -260. Both markers are children of the parent, not of the card, so they stay put
    // when the card moves or is switched off.
    auto* startPos =
        Kit::Place(parent, "StruggleBundleStartPos", {0.5f, 0}, {1, 1}, {0, bottom + height / 2 - 400});
    auto* rect = Kit::Place(parent, "StruggleBundle", {0.5f, 0}, {width, height}, {0, bottom + height / 2});
    engine::GameObject* go = &rect->GetGameObject();
    auto* group = go->AddComponent<engine::ui::CanvasGroup>();
    Kit::Panel(rect, Kit::kPaper, 44);
    auto* view = go->AddComponent<StruggleBundleView>();
    // Ribbon over the card's top edge, and a badge in the place a store card keeps for its
    // picture.
    auto* ribbon = Kit::Place(go, "Ribbon", {0.5f, 1}, {520, 70}, {0, 10});
    Kit::Panel(ribbon, kBerry, 35);
    Kit::Label(Kit::Fill(&ribbon->GetGameObject(), "Text"),
               Gameplay::UI::LocalizedText(kTable, "struggle_offer", "Need a hand?"), 38, Kit::kPaper, true);
    auto* badge = Kit::Place(go, "Badge", {0, 0.5f}, {170, 170}, {115, 0});
    Kit::Panel(badge, Kit::kSun, 85);
    auto* glyph = Kit::Label(Kit::Fill(&badge->GetGameObject(), "Glyph"), Gameplay::UI::SpriteTag("gift"),
                             100, Kit::kInk);
    glyph->SetRichText(true);
    view->_iapItemView = Idle::UI::Store::StoreScreenScenes::BuildCardView(go);
    auto* entrance = go->AddComponent<StruggleBundleAnimations>();
    entrance->bundleHolder = go;
    entrance->bundleStartPos = &startPos->GetGameObject();
    entrance->bundeFinalPos = &finalPos->GetGameObject();
    entrance->bundleCanvasGroup = group;
    // Switched off last, once the parts are wired. SetStruggleBundleProduct switches it on when a
    // product is found.
    go->SetActive(false);
    return view;
}

}  // namespace Voredude::UI
