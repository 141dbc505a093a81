/*
 * Shows one day of the login calendar and animates it. The card fills its texts and picture in
 * Setup, where it also picks up the animator from its own game object; after that it either starts
 * today's endless animations or plays the claim, whose glow calls back into the card to switch it
 * to its claimed look. Without an animator the claimed look is applied at once. A small separate
 * view at the end shows a picture with an amount.
 */
#include "ui/idle/daily/DailyLoginBonusItem.h"

#include "economy/dailybonus/DailyLoginBonusData.h"
#include "engine/render/EmojiSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/idle/daily/DailyBonusLabelSolver.h"

namespace Voredude::Idle::UI::DailyLoginBonus {

namespace tw = engine::tween;

// ---- Animator ----------------------------------------------------------------------------

void DailyLoginBonusItemAnimator::AnimateActiveDaily() {
    // Stops the previous loops first, so a second call doesn't stack them. It also hides the star
    // group, which is why the group is switched on only afterwards.
    CleanLoopingAnimations();
    _loopingTweens.push_back(tw::PunchScale(&GetGameObject(), {0.03f, 0.03f, 0}, 1.2f, 0, 1)
                                 .SetEase(tw::Ease::InQuad)
                                 .SetLoops(-1));
    if (_starGroup) _starGroup->SetActive(true);
    for (auto* star : {_backStar1, _backStar2}) {
        if (!star) continue;
        // Incremental loops continue from the angle reached, so the turns add up as -100, -200,
        // -300 instead of jumping back to the start.
        _loopingTweens.push_back(tw::Rotate(&star->GetGameObject(), -100, 2, tw::RotateMode::LocalAxisAdd)
                                     .SetEase(tw::Ease::Linear)
                                     .SetLoops(-1, tw::LoopType::Incremental));
    }
    if (_glowGroup) _glowGroup->SetActive(true);
    if (_sheenLine) {
        auto* sheen = &_sheenLine->GetGameObject();
        const auto start = sheen->LocalPosition();
        // Each round puts the sheen back at its starting place, sweeps it for 0.75 seconds and
        // rests for 3, so it passes once every 3.75 seconds.
        _loopingSequences.push_back(
            tw::NewSequence()
                .AppendCallback([sheen, start] { sheen->SetLocalPosition(start); })
                .Append(tw::MoveLocal(sheen, {270, 250, 0}, 0.75f).SetEase(tw::Ease::Linear))
                .AppendInterval(3)
                .SetLoops(-1));
    }
}

// With a white glow the timeline is: fade in until 0.5 seconds, callback, fade out until 1.0. The
// check mark starts at 0.5 and is full size at 0.7, so it appears together with the card's change
// of look. The callback may be empty.
void DailyLoginBonusItemAnimator::AnimateRewardClaim(std::function<void()> onGlowAction) {
    CleanLoopingAnimations();
    if (_checkMark) {
        // Scaled to zero before it is switched on, so the mark isn't seen at full size before its
        // pop.
        _checkMark->SetLocalScale({0, 0, 0});
        _checkMark->SetActive(true);
    }
    // Ends a claim still playing before its handle is replaced by the new sequence.
    _claim.Kill();
    _claim = tw::NewSequence();
    if (_whiteGlow)
        _claim
            .Append(tw::Fade(_whiteGlow, 0.9f, 0.5f).OnComplete([onGlowAction] {
                if (onGlowAction) onGlowAction();
            }))
            .Append(tw::Fade(_whiteGlow, 0, 0.5f));
    else
        _claim.InsertCallback(0.5f, [onGlowAction] {
            // Without a glow image the callback still comes at half a second, so the card changes
            // at the same moment either way.
            if (onGlowAction) onGlowAction();
        });
    if (_checkMark) _claim.Insert(0.5f, tw::Scale(_checkMark, 1.0f, 0.2f).SetEase(tw::Ease::OutElastic));
    _claim.SetLink(&GetGameObject());
}

// Empties both lists after killing their entries, which makes HasLoopingAnimations false and
// repeated calls harmless. The claim sequence is kept apart and isn't touched here.
void DailyLoginBonusItemAnimator::CleanLoopingAnimations() {
    if (_starGroup) _starGroup->SetActive(false);
    for (auto& tween : _loopingTweens) tween.Kill();
    for (auto& sequence : _loopingSequences) sequence.Kill();
    _loopingTweens.clear();
    _loopingSequences.clear();
}

void DailyLoginBonusItemAnimator::Dispose() {
    CleanLoopingAnimations();
}

// ---- Card --------------------------------------------------------------------------------

void DailyLoginBonusItem::Setup(const Idle::DailyLoginBonus::DailyLoginReward& dailyReward,
                                const std::string& dayText, int index) {
    // The card stays inactive while its parts are filled and is switched on at the end, so it
    // doesn't appear half set up.
    GetGameObject().SetActive(false);
    _dayIndex = index;
    // The index counts from zero while the label counts from one: index 0 reads "Day 1".
    if (_dayLabelText) _dayLabelText->SetText(dayText + " " + std::to_string(index + 1));
    if (_rewardLabel) _rewardLabel->SetText(DailyBonusLabelSolver::GenerateLabelText(dailyReward));
    if (_rewardSprite)
        _rewardSprite->SetSprite(
            dailyReward.Sprite().empty() ? nullptr : engine::EmojiSprites::Get(dailyReward.Sprite()));
    // Until this line has run the card behaves as one without an animator: SetActiveDaily only
    // colours it and HandleClaimed skips the animation.
    _itemAnimator = GetGameObject().GetComponent<DailyLoginBonusItemAnimator>();
    GetGameObject().SetActive(true);
}

void DailyLoginBonusItem::SetActiveDaily() {
    if (!_isRepeatable && _backImage) _backImage->SetColor(_activeBackColor);
    if (_itemAnimator) _itemAnimator->AnimateActiveDaily();
}

// Applies the claimed look at once; HandleClaimed also uses it as the end state of the animated
// claim.
void DailyLoginBonusItem::SetRewardClaimed() {
    if (_rewardStatusImage) _rewardStatusImage->GetGameObject().SetActive(true);
    if (_backImage) _backImage->SetColor(_usedBackColor);
    SetCardTransparent();
}

void DailyLoginBonusItem::SetCardTransparent() {
    if (_bodyGroup) _bodyGroup->SetAlpha(_bodyGroupTransparentValue);
}

void DailyLoginBonusItem::HandleClaimed() {
    if (!_itemAnimator) {
        if (_isRepeatable)
            SetCardTransparent();
        else
            SetRewardClaimed();
        return;
    }
    // The callback captures this card and runs half a second later. The claim sequence is linked
    // to the animator's game object, which is the card's own.
    if (_isRepeatable)
        _itemAnimator->AnimateRewardClaim([this] { SetCardTransparent(); });
    else
        _itemAnimator->AnimateRewardClaim([this] { SetRewardClaimed(); });
}

void DailyLoginBonusItem::Dispose() {
    if (_itemAnimator) _itemAnimator->CleanLoopingAnimations();
}

const std::string& DailyLoginBonusItem::DayLabel() const {
    // The getter returns a reference, so the fallback for a missing label must outlive the call.
    static const std::string empty;
    return _dayLabelText ? _dayLabelText->GetText() : empty;
}

const std::string& DailyLoginBonusItem::RewardLabel() const {
    static const std::string empty;
    return _rewardLabel ? _rewardLabel->GetText() : empty;
}

bool DailyLoginBonusItem::IsClaimedMarkShown() const {
    // Tells whether the mark's own object is switched on, regardless of its parents.
    return _rewardStatusImage && _rewardStatusImage->GetGameObject().ActiveSelf();
}

// ---- Reward view -------------------------------------------------------------------------

void DailyBonusCardRewardItem::Setup(engine::SpritePtr rewardSprite, const std::string& rewardLabel) {
    GetGameObject().SetActive(false);
    SetRewardImage(std::move(rewardSprite));
    SetRewardAmountLabel(rewardLabel);
    GetGameObject().SetActive(true);
}

engine::SpritePtr DailyBonusCardRewardItem::RewardImage() const {
    return _rewardImage ? _rewardImage->GetSprite() : nullptr;
}

void DailyBonusCardRewardItem::SetRewardImage(engine::SpritePtr sprite) {
    // A view may lack its image or its label; the setters then do nothing and the getters return
    // null or an empty text.
    if (_rewardImage) _rewardImage->SetSprite(std::move(sprite));
}

const std::string& DailyBonusCardRewardItem::RewardAmountLabel() const {
    static const std::string empty;
    return _rewardAmountLabel ? _rewardAmountLabel->GetText() : empty;
}

void DailyBonusCardRewardItem::SetRewardAmountLabel(const std::string& label) {
    if (_rewardAmountLabel) _rewardAmountLabel->SetText(label);
}

}  // namespace Voredude::Idle::UI::DailyLoginBonus
