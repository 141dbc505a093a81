/*
 * Keeps the map's controls in step with the save and the level starter. The play button, lives,
 * currency and progress widgets draw their present state at setup and then redraw on signals,
 * whose connections Dispose or OnDestroy cuts. A level change reaches the play button, which
 * decides anew whether it takes taps, and the progress bar, which remakes its milestone icons at
 * once but leaves the fill to an event in the idle queue. Services are tested for null before use.
 * Objects handed to Setup are kept as bare pointers, so Dispose must run before they go.
 */
#include "ui/idle/IdleHudWidgets.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/ModularMechanic.h"
#include "core/ModularMechanicReference.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "economy/milestones/MilestoneManager.h"
#include "economy/milestones/PetShopMilestone.h"
#include "economy/rewards/Gift.h"
#include "economy/rewards/RewardManager.h"
#include "economy/timedbonus/ITimedBonusService.h"
#include "engine/core/Log.h"
#include "engine/render/EmojiSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "idle/IIdleEvent.h"
#include "idle/events/IdleEventCommands.h"
#include "idle/levels/ILevelStartScreen.h"
#include "idle/levels/ILevelStarter.h"
#include "idle/lives/ILivesProvider.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "idle/petshop/IPetShopLoader.h"
#include "idle/save/IdleSaveData.h"
#include "level/rules/levels/LevelState.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/tooltips/Tooltip.h"
#include "ui/framework/widgets/text/TimeUtils.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::UI {

namespace {

using ServiceLocator::GameServices;
using Kit = ScreenLayoutKit;

SaveService::SaveData* CurrentSave() {
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    return service ? service->SaveData() : nullptr;
}

// Null when the service, the save or its idle part is absent, so callers test the result.
Idle::Save::IdleSaveData* IdleSave() {
    auto* save = CurrentSave();
    return save ? save->GetData<Idle::Save::IdleSaveData>() : nullptr;
}

// Skips equal values, so callers can refresh as often as they like without setting the text again.
void SetIfChanged(engine::ui::Text* text, const std::string& value) {
    if (text && text->GetText() != value) text->SetText(value);
}

void SetActive(engine::ui::Text* text, bool active) {
    if (text) text->GetGameObject().SetActive(active);
}

// The normal and the hard level's looks of the play control.
constexpr engine::Color kBaseFace = Kit::kLeaf;
constexpr engine::Color kHardFace{0.80f, 0.27f, 0.36f, 1};
constexpr engine::Color kBaseGlow{1.0f, 0.93f, 0.55f, 0.55f};
constexpr engine::Color kHardGlow{1.0f, 0.55f, 0.60f, 0.55f};

}  // namespace

// ---- BeginLevelButton ----

void BeginLevelButton::Awake() {
    if (_button) _clickListener = _button->OnClick().AddListener([this] { HandleButtonPressed(); });
}

// The listener captures this and has to leave the button before the component goes; 0 stands for
// no listener.
void BeginLevelButton::OnDestroy() {
    if (_button && _clickListener) _button->OnClick().RemoveListener(_clickListener);
    _clickListener = 0;
    Dispose();
}

void BeginLevelButton::Setup(Idle::Levels::ILevelStarter& levelStarter,
                             Idle::PetShop::IPetShopLoader& petShopLoader,
                             Idle::Lives::ILivesProvider& livesProvider) {
    _levelStarter = &levelStarter;
    _petShopLoader = &petShopLoader;
    _livesProvider = &livesProvider;
    _levelChanged = levelStarter.OnCurrentLevelChanged().Connect(
        [this](Gameplay::Levels::LevelState* level, int index) { HandleCurrentLevelChanged(level, index); });
    // The signal only tells of later changes, so the present level is applied by hand.
    HandleCurrentLevelChanged(levelStarter.CurrentLevel(), levelStarter.CurrentLevelIndex());
}

// A press arriving after this does nothing, because HandleButtonPressed tests the starter first.
void BeginLevelButton::Dispose() {
    _levelChanged.Disconnect();
    _levelStarter = nullptr;
    _petShopLoader = nullptr;
    _livesProvider = nullptr;
}

void BeginLevelButton::Enable() {
    _isEnabled = true;
    RefreshInput();
}

void BeginLevelButton::Disable() {
    _isEnabled = false;
    RefreshInput();
}

// Tells three states apart: a level to play, no level in the last pet shop (coming soon), and no
// level with another shop to go to (next). The index counts from 0, so index 4 shows as "5".
void BeginLevelButton::HandleCurrentLevelChanged(Gameplay::Levels::LevelState* level, int index) {
    if (level) {
        SetIfChanged(_levelText, std::to_string(index + 1));
        SetActive(_nextText, false);
        SetActive(_comingSoonText, false);
        _hasCompletedAllLevels = false;
        _hardLook = level->HardLevel();
        if (_buttonImage) _buttonImage->SetColor(_hardLook ? kHardFace : kBaseFace);
        if (_glowImage) _glowImage->SetColor(_hardLook ? kHardGlow : kBaseGlow);
    } else if (_petShopLoader && _petShopLoader->IsLastPetShop()) {
        SetActive(_comingSoonText, true);
        SetActive(_nextText, false);
        SetIfChanged(_levelText, AllLevelsCompletedCounterText);
        _hasCompletedAllLevels = true;
    } else {
        SetActive(_nextText, true);
        SetActive(_comingSoonText, false);
        SetIfChanged(_levelText, AllLevelsCompletedCounterText);
    }
    RefreshInput();
}

// Decides whether a tap would lead anywhere. Going on to the next shop costs no life, and with an
// out-of-lives screen set the button stays tappable at zero lives because the tap opens that
// screen. Only when neither applies do the lives count: at least one, or the infinite bonus.
bool BeginLevelButton::TakesInput() const {
    if (_hasCompletedAllLevels || !_isEnabled) return false;
    if (_outOfLivesData || !_levelStarter || !_levelStarter->CurrentLevel()) return true;
    auto* idle = IdleSave();
    const bool infinite = _livesProvider && _livesProvider->InfiniteLivesActive();
    return infinite || (idle && idle->Lives() > 0);
}

void BeginLevelButton::Refresh() {
    RefreshInput();
}

void BeginLevelButton::RefreshInput() {
    // Touches the button only when its state differs from the wanted one.
    if (_button && _button->IsInteractable() != TakesInput()) _button->SetInteractable(TakesInput());
}

void BeginLevelButton::HandleButtonPressed() {
    // The answer is worked out again at the press, since lives can change after the last refresh
    // without the button hearing of it.
    if (!_levelStarter || !TakesInput()) return;
    // Without a current level the press moves on to the next shop, before lives or screens are
    // looked at.
    if (!_levelStarter->CurrentLevel()) {
        if (_petShopLoader) _petShopLoader->LoadNextPetShop();
        return;
    }
    auto* idle = IdleSave();
    const int lives = idle ? idle->Lives() : 0;
    const bool infinite = _livesProvider && _livesProvider->InfiniteLivesActive();
    auto* ui = GameServices::GetService<IUIService>();
    // A configured pre-level screen needs the UI service; a direct start through the callback can
    // do without it.
    if (!ui && _preLevelScreenData) return;
    if (lives <= 0 && !infinite) {
        if (!ui) return;
        // One out-of-lives screen however fast the taps come.
        if (_outOfLivesData) ui->TryOpenScreenAsync(_outOfLivesData, true, false).Forget();
        return;
    }
    // With no pre-level screen set, the level starts directly through the callback, if there is
    // one.
    if (!_preLevelScreenData) {
        if (_startWithoutScreen) _startWithoutScreen();
        return;
    }
    StartTask([this] { return OpenPreLevelScreenAsync(); }).Forget();
}

engine::Task<> BeginLevelButton::OpenPreLevelScreenAsync() {
    auto* ui = GameServices::GetService<IUIService>();
    if (!ui || !_preLevelScreenData) co_return;
    auto* screen =
        co_await ui->TryOpenScreenAsync<Idle::Levels::ILevelStartScreen>(_preLevelScreenData, true, false);
    // Dispose may have cleared the starter while the screen was opening, so it is tested again
    // after the wait.
    if (screen && _levelStarter) screen->Setup(*_levelStarter);
}

// ---- LivesUI ----

void LivesUI::Setup(Idle::Lives::ILivesProvider& provider) {
    _livesProvider = &provider;
    // Runs before the lives are drawn, because it settles whether the infinite bonus is on, and
    // HandleLivesChanged leaves the timer and the maximum label alone while it is.
    UpdateTimeLabel();
    if (auto* idle = IdleSave()) {
        _livesChanged = idle->OnLivesChanged.Connect(
            [this](int previous, int current) { HandleLivesChanged(previous, current); });
        // Equal values stand for a first draw, not a change.
        HandleLivesChanged(idle->Lives(), idle->Lives());
    }
}

void LivesUI::Dispose() {
    _livesProvider = nullptr;
    _livesChanged.Disconnect();
}

// The count is written and remembered even under the infinite bonus, where its label is hidden, so
// it is up to date when the bonus ends.
void LivesUI::HandleLivesChanged(int, int current) {
    SetIfChanged(_livesLabel, std::to_string(current));
    _lastRecordedLivesAmount = current;
    if (current > _maxLives) SetIfChanged(_maxLivesLabel, CheaterLabel);
    // While the bonus runs, SetInfinite decides which labels show; going on would hide the bonus
    // countdown at full lives.
    if (_infiniteBonusActive) return;
    const bool atMax = _livesProvider && _livesProvider->IsAtMax();
    SetActive(_nextLifeTimeText, !atMax);
    SetActive(_maxLivesLabel, atMax);
}

// Switches between the two looks. The infinite one shows the timer in place of the count and the
// maximum label; going back hands those two choices to HandleLivesChanged, with the last amount
// recorded.
void LivesUI::SetInfinite(bool active) {
    _infiniteBonusActive = active;
    SetIfChanged(_heartIcon, Gameplay::UI::SpriteTag(active ? "infinity" : "hearts"));
    if (active) {
        SetActive(_nextLifeTimeText, true);
        SetActive(_maxLivesLabel, false);
        SetActive(_livesLabel, false);
    } else {
        SetActive(_livesLabel, true);
        HandleLivesChanged(_lastRecordedLivesAmount, _lastRecordedLivesAmount);
    }
}

std::string LivesUI::CountdownText() const {
    return _nextLifeTimeText ? _nextLifeTimeText->GetText() : std::string();
}

// What is left of the infinite-lives bonus (not the time to full lives, which is over, and
// negative, while the lives are full).
engine::TimeSpan LivesUI::InfiniteLivesTimeLeft() const {
    auto* bonuses = GameServices::GetService<TimedBonus::ITimedBonusService>();
    const auto* bonus = bonuses ? bonuses->GetTimedBonusFromID(LivesTimedBonusId) : nullptr;
    // No bonus service or no such bonus counts as no time left.
    if (!bonus) return engine::TimeSpan::Zero;
    const auto left = bonuses->GetBonusRemainingTime(bonus);
    return left < engine::TimeSpan::Zero ? engine::TimeSpan::Zero : left;
}

void LivesUI::UpdateTimeLabel() {
    if (!_livesProvider) return;
    // The timed bonus is read from the provider, which knows whether it runs.
    const bool infinite = _livesProvider->InfiniteLivesActive();
    // Only a flip of the bonus rebuilds the look; between flips just the time text moves.
    if (infinite != _infiniteBonusActive) SetInfinite(infinite);
    std::string text;
    if (infinite)
        text = TimeUtils::GetTimeLeftText(InfiniteLivesTimeLeft(), true);
    else if (!_livesProvider->IsAtMax())
        text = TimeUtils::GetTimeLeftText(_livesProvider->TimeTillNextLife(), true);
    else
        return;
    // The formatted text is compared, not the time span, so calls that give the same text write
    // nothing.
    if (text != _lastTime) {
        _lastTime = text;
        SetIfChanged(_nextLifeTimeText, text);
    }
    // A life that came back on the clock shows at once (the save raises no change for it).
    if (auto* idle = IdleSave(); idle && idle->Lives() != _lastRecordedLivesAmount)
        HandleLivesChanged(_lastRecordedLivesAmount, idle->Lives());
}

// ---- CurrencyLabel ----

void CurrencyLabel::Start() {
    // An unknown key is logged and leaves the label as it was built, with no connection to the
    // wallet.
    _currencyType = Currencies::CurrencyProvider::Find(_key);
    if (!_currencyType) {
        engine::Log::Error("Currency '" + _key + "' not found");
        return;
    }
    SetIfChanged(_icon, Gameplay::UI::SpriteTag(_key));
    auto* save = CurrentSave();
    auto* wallet = save ? save->GetData<Currencies::CurrencySaveData>() : nullptr;
    if (!wallet) return;
    // The wallet reports changes of every currency through one signal, so the handler picks out
    // its own by id.
    _changed = wallet->OnCurrencyChanged.Connect(
        [this](const Currencies::CurrencyType* currency, int32_t, int32_t current) {
            if (currency && _currencyType && currency->Id() == _currencyType->Id()) SetAmount(current);
        });
    // Shows the present amount, as the connection brings only later changes.
    Refresh();
}

void CurrencyLabel::OnDestroy() {
    _changed.Disconnect();
}

void CurrencyLabel::SetAmount(int amount) {
    _shown = amount;
    SetIfChanged(_countLabel, std::to_string(amount));
}

void CurrencyLabel::Refresh() {
    auto* save = CurrentSave();
    auto* wallet = save ? save->GetData<Currencies::CurrencySaveData>() : nullptr;
    if (wallet && _currencyType) SetAmount(wallet->GetAmount(_currencyType));
}

// ---- LevelsCompletedUI ----

void LevelsCompletedUI::SetLevelsCompleted(int levels, int total) {
    SetActive(_completedImage, false);
    SetActive(_levelsCompletedText, true);
    // A negative total means it is unknown: 7 of 20 shows as "7/20", 7 of -1 as "7".
    SetIfChanged(_levelsCompletedText,
                 total >= 0 ? std::to_string(levels) + "/" + std::to_string(total) : std::to_string(levels));
}

void LevelsCompletedUI::SetAllLevelsCompleted() {
    SetActive(_completedImage, true);
    SetActive(_levelsCompletedText, false);
}

// ---- PlayerProgressionUI ----

// The one fill event of a bar: queued again on every level change, run once the map is idle
// (the queue ignores an event already queued, so several changes make one fill).
class PlayerProgressionUI::UpdateProgressBar final : public Idle::IdleEventBase {
public:
    explicit UpdateProgressBar(PlayerProgressionUI* bar) : _bar(bar) {}
    // Comes after the gift zoom, whose priority is 0.
    int Priority() const override { return 2; }
    bool DisableCameraInput() const override { return true; }
    bool BlockLevelStart() const override { return true; }
    void Execute() override {
        // A dropped event has nothing to animate but still reports its end, as whoever runs it is
        // told only through RaiseFinished.
        if (!_bar) {
            RaiseFinished();
            return;
        }
        _bar->AnimateFill([this] { RaiseFinished(); });
    }
    // The queue can hold the event longer than the bar lives; Dispose calls this so a late run
    // does not touch a bar that is gone.
    void Drop() { _bar = nullptr; }

private:
    PlayerProgressionUI* _bar;
};

// The zoom of a gift just reached, before its screen opens (it runs first in the queue).
class PlayerProgressionUI::PlayGiftParticles final : public Idle::IdleEventBase {
public:
    explicit PlayGiftParticles(PlayerProgressionUI* bar) : _bar(bar) {}
    int Priority() const override { return 0; }
    bool DisableCameraInput() const override { return true; }
    bool BlockLevelStart() const override { return true; }
    void Execute() override {
        auto* bar = _bar.Get();
        // A false result means the callback was not taken up, so the event ends here; on true the
        // zoom ends it later.
        if (!bar || !bar->TryPlayGiftParticles([this] { RaiseFinished(); })) RaiseFinished();
    }

private:
    // Unlike the fill event, the bar keeps no hold on this one and cannot drop it, so the
    // reference itself has to notice when the bar is gone.
    engine::Ref<PlayerProgressionUI> _bar;
};

std::shared_ptr<Idle::IIdleEvent> PlayerProgressionUI::MakePlayGiftParticles(PlayerProgressionUI* bar) {
    return std::make_shared<PlayGiftParticles>(bar);
}

// Returns false, without ever calling stopped, when no gift icon belongs to the level just
// completed. On true, stopped is called once when the zoom ends or is cut short.
bool PlayerProgressionUI::TryPlayGiftParticles(std::function<void()> stopped) {
    if (!_levelStarter) return false;
    // The index counts from 0, so it equals the number of levels completed: with level 5 just done
    // it is 5 and matches the gift unlocked at 5.
    const int reached = _levelStarter->CurrentLevelIndex();
    GiftMilestoneUI* icon = nullptr;
    for (auto* ui : _milestoneUIs)
        if (auto* gift = dynamic_cast<GiftMilestoneUI*>(ui); gift && gift->UnlockLevel() == reached) {
            icon = gift;
            break;
        }
    if (!icon) return false;
    engine::Log::Info("[PlayerProgressionUI] The gift of level " + std::to_string(reached) + " zooms out");
    // Zooms the picture in view: the large one at the bar's end, otherwise the normal one, or the
    // whole icon if neither is there.
    engine::GameObject* target = icon->IsLarge() && icon->_largeIcon ? &icon->_largeIcon->GetGameObject()
                                 : icon->_icon                       ? &icon->_icon->GetGameObject()
                                                                     : &icon->GetGameObject();
    // Grows out of the bar, holds a moment and settles back; the event ends a second later.
    auto done = std::make_shared<std::function<void()>>(std::move(stopped));
    // The function is taken out before it runs, so a second call finds it empty. The tween
    // handlers hold copies of finish, which is why the function sits behind a shared pointer.
    auto finish = [done] {
        if (auto run = std::exchange(*done, nullptr)) run();
    };
    // (A tween ends with its kill whether completed or not: the grow only finishes the event
    // when it was cut short, the settle always.)
    auto settling = std::make_shared<bool>(false);
    engine::tween::Scale(target, 2.6f, 0.35f)
        .SetEase(engine::tween::Ease::OutBack)
        .SetLink(target)
        .SetUpdate(true)
        .OnComplete([target, finish, settling] {
            *settling = true;
            // Grow 0.35, hold 0.3 and settle 0.35 make up the one second.
            engine::tween::Scale(target, 1.0f, 0.35f)
                .SetDelay(0.3f)
                .SetLink(target)
                .SetUpdate(true)
                .OnKill(finish);
        })
        .OnKill([finish, settling] {
            if (!*settling) finish();
        });
    return true;
}

void PlayerProgressionUI::Setup(Idle::Levels::ILevelStarter& levelStarter) {
    // Made before the first level change is handled, which would otherwise return without queueing
    // a fill.
    _updateProgressBar = std::make_shared<UpdateProgressBar>(this);
    _levelStarter = &levelStarter;
    GenerateDividers();
    // Starting from full, the first fill finds its target no higher than the bar and jumps there;
    // only later gains are animated.
    if (_progressBarImage) _progressBarImage->SetFillAmount(1);
    _levelChanged = levelStarter.OnCurrentLevelChanged().Connect(
        [this](Gameplay::Levels::LevelState* level, int index) { HandleCurrentLevelChanged(level, index); });
    HandleCurrentLevelChanged(levelStarter.CurrentLevel(), levelStarter.CurrentLevelIndex());
}

// Forgets the icons without destroying them; they stay children of the icon parent. A queued fill
// is dropped first, as the queue may still share it.
void PlayerProgressionUI::Dispose() {
    _milestoneUIs.clear();
    if (_updateProgressBar) _updateProgressBar->Drop();
    _updateProgressBar.reset();
    _levelChanged.Disconnect();
    _levelStarter = nullptr;
}

// Gives how far the level being played lies within its block. With a range of 5, index 0 (level 1)
// gives 0, index 1 gives 2/5 = 0.4, index 4 gives 1, and index 5 (level 6) opens the next block at
// 0. An index of -1 gives 0, not a full bar.
float PlayerProgressionUI::GetRatio(int index, int range) {
    // Without a block there is nothing to fill (and nothing to divide by).
    if (range <= 0) return 0;
    const int n = index + 1;
    const int r = n % range;
    if (r == 1) return 0;
    if (r == 0) return n != 0 ? 1.0f : 0.0f;
    return static_cast<float>(r) / static_cast<float>(range);
}

float PlayerProgressionUI::Fill() const {
    return _progressBarImage ? _progressBarImage->FillAmount() : 0;
}

// Makes one divider fewer than the block has levels, since the last level ends at the bar's edge.
// On later calls it only hides the milestone marks, for CreateRewards to show again where needed.
void PlayerProgressionUI::GenerateDividers() {
    if (!_dividerImagesParent) return;
    engine::GameObject* parent = &_dividerImagesParent->GetGameObject();
    if (parent->ChildCount() > 0) {
        // Made once (the block's geometry never changes); only the milestone marks are redone.
        for (int i = 1; i < MilestoneRange; ++i)
            if (auto* mark = parent->Find("Divider" + std::to_string(i) + "/GiftDivider"))
                mark->SetActive(false);
        return;
    }
    const engine::Vector2 size = _dividerImagesParent->Size();
    for (int i = 1; i < MilestoneRange; ++i) {
        // For a bar 500 wide and a range of 5 the dividers stand at 100, 200, 300 and 400.
        auto* divider = Kit::Place(parent, "Divider" + std::to_string(i), {0, 0.5f}, {6, size.y},
                                   {size.x / MilestoneRange * i, 0});
        Kit::Panel(divider, Kit::kStone, 3);
        // Under a milestone the divider stands out.
        auto* mark = Kit::Place(&divider->GetGameObject(), "GiftDivider", {0.5f, 0.5f}, {10, size.y + 16});
        Kit::Panel(mark, Kit::kSun, 5);
        mark->GetGameObject().SetActive(false);
    }
}

void PlayerProgressionUI::RefreshMilestoneIcons() {
    for (auto* icon : _milestoneUIs)
        if (icon) engine::GameObject::Destroy(&icon->GetGameObject());
    _milestoneUIs.clear();
    // Has to come before CreateRewards: it switches all marks off, and would otherwise wipe the
    // ones just set.
    GenerateDividers();
    CreateRewards();
}

void PlayerProgressionUI::CreateRewards() {
    if (!_levelStarter || !_giftIconParent) return;
    // The active shop's track, as the rewards hold it since its load.
    auto* rewards = dynamic_cast<Idle::Rewards::RewardManager*>(
        GameServices::GetService<Idle::Rewards::IRewardManager>());
    const auto* track = rewards ? rewards->ActiveTrack() : nullptr;
    if (!track) return;
    // The number of the level being played, counted from 1; it selects the block and tells which
    // rewards are already behind the player.
    const int n = _levelStarter->CurrentLevelIndex() + 1;
    for (auto* milestone :
         Idle::Milestones::MilestoneManager::GetMilestonesInRange(*track, n, MilestoneRange)) {
        if (!milestone || milestone->Type() == Idle::Milestones::PetShopMilestone::MilestoneType::NONE)
            continue;
        // The place within the block: with a range of 5, unlock level 7 goes to slot 2, while
        // level 10 leaves 0 and belongs at the end, slot 5.
        int slot = milestone->UnlockLevel() % MilestoneRange;
        if (slot == 0) slot = MilestoneRange;
        // The last slot has no divider to mark.
        if (_dividerImagesParent && slot < MilestoneRange)
            if (auto* mark = _dividerImagesParent->GetGameObject().Find("Divider" + std::to_string(slot) +
                                                                        "/GiftDivider"))
                mark->SetActive(true);
        auto* icon = MakeIcon(*milestone, slot);
        if (!icon) continue;
        if (slot == MilestoneRange) icon->SetLarge();
        icon->Setup(*milestone, n);
        _milestoneUIs.push_back(icon);
    }
}

// Builds the whole icon in code: disc, two pictures, checkmark and a hidden tooltip. Sprites,
// checkmark state and message come only with the Setup that follows.
MilestoneUI* PlayerProgressionUI::MakeIcon(const Idle::Milestones::PetShopMilestone& milestone, int slot) {
    engine::GameObject* parent = &_giftIconParent->GetGameObject();
    const engine::Vector2 size = _giftIconParent->Size();
    const bool gift = milestone.Type() == Idle::Milestones::PetShopMilestone::MilestoneType::GIFT;
    // Uses the same spacing as the dividers, so the icon of slot 3 is centred over Divider3.
    auto* rect = Kit::Place(parent, "Milestone" + std::to_string(milestone.UnlockLevel()), {0, 0.5f},
                            {76, 76}, {size.x / MilestoneRange * slot, 6});
    engine::GameObject* root = &rect->GetGameObject();
    // The disc takes the tap; the tooltip answers through the map's tooltip selection.
    Kit::Panel(rect, {1, 1, 1, 0.96f}, 38);
    MilestoneUI* ui = gift ? static_cast<MilestoneUI*>(root->AddComponent<GiftMilestoneUI>())
                           : static_cast<MilestoneUI*>(root->AddComponent<PetMilestoneUI>());
    auto picture = [&](const char* name, float side) {
        auto* image = Kit::Place(root, name, {0.5f, 0.5f}, {side, side})
                          ->GetGameObject()
                          .AddComponent<engine::ui::Image>();
        image->SetPreserveAspect(true);
        // Taps go past the picture to the disc behind it.
        image->SetRaycastTarget(false);
        return image;
    };
    ui->_icon = picture("Icon", 58);
    // Both pictures are made for every icon; SetLarge swaps which one shows.
    ui->_largeIcon = picture("LargeIcon", 72);
    ui->_largeIcon->GetGameObject().SetActive(false);
    auto* check = Kit::Label(Kit::Place(root, "Check", {1, 0}, {40, 40}, {-6, 6}),
                             Gameplay::UI::SpriteTag("check"), 30, Kit::kLeaf);
    ui->_completedCheckmark = &check->GetGameObject();
    // The tooltip over the bar (under it the map's buttons would cover it).
    auto* tipRect = Kit::Place(root, "Tooltip", {0.5f, 1}, {420, 90}, {0, 58});
    auto& tip = tipRect->GetGameObject();
    Kit::Panel(tipRect, Kit::kInk, 30)->SetRaycastTarget(false);
    auto* group = tip.AddComponent<engine::ui::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    group->SetAlpha(0);
    auto* fader = tip.AddComponent<View::UIFader>();
    fader->_canvasGroup = group;
    fader->_fadeDuration = 0.2f;
    // The fade runs on unscaled time, so it does not depend on the game's time scale.
    fader->_scaledTime = false;
    auto* tooltip = tip.AddComponent<MessageTooltip>();
    tooltip->_uiFader = fader;
    tooltip->_message = Kit::Label(Kit::Fill(&tip, "Message"), "", 32, Kit::kPaper);
    tip.SetActive(false);
    ui->_tooltip = tooltip;
    root->AddComponent<TooltipCallbackReceiver>()->_tooltip = tooltip;
    return ui;
}

void PlayerProgressionUI::HandleCurrentLevelChanged(Gameplay::Levels::LevelState* level, int index) {
    if (_levelsCompletedUI) {
        if (!level) {
            _levelsCompletedUI->SetAllLevelsCompleted();
        } else {
            const int n = index + 1;
            const int count = _levelStarter ? _levelStarter->LevelCount() : 0;
            // A count below the current level, such as the 0 used without a starter, is left out
            // and the number stands alone.
            if (count >= n)
                _levelsCompletedUI->SetLevelsCompleted(n, count);
            else
                _levelsCompletedUI->SetLevelsCompleted(n);
        }
    }
    // The icons change at once, while the bar waits its turn in the idle queue.
    RefreshMilestoneIcons();
    if (!_updateProgressBar) return;
    // The same event object goes in each time; a new one per change would not be recognised as a
    // repeat.
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent(Idle::Events::IdleEventTriggered(_updateProgressBar));
}

void PlayerProgressionUI::AnimateFill(std::function<void()> finished) {
    // The target is read when the event runs, not when it was queued, so after several level
    // changes the bar goes straight to the latest one.
    const float target = _levelStarter ? GetRatio(_levelStarter->CurrentLevelIndex()) : 0;
    if (!_progressBarImage) {
        finished();
        return;
    }
    // Only growth is animated: 0.4 to 0.6 slides, while the drop from 1 to 0 at a new block is a
    // jump.
    const float duration = target > _progressBarImage->FillAmount() ? _animationDuration : 0;
    if (duration <= 0) {
        _progressBarImage->SetFillAmount(target);
        finished();
        return;
    }
    // Completed or killed with the bar, the event finishes once.
    auto once = std::make_shared<std::function<void()>>(std::move(finished));
    auto finish = [once] {
        if (auto run = std::exchange(*once, nullptr)) run();
    };
    engine::tween::FillAmount(_progressBarImage, target, duration)
        .SetLink(&GetGameObject())
        .OnComplete(finish)
        .OnKill(finish);
}

}  // namespace Voredude::UI

namespace Voredude::UI {

// ---- IdleBoosterUI ----

void IdleBoosterUI::Setup() {
    _boosterMechanic = ModularMechanicReference{"modular-mechanic", "BoosterMechanic"}.Load();
    if (_boosterMechanic) {
        // The mechanic can outlive this widget, so the handler goes through a reference that turns
        // null with it.
        engine::Ref<IdleBoosterUI> self(this);
        _changed = _boosterMechanic->OnEnabledChanged.Connect([self](bool enabled) {
            if (auto* live = self.Get()) live->Apply(enabled);
        });
    }
    // Without the mechanic the button is hidden, the same as when it is disabled.
    Apply(_boosterMechanic && _boosterMechanic->IsEnabled());
    // The test for 0 keeps a repeated Setup from adding a second listener, which would open the
    // screen twice per tap.
    if (_button && _click == 0) _click = _button->OnClick().AddListener([this] { HandleClick(); });
}

void IdleBoosterUI::Apply(bool enabled) {
    if (_button) _button->GetGameObject().SetActive(enabled);
}

void IdleBoosterUI::HandleClick() {
    auto* shops = GameServices::GetService<Idle::PetShop::IPetShopDataProvider>();
    // The info screen opens only while a pet shop is active; otherwise the tap is ignored.
    if (!shops || !shops->ActivePetShop() || !_infoScreenData) return;
    if (auto* ui = GameServices::GetService<IUIService>())
        ui->TryOpenScreenAsync(_infoScreenData, true, false).Forget();
}

void IdleBoosterUI::Dispose() {
    _changed.Disconnect();
    if (_button && _click != 0) _button->OnClick().RemoveListener(_click);
    // Back to 0, so a later Setup can listen again.
    _click = 0;
}

}  // namespace Voredude::UI

namespace Voredude::UI {

// ---- MilestoneUI ----

void MilestoneUI::Setup(const Idle::Milestones::PetShopMilestone& milestone, int currentLevel) {
    // A milestone at level 5 is still open while level 5 is being played and counts as delivered
    // from level 6 on.
    _unlockLevel = milestone.UnlockLevel();
    // A reward reached by completing that many levels is delivered once the player is past it;
    // an icon never goes back to undelivered.
    if (_unlockLevel < currentLevel) _milestoneDelivered = true;
    Refresh();
}

// The tooltip text and the checkmark both follow the delivered flag, so a change of the flag has
// to be followed by this call.
void MilestoneUI::Refresh() {
    SetupTooltip();
    if (_completedCheckmark) _completedCheckmark->SetActive(_milestoneDelivered);
}

void MilestoneUI::SetupTooltip() {
    if (!_tooltip) return;
    _args.clear();
    _args[RewardLevelKey] = std::to_string(_unlockLevel);
    // Only the message for a reward still to come is given the unlock level; the collected one
    // takes no arguments.
    if (_milestoneDelivered)
        _tooltip->SetMessage(RewardsTable, CollectedTableEntry);
    else
        _tooltip->SetMessage(RewardsTable, TableEntry, &_args);
}

// Changes only which picture is in view; Setup gives both the same sprite, so the two calls may
// come in either order.
void MilestoneUI::SetLarge() {
    _large = true;
    if (_icon) _icon->GetGameObject().SetActive(false);
    if (_largeIcon) _largeIcon->GetGameObject().SetActive(true);
}

void GiftMilestoneUI::Setup(const Idle::Milestones::PetShopMilestone& milestone, int currentLevel) {
    MilestoneUI::Setup(milestone, currentLevel);
    const auto* gift = dynamic_cast<const Idle::Milestones::GiftMilestone*>(&milestone);
    // The plain gift picture stands in when the milestone is of another type, carries no gift, or
    // its gift names no icon.
    const std::string icon = gift && gift->Gift() && !gift->Gift()->Visuals().Icon.empty()
                                 ? gift->Gift()->Visuals().Icon
                                 : std::string("gift");
    for (auto* image : {_icon, _largeIcon})
        if (image) image->SetSprite(engine::EmojiSprites::Get(icon));
}

void PetMilestoneUI::Setup(const Idle::Milestones::PetShopMilestone& milestone, int currentLevel) {
    // The base has to run first: it settles the delivered flag that the choice of picture below
    // reads.
    MilestoneUI::Setup(milestone, currentLevel);
    const auto* pet = dynamic_cast<const Idle::Milestones::PetAppearanceMilestone*>(&milestone);
    std::string icon = pet ? (_milestoneDelivered ? pet->PetIcon() : pet->LockedIcon()) : std::string();
    // An empty name, or a milestone of another type, falls back to paws once delivered and to a
    // lock before.
    if (icon.empty()) icon = _milestoneDelivered ? "paws" : "lock";
    for (auto* image : {_icon, _largeIcon})
        if (image) image->SetSprite(engine::EmojiSprites::Get(icon));
}

}  // namespace Voredude::UI
