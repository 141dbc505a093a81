/*
 * Builds, fills and closes the screen shown after a lost level. Build lays out the objects and
 * assigns the fields, the plain Setup wires the buttons and keeps the screen hidden, and the Setup
 * with figures writes the reason, the other conditions and the offer. Show then fades it in, which
 * may be well after it was filled. The ways out run through HandleTryAgain and Leave, which share
 * _leaving so that only one of them closes the screen.
 */
#include "ui/idle/LoseScreen.h"

#include <cctype>
#include <map>
#include <utility>

#include "core/GameServices.h"
#include "core/ModularMechanic.h"
#include "core/ModularMechanicReference.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "idle/save/IdleSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/screens/VisibilityState.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/idle/BuyLivesScreen.h"
#include "ui/idle/IdleScreen.h"
#include "ui/idle/StruggleBundleView.h"

namespace Voredude::UI {

namespace {

using Kit = ScreenLayoutKit;
using ServiceLocator::GameServices;

constexpr int kSortingOrder = 350;
// How far the panel moves up while the struggle offer shows under it.
constexpr float kPanelRaise = 170;

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(LoseScreen::TableName, entry, fallback);
}

// The icon of a defeat condition or goal kind, as the level's HUD shows it.
std::string IconOf(const std::string& kind) {
    static const std::map<std::string, std::string> icons = {
        {"PetAnxious", "sweat"},  {"PetPatienceExhausted", "hourglass"},
        {"PetWish", "star"},      {"ClientLeaves", "anger"},
        {"PetLost", "question"},  {"ReturnOfTheOwner", "door"},
        {"EarnCoins", "coins"},   {"EarnSmiles", "smiles"},
        {"EarnHearts", "hearts"}, {"ServeClients", "person"},
    };
    // A kind missing from the map gets the cross, and so does the empty kind of a loss with
    // neither a failed condition nor a goal.
    auto it = icons.find(kind);
    return it != icons.end() ? it->second : "cross";
}

// "PetPatienceExhausted" -> "pet_patience_exhausted": the entry of a kind in the tables.
std::string EntryOf(const std::string& kind) {
    // Each capital but a leading one gets an underscore, so "EarnCoins" gives "earn_coins" and two
    // capitals in a row are split as well. The casts to unsigned char are needed because the
    // cctype functions are undefined for negative values.
    std::string out;
    for (char ch : kind) {
        if (std::isupper(static_cast<unsigned char>(ch))) {
            if (!out.empty()) out += '_';
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

void LoseScreen::Setup() {
    // Old bindings go first, so a repeated Setup doesn't make one tap run a handler twice.
    _handlers.Clear();
    _handlers.Add(_tryAgainButton, [this] { HandleTryAgain(); });
    _handlers.Add(_closeButton, [this] { Leave(); });
    _handlers.Add(_upgradeScreenButton, [this] { HandleUpgradeShortcut(); });
    if (_upgradeScreenButton) {
        auto* upgrades = ModularMechanicReference{"modular-mechanic", "UpgradeMechanic"}.Load();
        // A mechanic that can't be loaded counts as switched off, and the shortcut is hidden.
        _upgradeScreenButton->GetGameObject().SetActive(upgrades && upgrades->IsEnabled());
    }
    SetVisibility(VisibilityState::Hidden);
    // Leave checks this active state: while the fader is still off there is nothing to fade out,
    // and it closes directly.
    if (_uiFader) _uiFader->GetGameObject().SetActive(false);
}

void LoseScreen::Setup(const LevelLossFigures& loss) {
    // An empty FailedCondition is the only mark of a missed goal; the icon, the message and the
    // values all follow from it.
    const bool missedGoal = loss.FailedCondition.empty();
    const std::string kind = missedGoal ? loss.GoalType : loss.FailedCondition;
    if (_defeatIcon) _defeatIcon->SetText(Gameplay::UI::SpriteTag(IconOf(kind)));
    if (_defeatText) {
        // Missed goals share one message whatever their kind, while a condition has its own entry,
        // such as "pet_wish" for "PetWish". The entry key doubles as the fallback text.
        const std::string entry = missedGoal ? "goal_not_reached" : EntryOf(kind);
        _defeatText->SetText(Gameplay::UI::LocalizedText(FailGameTable, entry, entry));
    }
    // A goal at 35 of 50 reads "35" and "/50". After a failed condition the values stay hidden
    // even if the goal has them.
    const bool showValues = missedGoal && loss.GoalIsValueBased;
    if (_current) {
        _current->GetGameObject().SetActive(showValues);
        _current->SetText(std::to_string(loss.GoalCurrent));
    }
    if (_target) {
        _target->GetGameObject().SetActive(showValues);
        _target->SetText("/" + std::to_string(loss.GoalTarget));
    }
    _currentLevel = std::to_string(loss.CurrentLevel);
    if (_titleText)
        _titleText->SetText(Text("level", "Level") + " " + _currentLevel + " " + Text("failed", "failed"));
    // The other conditions, as items under the message.
    _items = 0;
    if (_defeatContainerParent) {
        std::vector<std::string> others;
        // Only the first match is left out, as one condition failed: from PetLost, PetWish,
        // PetLost with PetLost failed, PetWish and the second PetLost remain. After a missed goal
        // no named condition matches, so they are all listed.
        bool skippedFailed = false;
        for (const auto& name : loss.DefeatConditionNames) {
            if (!skippedFailed && name == loss.FailedCondition) {
                skippedFailed = true;
                continue;
            }
            others.push_back(name);
        }
        const int count = static_cast<int>(others.size());
        for (int i = 0; i < count; ++i) {
            // Centres the row on the container at a spacing of 150: two items stand at -75 and 75,
            // three at -150, 0 and 150. At a width of 130 this leaves gaps of 20.
            const float x = (i - (count - 1) / 2.0f) * 150;
            auto* item = Kit::Place(_defeatContainerParent, "DefeatCondition" + std::to_string(i),
                                    {0.5f, 0.5f}, {130, 130}, {x, -30});
            Kit::Panel(item, Kit::kMist, 30);
            Kit::Label(Kit::Place(&item->GetGameObject(), "Icon", {0.5f, 0.5f}, {110, 110}),
                       Gameplay::UI::SpriteTag(IconOf(others[i])), 76, Kit::kInk);
            ++_items;
        }
        // The caption is a child of this container, so it disappears too when there is no other
        // condition to list.
        _defeatContainerParent->SetActive(_items > 0);
    }
    // The offer for the level's goal, on every level its switch allows; the panel moves up to
    // make room for it.
    if (_struggleBundle) {
        _struggleBundle->SetInformation("lose_screen");
        // Has to come before the panel is placed, because the position below depends on whether
        // the offer is active after this call.
        _struggleBundle->SetStruggleBundleProduct(loss.GoalWord, loss.GoalType);
        if (auto* rect = _panel ? _panel->GetComponent<engine::ui::RectTransform>() : nullptr)
            rect->SetAnchoredPosition(
                {0, _struggleBundle->GetGameObject().ActiveSelf() ? kPanelRaise : 0.0f});
    }
    // The panel pops in, even while the screen still waits to be revealed.
    if (_panel) {
        // Starts at 60 percent; the OutBack ease overshoots full size a little before it settles
        // there.
        _panel->SetLocalScale({0.6f, 0.6f, 1});
        engine::tween::Scale(_panel, 1.0f, 0.35f)
            .SetEase(engine::tween::Ease::OutBack)
            .SetLink(_panel)
            .SetUpdate(true);
    }
}

void LoseScreen::Show() {
    if (_uiFader) _uiFader->Show();
    // Input is allowed as soon as the fade starts, so Leave can be called while the screen is
    // still fading in.
    SetVisibility(VisibilityState::Interactable);
}

void LoseScreen::HandleTryAgain() {
    if (_leaving) return;
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    auto* idle =
        service && service->SaveData() ? service->SaveData()->GetData<Idle::Save::IdleSaveData>() : nullptr;
    // A missing save service or missing idle data is treated like having no lives left.
    if (!idle || idle->Lives() <= 0) {
        // The out-of-lives screen over this one, once however fast the taps come.
        if (auto* ui = GameServices::GetService<IUIService>(); ui && _outOfLivesData)
            ui->TryOpenScreenAsync(_outOfLivesData, true, false).Forget();
        // _leaving stays false here, so the player can get a life on the screen above and then try
        // again from this one.
        return;
    }
    _leaving = true;
    // Closing first ends the level's end flow (the map takes over), then the hub opens the
    // level start screen.
    Close();
    OnTryingAgain.Emit();
}

void LoseScreen::HandleUpgradeShortcut() {
    // Leave takes and clears this flag, so it must be set before the call.
    _shouldOpenUpgradeScreen = true;
    Leave();
}

// Closes the screen; the upgrade shortcut then opens the upgrades from the map's HUD, when the
// HUD is what is left on top.
static void CloseAndMaybeUpgrade(LoseScreen* screen, bool openUpgrades) {
    screen->Close();
    if (!openUpgrades) return;
    // The active screen is looked up only after Close, because until then this screen would still
    // stand above the HUD. If something else is on top, the upgrades don't open.
    auto* ui = ServiceLocator::GameServices::GetService<IUIService>();
    if (auto* hud = ui ? dynamic_cast<IdleScreen*>(ui->ActiveScreen()) : nullptr) hud->OpenUpgradeScreen();
}

void LoseScreen::Leave() {
    if (_leaving) return;
    _leaving = true;
    const bool upgrades = std::exchange(_shouldOpenUpgradeScreen, false);
    // Without an active fader no fade-out would report its end, so the screen closes right away.
    if (!_uiFader || !_uiFader->GetGameObject().ActiveSelf()) {
        CloseAndMaybeUpgrade(this, upgrades);
        return;
    }
    engine::Ref<LoseScreen> self(this);
    // The handler has to disconnect itself, yet its connection exists only after Connect returns.
    // The shared holder is captured empty and filled by the assignment.
    auto connection = std::make_shared<engine::Connection>();
    *connection = _uiFader->OnFinished().Connect([self, connection, upgrades](bool shown) {
        // A true value reports the end of the fade-in, which can still arrive if the player leaves
        // early; only the end of the fade-out closes the screen.
        if (shown) return;
        connection->Disconnect();
        if (auto* live = self.Get()) CloseAndMaybeUpgrade(live, upgrades);
    });
    // Started after the handler is connected, so the end of the fade can't be missed.
    _uiFader->Hide();
}

void LoseScreen::Dispose() {
    _handlers.Clear();
    UIScreen::Dispose();
}

void LoseScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<LoseScreen>(scene, SceneName, kSortingOrder);
    auto [c, fader] = Kit::FadedContent(root, "Content", 0.3f);
    screen->_uiFader = fader;
    Kit::Shade(c);
    auto* panel = Kit::Place(c, "Panel", {0.5f, 0.5f}, {940, 1180});
    Kit::Panel(panel, Kit::kPaper, 56);
    engine::GameObject* p = &panel->GetGameObject();
    screen->_panel = p;
    // Static because the screen keeps a pointer to it long after Build has returned.
    static const ScreenData outOfLives{BuyLivesScreen::SceneName};
    screen->_outOfLivesData = &outOfLives;
    auto* ribbon = Kit::Place(p, "Ribbon", {0.5f, 1}, {800, 150}, {0, -10});
    Kit::Panel(ribbon, {0.80f, 0.33f, 0.30f, 1}, 75);
    screen->_titleText = Kit::Label(Kit::Place(&ribbon->GetGameObject(), "Title", {0.5f, 0.5f}, {760, 120}),
                                    "", 62, Kit::kPaper, true);
    Kit::Label(Kit::Place(p, "Heart", {0.5f, 1}, {300, 140}, {0, -220}),
               Gameplay::UI::SpriteTag("hearts") + " -1", 80, Kit::kInk, true);
    auto* reason = Kit::Place(p, "Reason", {0.5f, 1}, {820, 280}, {0, -440});
    Kit::Panel(reason, Kit::kMist, 40);
    engine::GameObject* r = &reason->GetGameObject();
    screen->_defeatIcon =
        Kit::Label(Kit::Place(r, "DefeatIcon", {0, 0.5f}, {170, 170}, {130, 20}), "", 110, Kit::kInk);
    // The reached value is right-aligned and the target left-aligned. Both boxes are 120 wide and
    // stand 120 apart, so the two texts meet at the shared edge and read as one, like "35/50".
    screen->_current = Kit::Label(Kit::Place(r, "Current", {0, 0}, {120, 60}, {90, 45}), "", 44, Kit::kInk,
                                  true, engine::ui::TextAnchor::MiddleRight);
    screen->_target = Kit::Label(Kit::Place(r, "Target", {0, 0}, {120, 60}, {210, 45}), "", 44,
                                 Kit::kDeepTeal, true, engine::ui::TextAnchor::MiddleLeft);
    screen->_defeatText =
        Kit::Label(Kit::Place(r, "DefeatText", {1, 0.5f}, {540, 260}, {-300, 0}), "", 46, Kit::kInk, true);
    auto* others = Kit::Place(p, "DefeatConditions", {0.5f, 1}, {820, 220}, {0, -710});
    Kit::Label(Kit::Place(&others->GetGameObject(), "Caption", {0.5f, 1}, {800, 50}, {0, -35}),
               Text("other_rules", "Also watch out for"), 34, Kit::kDeepTeal);
    screen->_defeatContainerParent = &others->GetGameObject();
    screen->_tryAgainButton = Kit::PillButton(p, "TryAgainButton", Text("try_again", "Try again"), {0.5f, 0},
                                              {600, 150}, {0, 220}, Kit::kLeaf, Kit::kPaper);
    screen->_closeButton = Kit::PillButton(p, "CloseButton", Text("close", "Back to the map"), {0.5f, 0},
                                           {600, 110}, {0, 80}, Kit::kStone, Kit::kPaper);
    screen->_upgradeScreenButton = Kit::PillButton(p, "UpgradeButton", Gameplay::UI::SpriteTag("wrench"),
                                                   {1, 0}, {120, 110}, {-85, 80}, Kit::kTeal, Kit::kPaper);
    // Placed beside the panel and not inside it, so the offer keeps its place when the panel is
    // raised and isn't scaled by the pop.
    screen->_struggleBundle = StruggleBundleView::Build(c, 960, 330, 60);
    // Activated last, when the fields set above are already in place.
    root->SetActive(true);
}

}  // namespace Voredude::UI
