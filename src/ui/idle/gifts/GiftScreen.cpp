/*
 * Reveals an earned gift in stages. Setup starts a delayed drop, the landing arms the open button,
 * and a tap or the back key plays the opening clip and emits OnGiftClaimmed. The end of that clip
 * swaps the closed box for the open one and, after a pause, the rewards are laid out. Collecting
 * fades the screen out and returns. Clip ends travel from GiftBoxAnimator through
 * GiftScreenAnimationCallbacks to GiftScreen, while _collecting and _rewardsLaidOut keep the late
 * stages from running twice. Build creates the objects and wires these parts together.
 */
#include "ui/idle/gifts/GiftScreen.h"

#include <algorithm>
#include <cmath>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/boosters/Booster.h"
#include "economy/currencies/AnimateCurrencyEarnedEvent.h"
#include "economy/currencies/Cost.h"
#include "economy/display/RewardBoosterItem.h"
#include "economy/display/RewardItem.h"
#include "economy/rewards/GiftEarnedEvent.h"
#include "economy/rewards/RewardKinds.h"
#include "economy/timedbonus/TimedBonusData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/render/EmojiSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "idle/events/AnimatedBoosterEarnedEvent.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/transitions/UIFader.h"

namespace Voredude::Idle::UI {

namespace {

using Kit = ::Voredude::UI::ScreenLayoutKit;
using ServiceLocator::GameServices;
namespace Rewards = Idle::Rewards;
namespace tw = engine::tween;

// Above the map's screens, below the loading screen and the dialogs.
constexpr int kSortingOrder = 360;
// Four items with the row's gaps of 16 take 4 * 200 + 3 * 16 = 848 of its 1000 units.
constexpr float kItemWidth = 200;
// The local y the box falls from; the drop clip ends at 0.
constexpr float kDropHeight = 900;

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(GiftScreen::TableName, entry, fallback);
}

// Does nothing without an audio service. Each sound goes to the UI group, which is what lets
// PlayOpenAudio silence the idle loop by stopping that group.
void PlaySound(const char* name, bool loop) {
    auto* audio = GameServices::GetService<Audio::IPetShopAudioService>();
    if (!audio) return;
    ZizivodiVuruv::SoundPlayerProperties properties;
    properties.Loop = loop;
    audio->PlayAudio(name, properties, ZizivodiVuruv::SoundGroupIDs::UI).Forget();
}

// An empty name hides the image's object and drops its earlier sprite, so a gift without, say, a
// ribbon leaves no blank picture behind.
void SetSprite(engine::ui::Image* image, const std::string& name) {
    if (!image) return;
    image->SetSprite(name.empty() ? nullptr : engine::EmojiSprites::Get(name));
    image->GetGameObject().SetActive(!name.empty());
}

// Adds a centred picture that keeps its proportions and takes no taps, so it cannot cover a
// button.
engine::ui::Image* Glyph(engine::GameObject* parent, const std::string& name, engine::Vector2 size,
                         engine::Vector2 offset = {}) {
    auto* rect = Kit::Place(parent, name, {0.5f, 0.5f}, size, offset);
    auto* image = rect->GetGameObject().AddComponent<engine::ui::Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace

// ---- Box clips ---------------------------------------------------------------------------

void GiftBoxAnimator::Play(const std::string& state) {
    // A killed clip does not call its end back. If the back key opens the box while it still
    // falls, Open replaces Drop, so HandleIntroAnimationCompleted is not reached and the idle
    // sound and label pulse do not start; the opening still ends in OpenGift.
    _clip.Kill();
    _state = state;
    if (state == Drop) {
        // From above the screen onto its place, bouncing once it lands.
        if (_box) {
            // The tween moves from the current position, so the start height is set first. The
            // scale is reset because an interrupted opening punch could leave the box squeezed.
            _box->SetLocalPosition({0, kDropHeight, 0});
            _box->SetLocalScale({1, 1, 1});
        }
        ShowLid(false);
        _clip = tw::NewSequence()
                    .Append(tw::MoveLocalY(_box, 0, 0.7f).SetEase(tw::Ease::OutBounce))
                    .AppendCallback([this] {
                        if (_onDropEnd) _onDropEnd();
                    })
                    .SetLink(&GetGameObject());
    } else if (state == Open) {
        // The box squeezes, its lid flies off.
        ShowLid(true);
        // Join runs the lid's flight beside the punch. Both last 0.45 s, so the end callback comes
        // at 0.45 s, not at 0.9 s.
        _clip = tw::NewSequence()
                    .Append(tw::PunchScale(_box, {0.18f, -0.12f, 0}, 0.45f, 6, 0.6f))
                    .Join(tw::MoveLocalY(_lid, 420, 0.45f).SetEase(tw::Ease::OutQuad))
                    .AppendCallback([this] {
                        if (_onOpenEnd) _onOpenEnd();
                    })
                    .SetLink(&GetGameObject());
    }
}

void GiftBoxAnimator::ShowLid(bool show) {
    // The lid rests inside the box's picture; it shows on its own only while it flies off.
    if (!_lid) return;
    // Put back before each clip, so a restarted opening flies the lid from the box again and not
    // from where the last flight left it.
    _lid->SetLocalPosition({0, 0, 0});
    _lid->SetActive(show);
}

// The callbacks hold a raw pointer to a component on the same object, so they are dropped here
// along with the running clip.
void GiftBoxAnimator::OnDestroy() {
    _clip.Kill();
    _onDropEnd = nullptr;
    _onOpenEnd = nullptr;
}

// The landing is what enables the open button.
void GiftScreenAnimationCallbacks::OnGiftDropEnd() {
    if (_giftScreen) _giftScreen->HandleIntroAnimationCompleted();
}

// Runs when the lid has flown off; the claim was already emitted when the opening began.
void GiftScreenAnimationCallbacks::OnGiftOpenEnd() {
    if (_giftScreen) _giftScreen->OpenGift();
}

// ---- Screen ------------------------------------------------------------------------------

void GiftScreen::Setup() {
    // The fader alone shows the screen (the base's set-up is not run); the screen takes taps
    // from the start so that the back key and the box answer as soon as it shows.
    if (_graphicRaycaster) _graphicRaycaster->SetEnabled(true);
    if (_fader) _fader->Show();
    // Cleared first so that a repeated Setup does not bind a second handler to the same button.
    _handlers.Clear();
    _handlers.Add(_openGiftButton, [this] { HandleOpenGiftButton(); });
    _handlers.Add(_receiveGiftButton, [this] { HandleReceiveGiftButton(); });
    SetUseBackKeyToReturn(true);
    _rewardsLaidOut = _collecting = false;
    if (_closedGiftObject) _closedGiftObject->SetActive(false);
    if (_openedGiftObject) _openedGiftObject->SetActive(false);
    if (_receiveGiftButton) _receiveGiftButton->GetGameObject().SetActive(false);
    // Stays off until the box has landed. The back key does not go through the button, so it can
    // open the box as soon as the closed box is shown.
    if (_openGiftButton) _openGiftButton->SetInteractable(false);
    // The prompt is transparent during the fall and fades in on landing.
    if (_idleGroup) _idleGroup->SetAlpha(0);
    if (_titleText) _titleText->SetText(Text("title", "You earned a gift!"));
    StartTask([this] { return PlayGiftDrop(); }).Forget();
}

// Takes the gift's contents and pictures. It touches nothing that the other Setup resets, but it
// has to run before DelayedSpawnReward reads _earnedRewards. A null event leaves the reward list
// empty and the pictures as they were.
void GiftScreen::Setup(std::shared_ptr<Rewards::GiftEarnedEvent> giftEarnedEvent) {
    _giftEarnedEvent = std::move(giftEarnedEvent);
    _earnedRewards.clear();
    earnedBoostersList.clear();
    if (!_giftEarnedEvent) return;
    // Null rewards are left out here, because the Spawn methods use the entries without checking
    // them.
    for (const auto& reward : _giftEarnedEvent->Rewards())
        if (reward) _earnedRewards.push_back(reward);
    const auto& visuals = _giftEarnedEvent->Visuals();
    SetSprite(_giftImage, visuals.GiftImage);
    SetSprite(_giftGlow, visuals.GlowImage);
    SetSprite(_giftOpened, visuals.OpenedGiftImage);
    SetSprite(_giftLid, visuals.GiftLidImage);
    SetSprite(_giftDetail1, visuals.Ribbon);
    SetSprite(_giftDetail2, visuals.Detail);
}

bool GiftScreen::IsClosedBoxShown() const {
    return _closedGiftObject && _closedGiftObject->ActiveSelf();
}

bool GiftScreen::IsOpenedBoxShown() const {
    return _openedGiftObject && _openedGiftObject->ActiveSelf();
}

engine::Task<> GiftScreen::PlayGiftDrop() {
    // In milliseconds. Until it has passed neither box is shown, so the back key does nothing.
    co_await engine::Delay(1000);
    PlaySound(ZizivodiVuruv::SoundNames::GIFTBOX_DROP, false);
    // Setup hid the closed box; it is shown again just before the clip, which then places it at
    // the drop height at once.
    if (_closedGiftObject) _closedGiftObject->SetActive(true);
    if (_closedGiftAnimator) _closedGiftAnimator->Play(GiftBoxAnimator::Drop);
}

void GiftScreen::HandleIntroAnimationCompleted() {
    PlayIdleAudio();
    _idleFade.Kill();
    if (_idleGroup) _idleFade = tw::Fade(_idleGroup, 1, 0.3f).SetLink(&GetGameObject());
    if (_openGiftButton) _openGiftButton->SetInteractable(true);
    _labelPulse.Kill();
    // The pulse loops without end and, unlike the fade above, is not linked to an object. OpenGift
    // and Dispose therefore have to kill it.
    if (_openGiftBtnTextObject)
        _labelPulse = tw::PunchScale(_openGiftBtnTextObject, {0.03f, 0.03f, 0}, 1.2f, 0, 1)
                          .SetEase(tw::Ease::InQuad)
                          .SetLoops(-1);
}

// Reached from the button and from the back key, and can run again while the opening clip plays:
// the clip then starts over.
void GiftScreen::HandleOpenGiftButton() {
    PlayOpenAudio();
    if (_closedGiftAnimator) _closedGiftAnimator->Play(GiftBoxAnimator::Open);
    // Emitted at the start of the opening, so the gift is granted even if the screen goes before
    // the lid has flown off. A second tap emits again; OpenGiftEvent disconnects its listener on
    // the first, which keeps the grant single.
    OnGiftClaimmed.Emit();
}

// Hiding the closed box also hides the open button, which is its child, so no further tap can
// restart the opening.
void GiftScreen::OpenGift() {
    if (_openedGiftObject) _openedGiftObject->SetActive(true);
    if (_closedGiftObject) _closedGiftObject->SetActive(false);
    _labelPulse.Kill();
    StartTask([this] { return DelayedSpawnReward(); }).Forget();
}

engine::Task<> GiftScreen::DelayedSpawnReward() {
    co_await engine::Delay(500);
    // Collected (back key) before the layout, or opened twice: nothing more to lay out.
    if (_collecting || _rewardsLaidOut) co_return;
    // Set before the items are made, so a second task waiting on the same delay finds it and
    // stops.
    _rewardsLaidOut = true;
    SpawnEarnedCurrencyRewards();
    // Runs before the whole boosters, so boosters completed by fragments come first in
    // earnedBoostersList.
    SpawnEarnedBoosterFragments();
    SpawnEarnedBoosters();
    SpawnEarnedTimedBonuses();
    // Collect appears only now, with the rewards in place; the back key can collect earlier.
    if (_receiveGiftButton) _receiveGiftButton->GetGameObject().SetActive(true);
}

// Shows one item per reward key, in order of first appearance. keys and firsts grow together, so
// the same index names a currency and the reward that supplies its icon.
void GiftScreen::SpawnEarnedCurrencyRewards() {
    std::vector<std::string> keys;
    std::vector<Rewards::CurrencyReward*> firsts;
    for (const auto& reward : _earnedRewards) {
        auto* currency = dynamic_cast<Rewards::CurrencyReward*>(reward.get());
        if (!currency) continue;
        const std::string key = currency->RewardKey();
        // Rewards with the fragment key are kept out even if they pass the cast above; fragments
        // get their own items with a bar.
        if (key == BoosterFragmentType || std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(key);
        firsts.push_back(currency);
    }
    auto* bus = GameServices::GetService<IEventManager>();
    for (size_t i = 0; i < keys.size(); ++i) {
        int amount = 0;
        // Sums by key over the whole list, the first reward included: 50 and 30 of one key show as
        // "+80".
        for (const auto& reward : _earnedRewards)
            if (reward->RewardKey() == keys[i]) amount += reward->Amount();
        auto* item = CreateRewardItem(Template::Reward);
        // A reward without an icon name falls back to its key as the sprite name.
        item->Setup(engine::EmojiSprites::Get(firsts[i]->Icon().empty() ? keys[i] : firsts[i]->Icon()),
                    "+" + std::to_string(amount));
        auto* rect = item->GetGameObject().GetComponent<engine::ui::RectTransform>();
        // The item is shown in any case; only the flight to the HUD needs the bus, the item's rect
        // as its start and a currency.
        if (bus && rect && firsts[i]->Currency()) {
            Currencies::AnimateCurrencyEarnedEvent flight(Currencies::Cost({{firsts[i]->Currency(), amount}}),
                                                          *rect, nullptr);
            bus->DispatchEvent(flight);
        }
    }
}

// Groups fragments by the booster they belong to, compared by pointer. A group is created with its
// first reward inside, so front() is valid on each of them.
void GiftScreen::SpawnEarnedBoosterFragments() {
    std::vector<std::vector<Rewards::BoosterFragmentReward*>> groups;
    for (const auto& reward : _earnedRewards) {
        auto* fragments = dynamic_cast<Rewards::BoosterFragmentReward*>(reward.get());
        if (!fragments) continue;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
            return g.front()->EarnedBooster() == fragments->EarnedBooster();
        });
        if (group == groups.end())
            groups.push_back({fragments});
        else
            group->push_back(fragments);
    }
    for (const auto& group : groups) {
        int amount = 0;
        for (auto* fragments : group) amount += fragments->Amount();
        auto* booster = group.front()->EarnedBooster();
        // The cast holds because CreateRewardItem makes a RewardBoosterItem for this template and
        // for no other.
        auto* item = static_cast<Rewards::RewardBoosterItem*>(CreateRewardItem(Template::BoosterFragment));
        // Set before the slider calls below. The group's first reward stands for the booster,
        // while the amount text carries the sum of the group.
        item->Booster = group.front();
        item->Setup(engine::EmojiSprites::Get(booster ? booster->Icon() : group.front()->Icon()),
                    "x" + std::to_string(amount));
        item->ShowSlider();
        item->AnimateSliderFill();
        // A bar that fills up earns the booster itself, so it joins the ones that fly to the HUD
        // on collect.
        if (item->BarCompletes()) AddEarnedBooster(booster);
    }
}

// Adds up whole boosters by pointer: amounts 1 and 2 of one booster give a single item reading
// "x3". groups and firsts are filled together and share their index; firsts supplies the icon when
// the booster is null.
void GiftScreen::SpawnEarnedBoosters() {
    std::vector<std::pair<Boosters::Booster*, int>> groups;
    std::vector<Rewards::BoosterReward*> firsts;
    for (const auto& reward : _earnedRewards) {
        auto* boosterReward = dynamic_cast<Rewards::BoosterReward*>(reward.get());
        if (!boosterReward) continue;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& g) { return g.first == boosterReward->EarnedBooster(); });
        if (group == groups.end()) {
            groups.emplace_back(boosterReward->EarnedBooster(), boosterReward->Amount());
            firsts.push_back(boosterReward);
        } else {
            group->second += boosterReward->Amount();
        }
    }
    for (size_t i = 0; i < groups.size(); ++i) {
        auto* booster = groups[i].first;
        auto* item = CreateRewardItem(Template::Reward);
        item->Setup(engine::EmojiSprites::Get(booster ? booster->Icon() : firsts[i]->Icon()),
                    engine::Format("x{0}", groups[i].second));
        AddEarnedBooster(booster);
    }
}

void GiftScreen::SpawnEarnedTimedBonuses() {
    std::vector<Rewards::TimedBonusReward*> firsts;
    for (const auto& reward : _earnedRewards) {
        auto* timed = dynamic_cast<Rewards::TimedBonusReward*>(reward.get());
        if (!timed) continue;
        // Repeats of a bonus are dropped, not added up: the item shows the duration of the first
        // one.
        const bool seen = std::any_of(firsts.begin(), firsts.end(),
                                      [&](auto* first) { return first->Bonus() == timed->Bonus(); });
        if (!seen) firsts.push_back(timed);
    }
    for (auto* timed : firsts) {
        auto* item = CreateRewardItem(Template::Timed);
        // The whole duration in minutes: an hour's bonus reads "60m", not the "00m" of its
        // minutes part.
        const int minutes = static_cast<int>(std::lround(timed->DurationInMinutes()));
        // At least two digits: 5 minutes read "05m", 90 read "90m".
        item->Setup(engine::EmojiSprites::Get(timed->Bonus() ? timed->Bonus()->Icon() : timed->Icon()),
                    engine::Format("{0:00}m", minutes));
    }
}

// Keeps each booster once and skips null, so one that was both completed by fragments and given
// whole flies a single time.
void GiftScreen::AddEarnedBooster(Boosters::Booster* booster) {
    if (!booster) return;
    if (std::find(earnedBoostersList.begin(), earnedBoostersList.end(), booster) == earnedBoostersList.end())
        earnedBoostersList.push_back(booster);
}

Rewards::RewardItem* GiftScreen::CreateRewardItem(Template kind) {
    // Named by position: the first item is "Reward1". The number comes from _rewardItems, which
    // grows at the end of this method.
    auto* rect = Kit::Place(_horizontalLayoutGroup, "Reward" + std::to_string(_rewardItems.size() + 1),
                            {0.5f, 0.5f}, {kItemWidth, 300});
    auto& object = rect->GetGameObject();
    // Inactive while its parts are added, and activated once the item's fields point at them.
    object.SetActive(false);
    auto* star = Glyph(&object, "Star", {180, 180}, {0, 40});
    star->SetSprite(engine::EmojiSprites::Get(kind == Template::Timed ? "hourglass" : "star"));
    star->SetColor({1, 1, 1, 0.35f});
    auto* icon = Glyph(&object, "Icon", {130, 130}, {0, 40});
    auto* amount = Kit::Label(Kit::Place(&object, "Amount", {0.5f, 0.5f}, {kItemWidth, 70}, {0, -80}), "", 50,
                              Kit::kPaper, true);
    Rewards::RewardItem* item = nullptr;
    if (kind == Template::BoosterFragment) {
        auto* boosterItem = object.AddComponent<Rewards::RewardBoosterItem>();
        auto* bar = Kit::Place(&object, "Bar", {0.5f, 0}, {170, 30}, {0, 30});
        Kit::Panel(bar, Kit::kMist, 15)->SetRaycastTarget(false);
        auto* fill = Kit::Panel(Kit::Fill(&bar->GetGameObject(), "Fill"), Kit::kLeaf, 15);
        // A filled image shows a share of its width, which is how the bar can display progress
        // without being resized.
        fill->SetType(engine::ui::ImageType::Filled);
        fill->SetFillMethod(engine::ui::FillMethod::Horizontal);
        fill->SetRaycastTarget(false);
        boosterItem->_slider = fill;
        boosterItem->_sliderText = Kit::Label(
            Kit::Place(&object, "BarText", {0.5f, 0}, {kItemWidth, 46}, {0, -10}), "", 32, Kit::kMist);
        item = boosterItem;
    } else {
        item = object.AddComponent<Rewards::RewardItem>();
    }
    item->_rewardIcon = icon;
    item->_amountText = amount;
    item->_starEffect = &star->GetGameObject();
    object.SetActive(true);
    _rewardItems.push_back(item);
    return item;
}

void GiftScreen::HandleReceiveGiftButton() {
    // The back key still gets here during the fade, as the open box stays shown; the flag stops a
    // second flight and a second fade.
    if (_collecting) return;
    _collecting = true;
    if (_receiveGiftButton) _receiveGiftButton->SetInteractable(false);
    // Empty when the player collects before the layout, since the Spawn methods fill the list;
    // then no booster flies. Currencies already flew when their items were laid out.
    if (!earnedBoostersList.empty()) {
        if (auto* bus = GameServices::GetService<IEventManager>()) {
            Events::AnimatedBoosterEarnedEvent flight(earnedBoostersList);
            bus->DispatchEvent(flight);
        }
    }
    if (!_fader) {
        Return();
        return;
    }
    // Connected before Hide, so that the end of the fade cannot be missed.
    _fadeListener = _fader->OnFinished().Connect([this](bool shown) { HandleFadeFinished(shown); });
    _fader->Hide();
}

void GiftScreen::HandleFadeFinished(bool shown) {
    // The fader reports the end of both directions; only the end of hiding leaves the screen.
    if (shown) return;
    _fadeListener.Disconnect();
    Return();
}

// Makes the back key act as the button of the current stage, so it moves the reveal forward and
// does not skip the gift.
void GiftScreen::HandleReturnInput() {
    if (IsClosedBoxShown())
        HandleOpenGiftButton();
    else if (IsOpenedBoxShown())
        HandleReceiveGiftButton();
}

void GiftScreen::PlayIdleAudio() {
    PlaySound(ZizivodiVuruv::SoundNames::GIFTBOX_IDLE, true);
}

void GiftScreen::PlayOpenAudio() {
    // Stopped before the opening sound starts: that sound plays in the same group and would be cut
    // off too. This also ends other sounds of the UI group, not just the idle loop.
    if (auto* audio = GameServices::GetService<Audio::IPetShopAudioService>())
        audio->StopAllSounds(ZizivodiVuruv::SoundGroupIDs::UI);
    PlaySound(ZizivodiVuruv::SoundNames::GIFTBOX_OPEN, false);
}

void GiftScreen::Dispose() {
    _earnedRewards.clear();
    _handlers.Clear();
    // A fade still running can then no longer call Return on a disposed screen.
    _fadeListener.Disconnect();
    _idleFade.Kill();
    _labelPulse.Kill();
    // The idle sound loops until the box is opened; a screen that goes first stops it.
    if (auto* audio = GameServices::GetService<Audio::IPetShopAudioService>())
        audio->StopSound(ZizivodiVuruv::SoundGroupIDs::UI, ZizivodiVuruv::SoundNames::GIFTBOX_IDLE);
    ::Voredude::UI::UIScreen::Dispose();
    _giftEarnedEvent.reset();
}

void GiftScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<GiftScreen>(scene, SceneName, kSortingOrder);
    auto* group = screen->GetCanvasGroup();
    // Starts transparent; the fader brings the screen up in Setup.
    group->SetAlpha(0);
    auto* fader = root->AddComponent<View::UIFader>();
    fader->_canvasGroup = group;
    fader->_fadeDuration = 0.3f;
    screen->_fader = fader;
    // The dim layer keeps taps off the map: the gift is opened first.
    Kit::Panel(Kit::Fill(root, "Dim"), {0.03f, 0.06f, 0.08f, 0.72f});
    screen->_titleText = Kit::Label(Kit::Place(root, "Title", {0.5f, 1}, {960, 140}, {0, -360}),
                                    Text("title", "You earned a gift!"), 70, Kit::kPaper, true);

    // The closed box: glow, box, lid and its two decorations, dropping in.
    auto* closed = Kit::Place(root, "ClosedGift", {0.5f, 0.5f}, {700, 900}, {0, 60});
    engine::GameObject* c = &closed->GetGameObject();
    screen->_closedGiftObject = c;
    auto* box = &Kit::Place(c, "Box", {0.5f, 0.5f}, {700, 700}, {0, 80})->GetGameObject();
    screen->_giftGlow = Glyph(box, "Glow", {640, 640});
    screen->_giftGlow->SetColor({1, 1, 1, 0.55f});
    screen->_giftImage = Glyph(box, "Gift", {420, 420});
    // The lid is a child of the box, so it follows the fall and the squeeze. The animator moves
    // this holder, not the picture: setting the holder to 0 keeps the picture's offset of 120.
    // SetSprite likewise toggles only the picture, so it does not reveal a lid that ShowLid has
    // hidden.
    auto* lid = &Kit::Place(box, "Lid", {0.5f, 0.5f}, {700, 700})->GetGameObject();
    screen->_giftLid = Glyph(lid, "LidImage", {220, 220}, {0, 120});
    screen->_giftDetail1 = Glyph(box, "Ribbon", {150, 150}, {-200, 150});
    screen->_giftDetail2 = Glyph(box, "Detail", {110, 110}, {200, -170});
    auto* animator = c->AddComponent<GiftBoxAnimator>();
    animator->_box = box;
    animator->_lid = lid;
    // Sits on the same object as the animator whose callbacks capture it.
    auto* callbacks = c->AddComponent<GiftScreenAnimationCallbacks>();
    callbacks->_giftScreen = screen;
    animator->_onDropEnd = [callbacks] { callbacks->OnGiftDropEnd(); };
    animator->_onOpenEnd = [callbacks] { callbacks->OnGiftOpenEnd(); };
    screen->_closedGiftAnimator = animator;
    // Placed beside the box and not inside it, so the prompt does not move with the drop, yet it
    // is hidden together with the closed box.
    auto* idle = Kit::Place(c, "Idle", {0.5f, 0}, {900, 240}, {0, 40});
    screen->_idleGroup = idle->GetGameObject().AddComponent<engine::ui::CanvasGroup>();
    screen->_openGiftButton = Kit::PillButton(&idle->GetGameObject(), "OpenGiftButton", "", {0.5f, 0.5f},
                                              {600, 170}, {}, Kit::kLeaf, Kit::kPaper);
    // The label is an object of its own, which lets the pulse scale the text without scaling the
    // button; the button's own label is therefore empty.
    screen->_openGiftBtnTextObject = &Kit::Label(Kit::Fill(&screen->_openGiftButton->GetGameObject(), "Text"),
                                                 Text("open", "Tap to open!"), 54, Kit::kPaper, true)
                                          ->GetGameObject();
    c->SetActive(false);

    // The open box and the row of what it held.
    auto* opened = Kit::Place(root, "OpenedGift", {0.5f, 0.5f}, {1000, 900}, {0, 60});
    engine::GameObject* o = &opened->GetGameObject();
    screen->_openedGiftObject = o;
    screen->_giftOpened = Glyph(o, "OpenedImage", {380, 380}, {0, 250});
    auto* row = Kit::Place(o, "Rewards", {0.5f, 0.5f}, {1000, 320}, {0, -120});
    auto* layout = row->GetGameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout->SetSpacing(16);
    layout->SetChildAlignment(engine::ui::TextAnchor::MiddleCenter);
    // The layout only positions the items; they keep the size CreateRewardItem gave them.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    screen->_horizontalLayoutGroup = &row->GetGameObject();
    screen->_receiveGiftButton = Kit::PillButton(o, "ReceiveGiftButton", Text("collect", "Collect"),
                                                 {0.5f, 0}, {600, 170}, {0, 40}, Kit::kSun, Kit::kInk);
    // Hidden separately from its parent, because the open box appears half a second before the
    // rewards and this button do.
    screen->_receiveGiftButton->GetGameObject().SetActive(false);
    o->SetActive(false);
    root->SetActive(true);
}

}  // namespace Voredude::Idle::UI
