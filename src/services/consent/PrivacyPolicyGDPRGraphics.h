#pragma once
// A consent view that designers place in a scene: the consent texts, links to the privacy
// policy and the terms of service, accept and refuse. A player who answered before may dismiss
// it by tapping the background; the back key dismisses it always. Dismissing or answering
// dispatches AnswerGDPREvent, on which the view's host hides or unloads it.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace ZizivodiVuruv {
class IPrivacyPolicyGDPR;
}

namespace Voredude::Master::GDPR {

class PrivacyPolicyGDPRGraphics : public engine::Behaviour {
public:
    void UserAnswered(bool userAgreed);
    void UserClosed();
    void ClosePopup();
    void ShowTermsOfService();
    void ShowPrivacyPolicy();
    void SetPopupLabels();
    void DeactivateButtons();

    // Designer fields.
    engine::ui::Button* BackgroundButton = nullptr;
    engine::ui::Button* RefuseButton = nullptr;
    engine::ui::Button* AcceptButton = nullptr;
    engine::ui::Button* PrivacyPolicyButton = nullptr;
    engine::ui::Button* TermsOfServiceButton = nullptr;
    engine::ui::Image* PopupOverlay = nullptr;
    engine::ui::Image* BackgroundImage = nullptr;
    engine::ui::Text* popupTitleLabel = nullptr;
    engine::ui::Text* popupBodyLabel = nullptr;
    engine::ui::Text* acceptButtonLabel = nullptr;
    engine::ui::Text* refuseButtonLabel = nullptr;
    engine::ui::Text* privacyPolicyLabel = nullptr;
    engine::ui::Text* termsOfServiceLabel = nullptr;

protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    engine::Task<> Setup();
    bool BackKeyPressedThisFrame();

    ZizivodiVuruv::IPrivacyPolicyGDPR* gdprService = nullptr;
    bool isPopup = false;
    std::vector<engine::Ref<engine::ui::Button>> handledButtons_;
    bool backWasDown_ = true;  // a key held when the view appears does not count
};

}  // namespace Voredude::Master::GDPR
