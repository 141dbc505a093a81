/*
 * Builds the map's plain overlay and keeps its labels and play button in step with the save, the
 * lives provider and the shop loader. Build makes the objects with their content hidden, Setup
 * hands in the three services and subscribes to the block events, and Update then calls Refresh
 * each frame while the content is shown. After Build, label texts and the button's state are
 * written in Refresh alone, so the event handlers need only change a flag. Dispose nulls the
 * service pointers, which also stops the refreshing.
 */
#include "ui/idle/PlainIdleHud.h"

#include <cstdio>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "idle/events/IdleEvents.h"
#include "idle/levels/LevelManager.h"
#include "idle/lives/ILivesProvider.h"
#include "idle/petshop/IPetShopLoader.h"
#include "idle/petshop/PetShopData.h"
#include "idle/petshop/PetShopDataSet.h"
#include "idle/save/IdleSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/screens/VisibilityState.h"

namespace Voredude::UI {

namespace {

using Kit = ScreenLayoutKit;
using ServiceLocator::GameServices;

// Under every other screen of the map (its dialogs and the level-end screen).
constexpr int kSortingOrder = 100;

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(PlainIdleHud::TableName, entry, fallback);
}

// Null when no save service is registered; Refresh then shows 0 lives and 0 coins.
SaveService::SaveData* CurrentSave() {
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    return service ? service->SaveData() : nullptr;
}

// "mm:ss", or "h:mm:ss" from an hour on; a negative span reads as 0.
std::string Clock(engine::TimeSpan span) {
    // Part seconds count as a whole one, so the clock reaches 00:00 only when the time is really
    // up: 59.2 s becomes 60.199, is cut to 60 and reads "01:00".
    long long seconds = static_cast<long long>(span.TotalSeconds() + 0.999);
    if (seconds < 0) seconds = 0;
    char text[32];
    // 3725 s gives 1, 62 % 60 = 2 and 5, so "1:02:05"; below an hour the minutes need no wrapping.
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

// 12,345.
std::string Grouped(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: for "12345"
        // that is at i = 2, with three left. The check on i keeps "123" from starting with a
        // comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

}  // namespace

void PlainIdleHud::Setup(Idle::Levels::LevelManager& levelManager, Idle::Lives::ILivesProvider& livesProvider,
                         Idle::PetShop::IPetShopLoader& petShopLoader) {
    _levelManager = &levelManager;
    _livesProvider = &livesProvider;
    _petShopLoader = &petShopLoader;
    // Blocks announced before the subscription below were not heard, so the starting state is
    // asked of the level manager. Later changes come through HandleBlock and HandleUnblock.
    _blocked = !levelManager.CanStart();
    Listen(true);
    // Cleared first so that a second Setup does not leave two bindings on the button, which would
    // request the start twice per tap.
    _handlers.Clear();
    _handlers.Add(_playButton, [this] {
        // The conditions are tested again at the tap because a block event changes only the flag;
        // the button itself is not switched off until the next Refresh.
        if (_levelManager && !_blocked && _takesInput && IsShown()) _levelManager->RequestStart();
    });
    Refresh();
}

// The click binding and the bus listeners both point at this object, so they are released before
// the base class disposes of the screen.
void PlainIdleHud::Dispose() {
    _handlers.Clear();
    Listen(false);
    _levelManager = nullptr;
    _livesProvider = nullptr;
    _petShopLoader = nullptr;
    UIScreen::Dispose();
}

void PlainIdleHud::Listen(bool on) {
    auto* bus = GameServices::GetService<IEventManager>();
    // The flag makes repeated calls harmless: a second Setup does not subscribe twice. It changes
    // only when a bus is there, so a call made without one can be repeated later.
    if (!bus || on == _listening) return;
    _listening = on;
    if (on) {
        bus->AddEventListener<Idle::BlockLevelStartEvent>(this, &PlainIdleHud::HandleBlock);
        bus->AddEventListener<Idle::UnblockLevelStartEvent>(this, &PlainIdleHud::HandleUnblock);
    } else {
        bus->RemoveEventListener<Idle::BlockLevelStartEvent>(this, &PlainIdleHud::HandleBlock);
        bus->RemoveEventListener<Idle::UnblockLevelStartEvent>(this, &PlainIdleHud::HandleUnblock);
    }
}

void PlainIdleHud::Update(float deltaTime) {
    UIScreen::Update(deltaTime);
    if (_levelManager && IsShown()) Refresh();
}

// Switches the content object and not the root, so the screen stays open and its Update keeps
// running. Update skips Refresh while hidden, so the texts may be stale and are renewed here on
// showing.
void PlainIdleHud::SetShown(bool shown) {
    if (_content) _content->SetActive(shown);
    if (shown && _levelManager) Refresh();
}

void PlainIdleHud::SetTakesInput(bool takesInput) {
    _takesInput = takesInput;
    if (_levelManager) Refresh();
}

bool PlainIdleHud::IsShown() const {
    return _content && _content->ActiveSelf();
}

// Refresh runs every frame, so a label is written only when its text differs. A label that was not
// assigned is passed over.
void PlainIdleHud::SetIfChanged(engine::ui::Text* text, const std::string& value) {
    if (text && text->GetText() != value) text->SetText(value);
}

void PlainIdleHud::Refresh() {
    auto* save = CurrentSave();
    auto* idle = save ? save->GetData<Idle::Save::IdleSaveData>() : nullptr;
    auto* wallet = save ? save->GetData<Currencies::CurrencySaveData>() : nullptr;
    const int lives = idle ? idle->Lives() : 0;
    const bool infinite = _livesProvider && _livesProvider->InfiniteLivesActive();
    SetIfChanged(_livesText, Gameplay::UI::SpriteTag("hearts") + " " +
                                 (infinite ? std::string("∞") : std::to_string(lives)));
    // Infinite lives win over the other two cases. A missing provider reads as "Full", which also
    // keeps the last branch from using a null pointer.
    std::string timer;
    if (infinite)
        timer = Text("infinite", "Unlimited");
    else if (!_livesProvider || _livesProvider->IsAtMax())
        timer = Text("full", "Full");
    else
        timer = Text("next_life", "Next life") + " " + Clock(_livesProvider->TimeTillNextLife());
    SetIfChanged(_livesTimerText, timer);
    // The wallet is keyed by the currency object, so the id is resolved first; an unknown currency
    // or a missing wallet shows 0.
    const auto* coins = Currencies::CurrencyProvider::Find("coins");
    SetIfChanged(_coinsText, Gameplay::UI::SpriteTag("coins") + " " +
                                 Grouped(wallet && coins ? wallet->GetAmount(coins) : 0));

    const auto* shop = _petShopLoader ? _petShopLoader->ActivePetShop() : nullptr;
    // 0 stands for no active shop, and the shop part of the text is then left out.
    const int shopNumber =
        shop && _petShopLoader ? _petShopLoader->PetShopDataSet().ShopId(shop->PetShopKeyText()) : 0;
    const bool hasLevel = _levelManager && _levelManager->CurrentLevel();
    std::string level;
    if (shopNumber > 0) level = Text("pet_shop", "Pet shop") + " " + std::to_string(shopNumber);
    // The index counts from 0, so index 4 in shop 2 reads "Pet shop 2 - Level 5". With no current
    // level the shop is finished and the text says so.
    if (hasLevel)
        level +=
            " - " + Text("level", "Level") + " " + std::to_string(_levelManager->CurrentLevelIndex() + 1);
    else if (shop)
        level += " - " + Text("all_played", "every level played");
    SetIfChanged(_levelText, level);

    // Lives matter only when a level is waiting. With 0 lives and no infinite lives a waiting
    // level turns the button off, but with no level left the button stays on, since the press then
    // leads to the next shop.
    const bool canPlay = shop && !_blocked && _takesInput && (!hasLevel || lives > 0 || infinite);
    std::string play = !hasLevel ? Text("next_shop", "Next pet shop")
                       : (lives > 0 || infinite)
                           ? Gameplay::UI::SpriteTag("play") + " " + Text("play", "Play")
                           : Text("no_lives", "No lives left");
    SetIfChanged(_playLabel, play);
    if (_playButton && _playButton->IsInteractable() != canPlay) _playButton->SetInteractable(canPlay);
}

void PlainIdleHud::Build(engine::Scene& scene) {
    auto* canvas = engine::ui::CreateCanvas(SceneName, scene, kSortingOrder);
    engine::GameObject* root = &canvas->GetGameObject();
    // Kept inactive until the end of Build, so the screen does not become active with its fields
    // still empty.
    root->SetActive(false);
    auto* group = root->AddComponent<engine::ui::CanvasGroup>();
    auto* screen = root->AddComponent<PlainIdleHud>();
    screen->_graphicRaycaster = root->GetComponent<engine::ui::GraphicRaycaster>();
    screen->_canvasGroup = group;
    // Everything under one object the map shows and hides.
    auto* content = Kit::Fill(root, "Content");
    screen->_content = &content->GetGameObject();
    engine::GameObject* c = screen->_content;
    // The top bar: lives on the left, coins on the right. Only the panels take taps; the map
    // between them stays free for panning.
    auto* bar = Kit::Place(c, "TopBar", {0.5f, 1}, {1000, 170}, {0, -115});
    Kit::Panel(bar, {1, 1, 1, 0.93f}, 48);
    engine::GameObject* b = &bar->GetGameObject();
    screen->_livesText = Kit::Label(Kit::Place(b, "Lives", {0, 0.5f}, {420, 80}, {230, 28}), "", 58,
                                    Kit::kInk, true, engine::ui::TextAnchor::MiddleLeft);
    screen->_livesTimerText = Kit::Label(Kit::Place(b, "LivesTimer", {0, 0.5f}, {420, 60}, {230, -38}), "",
                                         36, Kit::kDeepTeal, false, engine::ui::TextAnchor::MiddleLeft);
    screen->_coinsText = Kit::Label(Kit::Place(b, "Coins", {1, 0.5f}, {420, 90}, {-230, 0}), "", 58,
                                    Kit::kInk, true, engine::ui::TextAnchor::MiddleRight);
    // The shop and level, above the play control.
    auto* level = Kit::Place(c, "LevelPanel", {0.5f, 0}, {760, 110}, {0, 470});
    Kit::Panel(level, {1, 1, 1, 0.93f}, 40);
    screen->_levelText = Kit::Label(Kit::Place(&level->GetGameObject(), "Label", {0.5f, 0.5f}, {720, 90}), "",
                                    46, Kit::kDeepTeal, true);
    screen->_playButton = Kit::PillButton(c, "PlayButton", Text("play", "Play"), {0.5f, 0}, {640, 190},
                                          {0, 260}, Kit::kLeaf, Kit::kPaper);
    // Refresh rewrites this text, so the pill button must have a child named "Label" that carries
    // a Text.
    screen->_playLabel = screen->_playButton->GetGameObject().Find("Label")->GetComponent<engine::ui::Text>();
    // The content stays hidden until SetShown(true), even though the root is switched on next.
    screen->_content->SetActive(false);
    root->SetActive(true);
}

}  // namespace Voredude::UI
