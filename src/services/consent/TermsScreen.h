#pragma once
// The consent screen the boot opens over the title screen while the player has not answered:
// accept, refuse and a link to the privacy policy. The answer is stored through the consent
// service and passed to the ad mediation; then the screen closes itself, announcing it with
// AnswerGDPREvent.
#include "engine/core/TaskFwd.h"
#include "ui/framework/screens/UIScreen.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace ZizivodiVuruv {
class IPrivacyPolicyGDPR;
}
namespace ZizivodiVuruv::Ads {
class IAds;
}

namespace Voredude::Master::GDPR {

class TermsScreen : public UI::UIScreen {
public:
    static constexpr const char* SceneName = "TermsScreen";

    void CloseSelf() override;

    void OnAccept();
    void OnRefuse();
    void OnPrivacyPolicy();

    // Designer fields.
    engine::ui::Button* _acceptButton = nullptr;
    engine::ui::Button* _refuseButton = nullptr;
    engine::ui::Button* _privacyPolicyButton = nullptr;
    // The labels that show the consent service's texts.
    engine::ui::Text* _titleLabel = nullptr;
    engine::ui::Text* _bodyLabel = nullptr;
    engine::ui::Text* _acceptLabel = nullptr;
    engine::ui::Text* _refuseLabel = nullptr;
    engine::ui::Text* _privacyPolicyLabel = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Answer(bool userAgreed);
    engine::Task<> StoreAnswer(bool userAgreed);

    ZizivodiVuruv::IPrivacyPolicyGDPR* _gdprService = nullptr;
    ZizivodiVuruv::Ads::IAds* _adsService = nullptr;
    bool answered_ = false;
};

}  // namespace Voredude::Master::GDPR
