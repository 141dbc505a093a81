/*
 * Shows the consent texts and carries one answer from a button to the consent service and the ads.
 * Awake looks up both services and wires the buttons; accept and refuse meet in Answer, which
 * starts StoreAnswer as a task. StoreAnswer waits for the store, informs the ads and then closes
 * the screen, so the closing event follows the attempt to store.
 */
#include "services/consent/TermsScreen.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/ads/IAds.h"
#include "services/consent/AnswerGDPREvent.h"
#include "services/consent/IPrivacyPolicyGDPR.h"
#include "startup/SystemBrowser.h"

namespace Voredude::Master::GDPR {

using ServiceLocator::GameServices;

void TermsScreen::Awake() {
    _gdprService = GameServices::GetService<ZizivodiVuruv::IPrivacyPolicyGDPR>();
    _adsService = GameServices::GetService<ZizivodiVuruv::Ads::IAds>();
    if (_acceptButton) _acceptButton->OnClick().AddListener(this, &TermsScreen::OnAccept);
    if (_refuseButton) _refuseButton->OnClick().AddListener(this, &TermsScreen::OnRefuse);
    if (_privacyPolicyButton)
        _privacyPolicyButton->OnClick().AddListener(this, &TermsScreen::OnPrivacyPolicy);
    // Without a consent service the labels keep their scene texts, and the buttons still lead to a
    // close.
    if (_gdprService) {
        if (_titleLabel) _titleLabel->SetText(_gdprService->LocalizedPopupTitle());
        if (_bodyLabel) _bodyLabel->SetText(_gdprService->LocalizedPopupBody());
        if (_acceptLabel) _acceptLabel->SetText(_gdprService->LocalizedAgreeButtonLabel());
        if (_refuseLabel) _refuseLabel->SetText(_gdprService->LocalizedRefuseButtonLabel());
        if (_privacyPolicyLabel) _privacyPolicyLabel->SetText(_gdprService->LocalizedPrivacyPolicyLabel());
    }
}

void TermsScreen::OnAccept() {
    Answer(true);
}
void TermsScreen::OnRefuse() {
    Answer(false);
}

void TermsScreen::OnPrivacyPolicy() {
    if (_gdprService) Startup::SystemBrowser::Open(_gdprService->PrivacyPolicyLink());
}

// The first answer wins: answered_ is set before the task starts, so a later call returns at once
// even if it does not come from a button.
void TermsScreen::Answer(bool userAgreed) {
    if (answered_) return;
    answered_ = true;
    for (auto* button : {_acceptButton, _refuseButton, _privacyPolicyButton}) {
        if (button) button->SetInteractable(false);
    }
    auto store = [this, userAgreed]() -> engine::Task<> { return StoreAnswer(userAgreed); };
    StartTask(store).Forget();
}

engine::Task<> TermsScreen::StoreAnswer(bool userAgreed) {
    try {
        if (_gdprService) co_await _gdprService->SetConsent(userAgreed);
    } catch (const engine::OperationCanceledException&) {
        // Cancellation passes through, which skips both the call to the ads and the close.
        throw;
    } catch (const std::exception& e) {
        // The player is asked again on the next start; the screen must not stay stuck.
        engine::Log::Error("[TermsScreen] Could not store the consent answer: " +
                           engine::DescribeException(e));
    }
    // Reached after a failed store as well, so the ads follow the player's choice for this run.
    if (_adsService) _adsService->SetUserConsent(userAgreed);
    CloseSelf();
}

// The announcement sits in the override, so a close requested through CloseSelf by other code
// dispatches the event too. The base call is qualified because a plain CloseSelf() would call this
// method again.
void TermsScreen::CloseSelf() {
    if (auto* events = GameServices::GetService<IEventManager>()) events->DispatchEvent<AnswerGDPREvent>();
    UIScreen::CloseSelf();
}

void TermsScreen::OnDestroy() {
    // The listeners point at this screen and must not outlast it; a button destroyed earlier is
    // skipped.
    for (auto* button : {_acceptButton, _refuseButton, _privacyPolicyButton}) {
        if (button && !button->IsDestroyed()) button->OnClick().RemoveAllListeners();
    }
}

}  // namespace Voredude::Master::GDPR
