#pragma once
// The survey controls:
// - SurveyButton: a button (on its own object) visible only while a survey is available; it
//   refreshes when a survey is answered and when connectivity changes; a press opens the survey
//   in a new web view (the built-in "WebView/WebViewPrefab"), kept across scene changes. A press
//   while that view is still open is ignored, so views never stack.
// - SurveyAlert: a badge visible until the player has seen the active survey; pressing its button
//   marks it seen.
// An answer that comes after the control is gone is dropped: refreshes hold a liveness flag.
#include <memory>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class Button;
}
namespace ZizivodiVuruv::Internet {
class IInternetConnection;
}
namespace ZizivodiVuruv::WebView {
class WebViewWrapper;
}

namespace ZizivodiVuruv::Survey {
class ISurveyService;
}

namespace ZizivodiVuruv::Survey::UI {

class SurveyButton : public engine::Behaviour {
public:
    virtual void RefreshButtonState();
    virtual void OnButtonPressed();
    ~SurveyButton() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    ISurveyService* surveyService = nullptr;
    Internet::IInternetConnection* internet = nullptr;
    engine::ui::Button* button = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

private:
    engine::ScopedConnection answered_, connected_, disconnected_;
    engine::Ref<engine::GameObject> openView_;
    uint64_t clickListener_ = 0;
};

class SurveyAlert : public engine::Behaviour {
public:
    void Refresh();
    // Designer field: the button whose press counts as seeing the survey.
    engine::ui::Button* surveyButton = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    ISurveyService* surveyService = nullptr;
    uint64_t clickListener_ = 0;
};

}  // namespace ZizivodiVuruv::Survey::UI
