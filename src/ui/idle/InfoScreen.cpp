/*
 * Shows the player's boosters as cards in two groups, those used before a level and those used
 * during one, and lets fragments be turned into whole boosters. Build lays out an empty popup;
 * Setup loads the boosters and makes a card for each one that belongs to a group. A card reads its
 * booster directly and redraws its fragments whenever the booster reports a change. Collecting
 * goes through the booster first and then plays a burst of icons while the amount counts up.
 */
#include "ui/idle/InfoScreen.h"

#include <algorithm>
#include <cmath>

#include "economy/SaveModules.h"
#include "economy/boosters/Booster.h"
#include "economy/boosters/BoosterLibrary.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/boosters/InGameBooster.h"
#include "economy/boosters/PreGameBooster.h"
#include "engine/render/EmojiSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/text/NumberAnimationUI.h"

namespace Voredude::UI {

namespace {

using Kit = ScreenLayoutKit;

// Above the map interface, which uses 100, so the popup covers it.
constexpr int kSortingOrder = 300;
// Three cards fill a group exactly: 3 * 230 + 2 * 12 = 714, the group height used in Build.
// Changing either value means changing that height and the positions around it.
constexpr float kCardHeight = 230;
constexpr float kCardGap = 12;

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(InfoScreen::TableName, entry, fallback);
}

// Makes a square picture that keeps its proportions and lets taps through, so neither the card's
// icon nor a flying burst icon can block a button beneath it.
engine::ui::Image* Picture(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                           float size, engine::Vector2 offset) {
    auto* rect = Kit::Place(parent, name, anchor, {size, size}, offset);
    auto* image = rect->GetGameObject().AddComponent<engine::ui::Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

// The boosters of the game in the library's order, with the player's stock on them: the save's
// boosters are the library's own objects once the save has handed them their state.
std::vector<std::shared_ptr<Boosters::Booster>> LoadBoosters() {
    // Called for its effect and not its result: it must run before the library is read, or the
    // cards would show boosters without the player's stock.
    if (auto* saved = Economy::CurrentSaveModule<Boosters::Save::BoosterSaveData>()) saved->Boosters();
    auto library = Boosters::BoosterLibrary::Load();
    return library ? library->Boosters() : std::vector<std::shared_ptr<Boosters::Booster>>{};
}

}  // namespace

// ---- BoosterInfoItem ----

void BoosterInfoItem::Setup(Boosters::Booster* booster) {
    // A null booster is stored too, which turns RefreshFragments and Collect into no-ops, while
    // the texts and picture keep what they had.
    _booster = booster;
    if (!booster) return;
    // The title serves as both key and fallback, so a title missing from the table appears as it
    // is written in the booster. The description works the same way.
    if (_titleText)
        _titleText->SetText(
            Gameplay::UI::LocalizedText(_infoScreenTable, booster->Title(), booster->Title()));
    if (_descriptionText)
        _descriptionText->SetText(
            Gameplay::UI::LocalizedText(_infoScreenTable, booster->Description(), booster->Description()));
    if (_image) _image->SetSprite(engine::EmojiSprites::Get(booster->Icon()));
    _itemBoosterId = booster->ID();
    // Cleared first, so setting the card up again does not make one tap collect twice.
    _handlers.Clear();
    _handlers.Add(_collectButton, [this] { Collect(); });
    if (_amountUI) {
        // Start and current value are set to the same number, so the amount appears at once
        // instead of counting up from 0 when the card opens.
        _amountUI->SetStartValue(static_cast<float>(booster->Amount()));
        _amountUI->UpdateValue(static_cast<float>(booster->Amount()));
    }
    RefreshFragments();
    engine::Ref<BoosterInfoItem> self(this);
    // The booster can outlive the card, so the handler holds a Ref and checks it before use
    // instead of relying on a raw pointer to the card.
    _changed = booster->OnChanged.Connect([self](Boosters::Booster*) {
        if (auto* live = self.Get()) live->RefreshFragments();
    });
}

// Redraws the fragment bar and the collect button, and works out how many boosters can be
// collected. With 7 fragments and a maximum of 3 the bar is full, the text reads "7/3" and the
// button offers 2; with 2 of 3 the bar is two thirds full and the button is hidden.
void BoosterInfoItem::RefreshFragments() {
    if (!_booster) return;
    const int fragments = _booster->Fragments();
    const int maximum = _booster->MaximumFragments();
    // A booster that takes no fragments (a maximum of 0) shows none and offers nothing to
    // collect, rather than dividing by nothing.
    if (_fillImage)
        _fillImage->SetFillAmount(maximum > 0 ? std::min(1.0f, static_cast<float>(fragments) / maximum)
                                              : 0.0f);
    if (_fragmentsText) _fragmentsText->SetText(std::to_string(fragments) + "/" + std::to_string(maximum));
    if (maximum <= 0 || fragments < maximum) {
        // Reset along with hiding the button, because Collect relies on this number to refuse a
        // call when nothing is ready.
        _boosterAmount = 0;
        if (_collectButton) _collectButton->GetGameObject().SetActive(false);
        return;
    }
    // Whole-number division: fragments left over after the last full set do not count.
    _boosterAmount = fragments / maximum;
    if (_collectButton) _collectButton->GetGameObject().SetActive(true);
    if (_collectAmountText) _collectAmountText->SetText(std::to_string(_boosterAmount));
    if (_collectText)
        _collectText->SetText(
            _boosterAmount == 1
                ? Gameplay::UI::LocalizedText(InfoScreenTable, "collect_button_text", "Collect")
                : Gameplay::UI::LocalizedText(InfoScreenTable, "collect_all_button_text", "Collect all"));
}

// The icon count is taken before CollectBoosters, since a change reported by the booster runs
// RefreshFragments and overwrites _boosterAmount. Collecting 25 shows 10 icons over 0.5 seconds,
// collecting 1 shows a single icon over 0.1.
void BoosterInfoItem::Collect() {
    if (!_booster || _boosterAmount <= 0) return;
    // At most ten icons whatever the number collected; several over half a second, one at once.
    const int icons = std::min(_boosterAmount, 10);
    const float seconds = icons > 1 ? 0.5f : 0.1f;
    // Must come before the burst, which reads the booster's new amount as the number to count up
    // to.
    _booster->CollectBoosters();
    PlayBurst(std::max(icons, 1), seconds);
}

// Spreads the icons evenly on a circle around the picture and starts the count. The two _last
// fields are recorded even when there is no burst object to draw on.
void BoosterInfoItem::PlayBurst(int icons, float seconds) {
    _lastBurstIcons = icons;
    _lastBurstSeconds = seconds;
    if (_collectBurst && _booster) {
        const auto sprite = engine::EmojiSprites::Get(_booster->Icon());
        for (int i = 0; i < icons; ++i) {
            // A full turn in radians shared among the icons: four of them go to 0, 90, 180 and 270
            // degrees, each 90 units from the centre. A single icon moves straight to the right.
            const float angle = 6.2832f * static_cast<float>(i) / static_cast<float>(icons);
            auto* icon = Picture(_collectBurst, "BurstIcon", {0.5f, 0.5f}, 70, {0, 0});
            icon->SetSprite(sprite);
            auto* object = &icon->GetGameObject();
            object->SetLocalScale({0, 0, 1});
            // Growing takes the given time and moving 0.2 seconds longer, so the icon has reached
            // full size before the end of the move destroys it. Linking both tweens to the icon
            // ties them to its lifetime.
            engine::tween::Scale(object, 1.0f, seconds).SetLink(object).SetUpdate(true);
            engine::tween::AnchorPos(icon->GetGameObject().GetComponent<engine::ui::RectTransform>(),
                                     {90 * std::cos(angle), 90 * std::sin(angle)}, seconds + 0.2f)
                .SetLink(object)
                .SetUpdate(true)
                .OnComplete([object] { engine::GameObject::Destroy(object); });
        }
    }
    // The unit count counts up to the new amount over the burst.
    if (_amountUI && _booster) {
        _amountUI->Setup(static_cast<float>(_booster->Amount()), seconds);
        _amountUI->Play();
    }
}

// Cuts the connection to the booster and the button handler, both of which refer to this card.
void BoosterInfoItem::OnDestroy() {
    _changed.Disconnect();
    _handlers.Clear();
}

// ---- InfoScreen ----

void InfoScreen::Setup() {
    UIScreen::Setup();
    SetUseBackKeyToReturn(true);
    _handlers.Clear();
    _handlers.Add(_closeButton, [this] { Return(); });
    // The screen keeps the shared pointers because the cards hold plain ones; the boosters have to
    // stay alive while cards show them.
    _boosters = LoadBoosters();
    _infoItems.clear();
    // Each group counts its own index, so its cards follow one another without gaps even where the
    // library mixes the two kinds. A booster of neither kind gets no card.
    int preGame = 0;
    for (const auto& booster : _boosters)
        if (auto* pre = dynamic_cast<Boosters::PreGameBooster*>(booster.get()))
            _infoItems.push_back(MakeItem(_preGameBoosterGroup, preGame++, pre));
    int inGame = 0;
    for (const auto& booster : _boosters)
        if (auto* in = dynamic_cast<Boosters::InGameBooster*>(booster.get()))
            _infoItems.push_back(MakeItem(_inGameBoosterGroup, inGame++, in));
}

// Builds one card and fills it from the booster. Without a group it returns null, and Setup stores
// that result, so code that walks _infoItems must allow for null entries.
BoosterInfoItem* InfoScreen::MakeItem(engine::GameObject* group, int index, Boosters::Booster* booster) {
    if (!group) return nullptr;
    // Cards are stacked downwards from the group's top edge by their middles: index 0 lies at
    // -115, 1 at -357 and 2 at -599, whose lower edge meets the group's end at -714.
    auto* rect = Kit::Place(group, "BoosterInfoItem_" + booster->ID(), {0.5f, 1}, {900, kCardHeight},
                            {0, -(kCardHeight / 2) - index * (kCardHeight + kCardGap)});
    Kit::Panel(rect, Kit::kMist, 36);
    engine::GameObject* card = &rect->GetGameObject();
    auto* item = card->AddComponent<BoosterInfoItem>();
    auto* iconFrame = Kit::Place(card, "Icon", {0, 0.5f}, {170, 170}, {115, 0});
    Kit::Panel(iconFrame, Kit::kPaper, 85);
    item->_image = Picture(&iconFrame->GetGameObject(), "Image", {0.5f, 0.5f}, 120, {0, 0});
    auto* amount = Kit::Place(&iconFrame->GetGameObject(), "Amount", {1, 1}, {70, 70}, {-5, -5});
    Kit::Panel(amount, Kit::kLeaf, 35);
    item->_amountUI = amount->GetGameObject().AddComponent<NumberAnimationUI>();
    item->_amountUI->_numberText =
        Kit::Label(Kit::Fill(&amount->GetGameObject(), "Count"), "0", 36, Kit::kPaper, true);
    // Created after the picture and the amount badge, so the burst icons fly over both.
    item->_collectBurst = &Kit::Fill(&iconFrame->GetGameObject(), "Burst")->GetGameObject();
    item->_titleText = Kit::Label(Kit::Place(card, "Title", {0, 1}, {420, 56}, {460, -40}), "", 42, Kit::kInk,
                                  true, engine::ui::TextAnchor::MiddleLeft);
    item->_descriptionText = Kit::Label(Kit::Place(card, "Description", {0, 1}, {420, 96}, {460, -118}), "",
                                        26, Kit::kDeepTeal, false, engine::ui::TextAnchor::MiddleLeft);
    // The fragments towards the next unit.
    auto* track = Kit::Place(card, "Fragments", {0, 0}, {300, 34}, {400, 30});
    Kit::Panel(track, Kit::kPaper, 17);
    auto* fill = Kit::Panel(Kit::Fill(&track->GetGameObject(), "Fill"), Kit::kSun, 17);
    fill->SetType(engine::ui::ImageType::Filled);
    fill->SetFillMethod(engine::ui::FillMethod::Horizontal);
    item->_fillImage = fill;
    item->_fragmentsText =
        Kit::Label(Kit::Fill(&track->GetGameObject(), "Count"), "0/0", 26, Kit::kInk, true);
    item->_collectButton =
        Kit::PillButton(card, "CollectButton", "", {1, 0}, {190, 80}, {-115, 55}, Kit::kLeaf, Kit::kPaper);
    // Here the pill's own label is kept and reused, as its wording changes between "Collect" and
    // "Collect all".
    if (auto* label = item->_collectButton->GetGameObject().Find("Label")) {
        item->_collectText = label->GetComponent<engine::ui::Text>();
        if (item->_collectText) item->_collectText->SetFontSize(30);
    }
    auto* collectBadge =
        Kit::Place(&item->_collectButton->GetGameObject(), "Amount", {1, 1}, {56, 56}, {-2, -2});
    Kit::Panel(collectBadge, Kit::kSun, 28);
    item->_collectAmountText =
        Kit::Label(Kit::Fill(&collectBadge->GetGameObject(), "Count"), "", 30, Kit::kInk, true);
    // Has to come last: Setup skips any widget field that is still null, so a part assigned later
    // would stay blank.
    item->Setup(booster);
    return item;
}

// Clearing the list drops pointers and does not destroy the cards, which belong to the scene.
void InfoScreen::Dispose() {
    _handlers.Clear();
    _infoItems.clear();
    UIScreen::Dispose();
}

// Makes the frame, the close button and two empty groups; the cards depend on the player's
// boosters and are added in Setup.
void InfoScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<InfoScreen>(scene, SceneName, kSortingOrder);
    auto* panel = Kit::PopupPanel(root, {980, 1780});
    engine::GameObject* p = &panel->GetGameObject();
    auto* ribbon = Kit::Place(p, "Ribbon", {0.5f, 1}, {800, 130}, {0, -10});
    Kit::Panel(ribbon, Kit::kDeepTeal, 65);
    Kit::Label(Kit::Fill(&ribbon->GetGameObject(), "Title"), Text("title", "Boosters"), 60, Kit::kPaper,
               true);
    screen->_closeButton =
        Kit::PillButton(p, "CloseButton", "X", {1, 1}, {110, 110}, {-30, -20}, Kit::kStone, Kit::kPaper);
    Kit::Label(Kit::Place(p, "PreGameCaption", {0.5f, 1}, {900, 60}, {0, -120}),
               Text("pre_game", "Before a level"), 40, Kit::kDeepTeal, true);
    // A height of 714 centred at -517 spans -160 to -874, below its caption at -120 and above the
    // next one at -905. The second group spans -940 to -1654, inside the panel's 1780.
    screen->_preGameBoosterGroup =
        &Kit::Place(p, "PreGameBoosters", {0.5f, 1}, {900, 714}, {0, -517})->GetGameObject();
    Kit::Label(Kit::Place(p, "InGameCaption", {0.5f, 1}, {900, 60}, {0, -905}),
               Text("in_game", "During a level"), 40, Kit::kDeepTeal, true);
    screen->_inGameBoosterGroup =
        &Kit::Place(p, "InGameBoosters", {0.5f, 1}, {900, 714}, {0, -1297})->GetGameObject();
    root->SetActive(true);
}

}  // namespace Voredude::UI
