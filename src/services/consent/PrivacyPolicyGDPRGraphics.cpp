/*
 * Connects a consent view's buttons to the consent service and turns taps and the back key into an
 * answer or a dismissal. Start attaches the listeners and launches Setup, which waits for the
 * stored answer before it fills the labels and decides whether a background tap may dismiss the
 * view. An answer goes through UserAnswered, a dismissal through UserClosed or Update, and these
 * paths meet in ClosePopup, which announces the end but does not hide anything itself.
 */
#include "services/consent/PrivacyPolicyGDPRGraphics.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ads/IAds.h"
#include "services/consent/AnswerGDPREvent.h"
#include "services/consent/IPrivacyPolicyGDPR.h"
#include "startup/SystemBrowser.h"

namespace Voredude::Master::GDPR {

using ServiceLocator::GameServices;

void PrivacyPolicyGDPRGraphics::Start() {
    gdprService = GameServices::GetService<ZizivodiVuruv::IPrivacyPolicyGDPR>();
    if (!gdprService) {
        engine::Log::Error(
            "[PrivacyPolicyGDPRGraphics] No consent service is registered; the view stays inert");
        return;
    }
    // The background button is recorded too, although Setup attaches its listener later, so that
    // OnDestroy can detach it with the rest.
    for (auto* button :
         {BackgroundButton, RefuseButton, AcceptButton, PrivacyPolicyButton, TermsOfServiceButton}) {
        if (button) handledButtons_.emplace_back(button);
    }
    if (TermsOfServiceButton)
        TermsOfServiceButton->OnClick().AddListener(this, &PrivacyPolicyGDPRGraphics::ShowTermsOfService);
    if (PrivacyPolicyButton)
        PrivacyPolicyButton->OnClick().AddListener(this, &PrivacyPolicyGDPRGraphics::ShowPrivacyPolicy);
    if (AcceptButton) AcceptButton->OnClick().AddListener([this] { UserAnswered(true); });
    if (RefuseButton) RefuseButton->OnClick().AddListener([this] { UserAnswered(false); });
    // Started after the wiring, so accept and refuse already respond while the stored answer is
    // still being read.
    auto setup = [this]() -> engine::Task<> { return Setup(); };
    StartTask(setup).Forget();
}

engine::Task<> PrivacyPolicyGDPRGraphics::Setup() {
    auto status = co_await gdprService->GetConsent();
    // A player who has answered before may dismiss the view; a first-time player must choose.
    if (status != ZizivodiVuruv::ConsentStatus::NotAnswered && BackgroundButton) {
        BackgroundButton->OnClick().AddListener(this, &PrivacyPolicyGDPRGraphics::UserClosed);
    }
    SetPopupLabels();
    if (BackgroundImage) BackgroundImage->GetGameObject().SetActive(!isPopup);
    if (PopupOverlay) PopupOverlay->GetGameObject().SetActive(isPopup);
}

void PrivacyPolicyGDPRGraphics::SetPopupLabels() {
    if (!gdprService) return;
    if (popupTitleLabel) popupTitleLabel->SetText(gdprService->LocalizedPopupTitle());
    if (popupBodyLabel) popupBodyLabel->SetText(gdprService->LocalizedPopupBody());
    if (acceptButtonLabel) acceptButtonLabel->SetText(gdprService->LocalizedAgreeButtonLabel());
    if (refuseButtonLabel) refuseButtonLabel->SetText(gdprService->LocalizedRefuseButtonLabel());
    if (privacyPolicyLabel) privacyPolicyLabel->SetText(gdprService->LocalizedPrivacyPolicyLabel());
    if (termsOfServiceLabel) termsOfServiceLabel->SetText(gdprService->LocalizedTermsOfServiceLabel());
}

void PrivacyPolicyGDPRGraphics::ShowTermsOfService() {
    if (gdprService) Startup::SystemBrowser::Open(gdprService->TermsOfServiceLink());
}

void PrivacyPolicyGDPRGraphics::ShowPrivacyPolicy() {
    if (gdprService) Startup::SystemBrowser::Open(gdprService->PrivacyPolicyLink());
}

void PrivacyPolicyGDPRGraphics::UserAnswered(bool userAgreed) {
    // Comes first to keep a second tap from sending the opposite answer. The store below is not
    // awaited, so the view closes without waiting for it.
    DeactivateButtons();
    if (gdprService) gdprService->SetConsent(userAgreed).Forget();
    // The running ad mediation hears the answer too; otherwise a refusal given here would
    // only reach it at the next start.
    if (auto* ads = GameServices::GetService<ZizivodiVuruv::Ads::IAds>()) ads->SetUserConsent(userAgreed);
    ClosePopup();
}

// A dismissal passes nothing to the consent service or the ads; whatever was stored before stands.
void PrivacyPolicyGDPRGraphics::UserClosed() {
    ClosePopup();
}

// The event is dispatched without arguments, the same way for an answer and for a dismissal.
void PrivacyPolicyGDPRGraphics::ClosePopup() {
    DeactivateButtons();
    if (auto* events = GameServices::GetService<IEventManager>()) events->DispatchEvent<AnswerGDPREvent>();
}

void PrivacyPolicyGDPRGraphics::DeactivateButtons() {
    if (AcceptButton) AcceptButton->SetInteractable(false);
    if (RefuseButton) RefuseButton->SetInteractable(false);
}

// Reports the frame in which the key goes down, not the frames it is held. Starting from
// backWasDown_ = true, the frames held, released, pressed, held give false, false, true, false. It
// changes backWasDown_, so a second call in the same frame would miss the press.
bool PrivacyPolicyGDPRGraphics::BackKeyPressedThisFrame() {
    auto* input = engine::input::InputSystem::Current();
    if (!input) return false;
    auto& keyboard = input->GetKeyboard();
    bool down = keyboard.escape >= 0.5f || keyboard.back >= 0.5f;
    bool pressed = down && !backWasDown_;
    backWasDown_ = down;
    return pressed;
}

void PrivacyPolicyGDPRGraphics::Update(float) {
    if (BackKeyPressedThisFrame()) ClosePopup();
}

// The listeners hold a raw pointer to this view, so they must go before it does. A button may
// already be gone by then, hence the check on Get().
void PrivacyPolicyGDPRGraphics::OnDestroy() {
    for (auto& button : handledButtons_) {
        if (auto* live = button.Get()) live->OnClick().RemoveAllListeners();
    }
}

}  // namespace Voredude::Master::GDPR
