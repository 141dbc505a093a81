#include "qa/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/GameServices.h"
#include "economy/boosters/Booster.h"
#include "economy/boosters/PreGameBooster.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdStandInPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerInjector.h"
#include "idle/IdleEventHandler.h"
#include "idle/IdleSystem.h"
#include "idle/petshop/IPetShopLoader.h"
#include "idle/petshop/PetShopData.h"
#include "idle/petshop/PetShopDataSet.h"
#include "idle/save/IdleSaveData.h"
#include "narrative/idletutorials/IdleTutorialManager.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "qa/AutoPlayClock.h"
#include "qa/HotelTapPlanner.h"
#include "qa/LevelTapPlanner.h"
#include "qa/TutorialTapPlanner.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/widgets/buttons/CostButton.h"
#include "ui/idle/IdleScreen.h"
#include "ui/idle/VictoryScreen.h"
#include "ui/idle/upgrades/UpgradeCatalogue.h"
#include "ui/idle/upgrades/UpgradeScreen.h"
#include "ui/level/hud/PreGameBoosterButton.h"

namespace Voredude::QA {

namespace {

// The buttons a player presses to get into a level and from one level to the next, by their
// path from a screen scene's root, in the order they are preferred when two show at once.
struct ButtonPath {
    const char* path;
};
// Sized by its list, so each screen's owner adds its button without counting.
constexpr ButtonPath kButtons[] = {
    {"GiftScreen/ClosedGift/Idle/OpenGiftButton"},
    {"DailyBonusScreen/Panel/CollectDoubledButton"},
    {"DailyBonusScreen/Panel/CollectButton"},
    {"DailyBonusScreen/Panel/CloseButton"},
    {"GiftScreen/OpenedGift/ReceiveGiftButton"},
    {"NewPetAppearanceScreen/Panel/OkButton"},
    {"LostConnectionScreen/Panel/OkButton"},
    // The name prompt: the field is tapped, a name typed into it (TypeName), then done.
    {"PlayerNameScreen/Panel/DoneButton"},
    {"PlayerNameScreen/Panel/NameField"},
    {"CertainScreen/Panel/ConfirmButton"},
    // A lost level's second chance is bought when the wallet holds its price, else refused.
    {"PostDefeatOfferScreen/Panel/BuyButton"},
    {"PostDefeatOfferScreen/Panel/GiveUpButton"},
    {"TermsScreen/Panel/AcceptButton"},
    {"SaveDetectedScreen/Panel/DeviceConfirmButton"},
    {"InitialScreen/PlayButton"},
    {"DownloadableContentScreen/Card/CompletePanel/PlayButton"},
    {"DownloadableContentScreen/Card/StartPanel/ContinueButton"},
    {"DownloadableContentScreen/Card/PreDownloadPanel/DownloadButton"},
    {"DownloadableContentScreen/Card/ErrorPanel/RetryButton"},
    // After a level: continue from the victory screen, back to the map from the lose screen.
    {"VictoryScreen/Content/Panel/ContinueButton"},
    {"LoseScreen/Content/Panel/CloseButton"},
    {"NewSceneryScreen/Content/Panel/ContinueButton"},
    // Out of lives: not now (a life comes back on the clock).
    {"BuyLivesScreen/Panel/CloseButton"},
    {"PreLevelScreen/Panel/BeginButton"},
    // A delivered workstation upgrade is received.
    {"DeliveryScreen/Panel/ReceiveButton"},
    // The offers and the rating prompt the map opens on its own: collect the welcome back, not now
    // to the rest.
    {"WelcomeBackScreen/Panel/CollectButton"},
    {"StarterBundleOfferScreen/Panel/CloseButton"},
    {"WelcomeBackBundleScreen/Panel/CloseButton"},
    {"MilestoneBundleScreen/Panel/CloseButton"},
    {"RateUsScreen/Panel/NotNowButton"},
    {"FeedbackSurveyScreen/Panel/NoButton"},
    {"FeedbackScreen/Panel/NoButton"},
    // The upgrades the map opens on its own when one is affordable: the station it shows is bought
    // when the wallet holds its price (and then it is on its way), else the other stations' tabs
    // are looked at in turn for one it pays, and then not now.
    {"UpgradeScreen/Panel/InfoPanel/PurchaseButton"},
    {"UpgradeScreen/Panel/CloseButton"},
    // The map's play control, last: every screen above the map is answered first.
    {"IdleScreen/Content/PlayButton"},
};

// The screens a map tutorial opens, closed again once it has ended (and only then: a screen
// the player opened himself is his).
constexpr const char* kTutorialScreenCloseButtons[] = {
    "AchievementsScreen/Panel/CloseButton", "InfoScreen/Panel/CloseButton", "UpgradeScreen/Panel/CloseButton",
    "UpgradeHotelScreen/Panel/RefuseButton"};

constexpr const char* kTypedName = "Robin";
constexpr const char* kDoubledClaimButton = "DailyBonusScreen/Panel/CollectDoubledButton";
// Buttons that spend the wallet: pressed only in play, and only when the wallet holds the price.
constexpr const char* kPaidButtons[] = {"PostDefeatOfferScreen/Panel/BuyButton",
                                        "UpgradeScreen/Panel/InfoPanel/PurchaseButton"};
constexpr const char* kPurchaseButton = "UpgradeScreen/Panel/InfoPanel/PurchaseButton";
constexpr const char* kUpgradeCloseButton = "UpgradeScreen/Panel/CloseButton";
// The upgrade screen's station tabs, by index: a tab shows its station in the information panel.
constexpr const char* kUpgradeTabs = "UpgradeScreen/Panel/Viewport/Content/Tab";
constexpr const char* kAdCloseButton = "AdStandInPanel/Content/Card/CloseButton";
// The way from a completed shop to the next one by hand: the map's shops button, then the card.
constexpr const char* kPetShopsButton = "IdleScreen/Content/PetShopsButton";
constexpr const char* kPetShopsScreen = "PetShopsScreen";

// Screens fade in and out: a button is pressed only once it has been in place for a moment,
// as a person would, and never twice in quick succession.
constexpr double kButtonSettleSeconds = 0.6;
constexpr double kSecondsBetweenButtons = 0.8;
// A player taps a few times a second at most.
constexpr double kSecondsBetweenWorldTaps = 0.35;
// An in-game booster is used now and then, not at every chance.
constexpr double kSecondsBetweenBoosters = 8;

double Now() {
    auto* engine = engine::Engine::Current();
    return engine ? engine->UnscaledTime() : 0;
}

}  // namespace

// The roots of the loaded scenes that a button path starts with, in the order the scenes and
// their roots stand, gathered in one walk over every root: a button is then looked for among
// these few, not among every root of every scene once per path (a level scene has many), with
// the answer Scene::Find gives; a button whose screen is nowhere is not looked for at all. The
// player keeps one and gathers into it afresh before each search (nothing is kept between
// searches but the room).
class ScreenRoots {
public:
    static constexpr size_t kCount = std::size(kButtons);

    void Gather(engine::Engine& engine) {
        const auto& paths = Paths::Get();
        scenes_.clear();
        roots_.clear();
        present_.fill(false);
        for (auto* scene : engine.Scenes().LoadedScenes()) {
            scenes_.push_back(scene);
            for (auto* root : scene->GetRootGameObjects()) {
                const auto head = paths.HeadOf(root->Name());
                if (!head) continue;
                roots_.push_back({scene, root, *head});
                present_[*head] = true;
            }
        }
    }
    const std::vector<engine::Scene*>& Scenes() const { return scenes_; }
    // Whether a loaded scene has a root the button's path starts with.
    bool MayHold(size_t button) const { return present_[Paths::Get().head[button]]; }
    // What scene->Find(path) answers for the path of the button.
    engine::GameObject* Find(const engine::Scene* scene, size_t button) const {
        const auto& paths = Paths::Get();
        for (const auto& root : roots_) {
            if (root.scene != scene || root.head != paths.head[button] || root.object->IsDestroyed())
                continue;
            if (!paths.below[button]) return root.object;
            if (auto* found = root.object->Find(*paths.below[button])) return found;
        }
        return nullptr;
    }

private:
    // Each button's path split once: the index of its first name among the distinct first
    // names, and the rest below it (none when the path is a root).
    struct Paths {
        std::vector<std::string_view> heads;  // the distinct first names, by index
        std::array<size_t, kCount> head{};
        std::array<std::optional<std::string_view>, kCount> below{};
        // The heads' indices by the length of the name: a root's name is compared only with
        // the heads of its length, and most roots' lengths have none.
        std::vector<std::vector<size_t>> byLength;

        // The index of the first name that is `name`, or none.
        std::optional<size_t> HeadOf(std::string_view name) const {
            if (name.empty() || name.size() >= byLength.size()) return std::nullopt;
            for (size_t index : byLength[name.size()])
                if (heads[index].front() == name.front() && heads[index] == name) return index;
            return std::nullopt;
        }
        static const Paths& Get() {
            static const Paths paths = [] {
                Paths out;
                for (size_t i = 0; i < kCount; ++i) {
                    const std::string_view path = kButtons[i].path;
                    const auto slash = path.find('/');
                    const auto first = path.substr(0, slash);
                    auto known = std::find(out.heads.begin(), out.heads.end(), first);
                    out.head[i] = static_cast<size_t>(known - out.heads.begin());
                    if (known == out.heads.end()) {
                        if (first.size() >= out.byLength.size()) out.byLength.resize(first.size() + 1);
                        out.byLength[first.size()].push_back(out.heads.size());
                        out.heads.push_back(first);
                    }
                    if (slash != std::string_view::npos) out.below[i] = path.substr(slash + 1);
                }
                return out;
            }();
            return paths;
        }
    };
    struct Root {
        const engine::Scene* scene;
        engine::GameObject* object;
        size_t head;
    };
    std::vector<engine::Scene*> scenes_;
    std::vector<Root> roots_;
    std::array<bool, kCount> present_{};
};

namespace {

bool IsPressable(engine::GameObject* node) {
    if (!node || !node->ActiveInHierarchy()) return false;
    // A button, or a text field to tap before typing.
    auto* button = node->GetComponent<engine::ui::Selectable>();
    if (!button || !button->IsInteractable()) return false;
    return engine::ui::PointerInjector::IsReachable(*node);
}

}  // namespace

std::optional<AutoPlayMode> ParseAutoPlayMode(const std::string& text) {
    if (text == "play") return AutoPlayMode::Play;
    if (text == "idle") return AutoPlayMode::Idle;
    return std::nullopt;
}

const char* ToString(AutoPlayMode mode) {
    return mode == AutoPlayMode::Idle ? "idle" : "play";
}

AutoPlayer::AutoPlayer()
    : _planner(std::make_unique<LevelTapPlanner>()),
      _tutorial(std::make_unique<TutorialTapPlanner>()),
      _hotel(std::make_unique<HotelTapPlanner>()),
      _screens(std::make_unique<ScreenRoots>()) {}
AutoPlayer::~AutoPlayer() = default;

AutoPlayer* AutoPlayer::Start(engine::Engine& engine, AutoPlayMode mode, AutoPlayClock* clock) {
    auto* object = engine::GameObject::Create(ObjectName, engine.Scenes().PersistentScene());
    auto* player = object->AddComponent<AutoPlayer>();
    player->_mode = mode;
    player->_clock = clock;
    return player;
}

void AutoPlayer::Update(float) {
    if (_clock) _clock->Keep();
    if (_pressed) {
        Release();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    _tappingSeconds = 0;
    // Nothing of the game runs until the tap is decided: the planner looks at the level once.
    _planner->BeginLook();
    [this] {
        // A map tutorial that runs is followed, and nothing else is tapped meanwhile (its
        // dialogue may still be loading over the screen it points at).
        if (IsMapTutorialRunning()) {
            _closeTutorialScreens = true;
            FollowDialogue();
            return;
        }
        if (_closeTutorialScreens && CloseTutorialScreens()) return;
        // The hotel's waiting guests are served before the map's play control starts a level.
        if (TapHotelGuest()) return;
        if (TravelOn()) return;
        if (TapButton()) return;
        if (FollowDialogue()) return;
        if (_mode == AutoPlayMode::Play && !TapBooster()) TapWorld();
    }();
    _planner->EndLook();
    _planningSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - _tappingSeconds;
}

bool AutoPlayer::Settled(engine::GameObject* node, double now) {
    auto [it, added] = _seenButtons.try_emplace(node->InstanceId(), now);
    return !added && now - it->second >= kButtonSettleSeconds;
}

void AutoPlayer::TapSettledButton(engine::GameObject& node, const std::string& path, double now) {
    _seenButtons.clear();
    _lastButton = path;
    ++_buttonTaps;
    _nextButtonTime = now + kSecondsBetweenButtons;
    engine::Log::Info("[AutoPlayer] Taps " + path);
    Press(engine::ui::PointerInjector::CenterOf(node));
}

bool AutoPlayer::TapBooster() {
    const double now = Now();
    if (now < _nextBoosterTime) return false;
    auto wanted = _planner->WantedBooster();
    if (!wanted) return false;
    auto* engine = engine::Engine::Current();
    if (!engine) return false;
    const std::string path = "GameplayScreen/Content/Boosters/InGameBoosterButton_" + *wanted;
    for (auto* scene : engine->Scenes().LoadedScenes()) {
        auto* node = scene->Find(path);
        if (!IsPressable(node)) continue;
        _nextBoosterTime = now + kSecondsBetweenBoosters;
        ++_buttonTaps;
        _lastButton = path;
        engine::Log::Info("[AutoPlayer] Taps " + path);
        Press(engine::ui::PointerInjector::CenterOf(*node));
        return true;
    }
    return false;
}

bool AutoPlayer::TapButton() {
    const double now = Now();
    if (now < _nextButtonTime) return false;
    auto* engine = engine::Engine::Current();
    if (!engine) return false;
    // Settled buttons only; whether it was pressed.
    auto press = [&](engine::GameObject* node, const std::string& path) {
        // First seen now: come back once it has settled.
        auto [it, added] = _seenButtons.try_emplace(node->InstanceId(), now);
        if (added || now - it->second < kButtonSettleSeconds) return false;
        TapSettledButton(*node, path, now);
        return true;
    };
    // An ad of the stand-in is watched to the end of its countdown, then closed.
    if (auto* panel = engine::sdk::AdStandInPanel::Current(); panel && panel->IsShown()) {
        const auto& showing = engine::sdk::AdMediation::Instance().Showing();
        auto* node = &panel->CloseButton()->GetGameObject();
        return showing && showing->secondsLeft <= 0 && IsPressable(node) && press(node, kAdCloseButton);
    }
    // A field that was tapped and waits for a name gets one, typed as the keyboard sends it.
    if (auto* field = engine::ui::EventSystem::Current().TextFocus(); field && field->GetText().empty()) {
        _lastButton = "typed name";
        _nextButtonTime = now + kSecondsBetweenButtons;
        engine::Log::Info(std::string("[AutoPlayer] Types the name ") + kTypedName);
        engine::ui::EventSystem::Current().TextEntered(kTypedName);
        return true;
    }
    const bool doubledClaimFailed = _lastButton == kDoubledClaimButton;
    auto& screens = *_screens;
    screens.Gather(*engine);
    for (size_t index = 0; index < std::size(kButtons); ++index) {
        const auto& button = kButtons[index];
        if (!screens.MayHold(index)) continue;
        // A doubled claim that found no ad: the plain one is taken instead.
        if (doubledClaimFailed && std::string_view(button.path) == kDoubledClaimButton) continue;
        for (auto* scene : screens.Scenes()) {
            auto* node = screens.Find(scene, index);
            if (!IsPressable(node)) continue;
            // Only in play: idle refuses what costs, and nobody buys what the wallet cannot pay.
            if (std::find(std::begin(kPaidButtons), std::end(kPaidButtons), std::string_view(button.path)) !=
                std::end(kPaidButtons)) {
                auto* cost = node->GetComponent<UI::CostButton>();
                if (_mode != AutoPlayMode::Play || !cost || !cost->CanAfford()) continue;
                if (!_buysUpgrades && std::string_view(button.path) == kPurchaseButton) continue;
            }
            // Before the upgrades are left, the other stations' tabs are looked at for one the
            // wallet pays (the screen opens on the suggested station, or on the first tab once
            // the suggestions are done).
            if (std::string_view(button.path) == kUpgradeCloseButton && _mode == AutoPlayMode::Play &&
                _buysUpgrades)
                if (auto* tab = NextUpgradeTab(*scene)) {
                    // Looked at once it is pressed (a tab just come on view is waited for).
                    const bool pressed =
                        press(tab, std::string(kUpgradeTabs) + std::to_string(_upgradeTabsSeen) + "/Visual");
                    if (pressed) ++_upgradeTabsSeen;
                    return pressed;
                }
            // The victory screen is left once its coins have reached the HUD, as a person
            // watches them land.
            auto* root = scene->Find(UI::VictoryScreen::SceneName);
            if (auto* victory = root ? root->GetComponent<UI::VictoryScreen>() : nullptr;
                victory && !victory->FinishedRegularAnimations())
                return true;
            return press(node, button.path);
        }
    }
    _seenButtons.clear();
    return false;
}

engine::GameObject* AutoPlayer::NextUpgradeTab(engine::Scene& scene) {
    auto* root = scene.Find(kUpgradeCloseButton);
    if (!root) return nullptr;
    // A new opening of the screen: every tab is worth a look again.
    const int screen = scene.Handle();
    if (screen != _upgradeScreenSeen) {
        _upgradeScreenSeen = screen;
        _upgradeTabsSeen = 0;
    }
    // Tabs in order, each once an opening; the one shown is not pressed again.
    for (; _upgradeTabsSeen < Idle::UI::Upgrade::UpgradeScreen::TabSlots; ++_upgradeTabsSeen) {
        auto* tab = scene.Find(std::string(kUpgradeTabs) + std::to_string(_upgradeTabsSeen) + "/Visual");
        auto* slot = tab ? tab->Parent() : nullptr;
        auto* selection = slot ? slot->GetComponent<Idle::UI::Upgrade::WorkstationUpgradeTab>() : nullptr;
        if (!selection || !selection->IsSetUp() || !IsPressable(tab)) continue;
        auto* screenObject = scene.Find(Idle::UI::Upgrade::UpgradeScreen::SceneName);
        auto* shown = screenObject
                          ? screenObject->GetComponentInChildren<Idle::UI::Upgrade::UpgradeScreen>(false)
                          : nullptr;
        if (shown && shown->Catalogue() && shown->Catalogue()->SelectedTab() == selection) continue;
        return tab;
    }
    return nullptr;
}

bool AutoPlayer::TapWorld() {
    const double now = Now();
    if (now < _nextWorldTime) return false;
    auto point = _planner->NextTap();
    if (!point) return false;
    ++_worldTaps;
    _nextWorldTime = now + kSecondsBetweenWorldTaps;
    engine::Log::Info("[AutoPlayer] Taps " + _planner->LastReason());
    Press(*point);
    return true;
}

bool AutoPlayer::TapHotelGuest() {
    // Only on the map with nothing over its HUD and no event of the map waiting to show (a map
    // tutorial of the hotel, queued with the level that opened it, points at the first client
    // itself).
    auto* map = Idle::IdleSystem::Current();
    auto* ui = ServiceLocator::GameServices::GetService<UI::IUIService>();
    if (!map || map->EventHandler().HasPendingEvents() || map->EventHandler().IsRunningIdleEvent() || !ui)
        return false;
    // The map's own screen (no screen derives from it, so its exact class tells; asked every
    // frame, this is cheaper than a cast).
    auto* screen = ui->ActiveScreen();
    if (!screen || typeid(*screen) != typeid(UI::IdleScreen)) return false;
    auto answer = _hotel->Next(Now());
    if (answer.advice == HotelTapPlanner::Advice::None) return false;
    if (answer.advice == HotelTapPlanner::Advice::Wait) return true;
    _hotel->Tapped(Now());
    ++_hotelTaps;
    engine::Log::Info("[AutoPlayer] Taps " + answer.reason);
    Press(answer.point);
    return true;
}

// The next shop's card on the shops screen, by its path; none while no travel is due: the active
// shop is completed, its celebration (which travels by itself) is not pending any more, and the
// next shop is not completed (a game that ended between the celebration's reward and its travel
// is left on the completed shop, whose extra levels would otherwise be played for ever).
std::optional<std::string> AutoPlayer::DueTravelCard() const {
    auto* loader = ServiceLocator::GameServices::GetService<Idle::PetShop::IPetShopLoader>();
    auto* service = ServiceLocator::GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    auto* active = loader ? loader->ActivePetShop() : nullptr;
    auto* shops = save ? save->GetData<SaveService::PetShopSaveData>() : nullptr;
    auto* idle = save ? save->GetData<Idle::Save::IdleSaveData>() : nullptr;
    if (!active || !shops || !idle || idle->HasPendingSceneEndReward()) return std::nullopt;
    const auto& all = loader->PetShopDataSet().PetShops();
    const int index = loader->PetShopDataSet().GetPetShopIndex(active->PetShopKeyText());
    if (index < 0 || index + 1 >= static_cast<int>(all.size())) return std::nullopt;
    std::vector<SaveService::PetShopSaveData::Data> records;
    shops->GetAllData(records);
    auto completed = [&](const std::string& key) {
        for (const auto& record : records)
            if (record.PetShopKey == key) return record.IsCompleted;
        return false;
    };
    const std::string next = all[static_cast<size_t>(index) + 1]->PetShopKeyText();
    // Once a run: a shop that could not be set up hands the map back to this one.
    if (!completed(active->PetShopKeyText()) || completed(next) || _travelsTried.count(next))
        return std::nullopt;
    return std::string(kPetShopsScreen) + "/Panel/Card" + std::to_string(index + 2) + "/ChangePetShopButton";
}

bool AutoPlayer::TravelOn() {
    auto* map = Idle::IdleSystem::Current();
    auto* ui = ServiceLocator::GameServices::GetService<UI::IUIService>();
    auto* engine = engine::Engine::Current();
    if (!map || map->IsLevelInProgress() || map->EventHandler().HasPendingEvents() ||
        map->EventHandler().IsRunningIdleEvent() || !ui || ui->IsLoadingScreen() || !engine)
        return false;
    const auto card = DueTravelCard();
    if (!card) return false;
    const double now = Now();
    const bool onTheMap = dynamic_cast<UI::IdleScreen*>(ui->ActiveScreen()) != nullptr;
    for (const std::string& path : {*card, std::string(kPetShopsButton)}) {
        if (path == kPetShopsButton && !onTheMap) continue;
        for (auto* scene : engine->Scenes().LoadedScenes()) {
            auto* node = scene->Find(path);
            if (!IsPressable(node)) continue;
            if (now < _nextButtonTime || !Settled(node, now)) return true;
            if (path == *card) _travelsTried.insert(NextPetShopKey());
            TapSettledButton(*node, path, now);
            return true;
        }
    }
    return false;
}

std::string AutoPlayer::NextPetShopKey() {
    auto* loader = ServiceLocator::GameServices::GetService<Idle::PetShop::IPetShopLoader>();
    auto* active = loader ? loader->ActivePetShop() : nullptr;
    if (!active) return {};
    const auto& all = loader->PetShopDataSet().PetShops();
    const int index = loader->PetShopDataSet().GetPetShopIndex(active->PetShopKeyText());
    return index >= 0 && index + 1 < static_cast<int>(all.size())
               ? all[static_cast<size_t>(index) + 1]->PetShopKeyText()
               : std::string();
}

bool AutoPlayer::CloseTutorialScreens() {
    const double now = Now();
    auto* engine = engine::Engine::Current();
    if (!engine) return false;
    for (const char* path : kTutorialScreenCloseButtons)
        for (auto* scene : engine->Scenes().LoadedScenes()) {
            auto* node = scene->Find(path);
            if (!IsPressable(node)) continue;
            if (now < _nextButtonTime || !Settled(node, now)) return true;
            TapSettledButton(*node, path, now);
            return true;
        }
    _closeTutorialScreens = false;
    return false;
}

bool AutoPlayer::IsMapTutorialRunning() {
    auto* map = Idle::IdleSystem::Current();
    auto* tutorials = map ? map->TutorialManager() : nullptr;
    return tutorials && tutorials->IsTutorialInProgress();
}

bool AutoPlayer::FollowDialogue() {
    const double now = Now();
    auto answer = _tutorial->Next(now, _mode == AutoPlayMode::Idle);
    switch (answer.advice) {
        case TutorialTapPlanner::Advice::None:
        case TutorialTapPlanner::Advice::PlayOn:
            return false;
        case TutorialTapPlanner::Advice::Wait:
            return true;
        case TutorialTapPlanner::Advice::Tap:
            break;
    }
    ++_tutorialTaps;
    engine::Log::Info("[AutoPlayer] Taps " + answer.reason);
    Press(answer.point);
    return true;
}

// The same two paths a mouse click in the window takes: the interface's pointer and the input
// system's mouse.
void AutoPlayer::Press(engine::Vector2 point) {
    const auto start = std::chrono::steady_clock::now();
    _pressed = point;
    engine::ui::EventSystem::Current().PointerDown(point);
    if (engine::input::InputSystem::Current()) engine::input::InputInjector().MousePress(point);
    _tappingSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void AutoPlayer::Release() {
    engine::Vector2 point = *_pressed;
    _pressed.reset();
    engine::ui::EventSystem::Current().PointerUp(point);
    if (engine::input::InputSystem::Current()) engine::input::InputInjector().MouseRelease(point);
}

}  // namespace Voredude::QA
