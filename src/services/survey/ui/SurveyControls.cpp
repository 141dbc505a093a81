/*
 * Drives the visibility and presses of the survey button and its badge. The button asks the
 * service asynchronously and switches its own object on or off with the answer, while the badge
 * reads the seen state directly. Both take the service from GameServices in Awake and hook clicks
 * only while enabled.
 */
#include "services/survey/ui/SurveyControls.h"

#include "core/GameServices.h"
#include "core/internet/IInternetConnection.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "services/survey/SurveyService.h"
#include "services/webview/WebViewWrapper.h"

namespace ZizivodiVuruv::Survey::UI {

using ServiceLocator::GameServices;

SurveyButton::~SurveyButton() {
    *alive_ = false;
}

void SurveyButton::Awake() {
    button = GetGameObject().GetComponent<engine::ui::Button>();
    surveyService = GameServices::GetService<ISurveyService>();
    internet = GameServices::GetService<Internet::IInternetConnection>();
    // These connections last from Awake to OnDestroy, not just while enabled: a refresh may
    // deactivate this very object, and it must still hear the signals that can bring it back.
    if (surveyService)
        answered_ = surveyService->OnSurveyAnswered().Connect([this] { RefreshButtonState(); });
    if (internet) {
        connected_ = internet->OnInternetConnected().Connect([this] { RefreshButtonState(); });
        disconnected_ = internet->OnInternetDisconnected().Connect([this] { RefreshButtonState(); });
    }
    RefreshButtonState();
}

void SurveyButton::OnEnable() {
    if (button) clickListener_ = button->OnClick().AddListener([this] { OnButtonPressed(); });
}

void SurveyButton::OnDisable() {
    if (button && clickListener_) button->OnClick().RemoveListener(clickListener_);
    clickListener_ = 0;
}

void SurveyButton::OnDestroy() {
    *alive_ = false;
    answered_.Disconnect();
    connected_.Disconnect();
    disconnected_.Disconnect();
}

void SurveyButton::RefreshButtonState() {
    if (!surveyService) {
        GetGameObject().SetActive(false);
        return;
    }
    // The coroutine uses these copies and not this, since the control may be destroyed during the
    // wait; object may be touched only after the flag is checked.
    auto alive = alive_;
    auto* service = surveyService;
    engine::GameObject* object = &GetGameObject();
    auto refresh = [alive, service, object]() -> engine::Task<> {
        auto available = service->HasAvailableSurvey();
        const bool show = co_await available;
        // The control may have gone while the answer was on its way.
        if (*alive) object->SetActive(show);
    };
    // A coroutine lambda's captures live in the closure, not in the coroutine frame, so the
    // closure goes to RunHeld instead of being called as a local that ends with this method.
    engine::RunHeld(std::move(refresh)).Forget();
}

void SurveyButton::OnButtonPressed() {
    if (!surveyService || openView_.Get()) return;
    auto* view = WebView::WebViewWrapper::Instantiate();
    engine::GameObject::DontDestroyOnLoad(&view->GetGameObject());
    openView_ = engine::Ref<engine::GameObject>(&view->GetGameObject());
    surveyService->ShowSurvey(*view).Forget();
}

void SurveyAlert::Awake() {
    surveyService = GameServices::GetService<ISurveyService>();
    Refresh();
}

void SurveyAlert::Refresh() {
    GetGameObject().SetActive(surveyService && !surveyService->IsActiveSurveySeen());
}

void SurveyAlert::OnEnable() {
    if (!surveyButton) return;
    clickListener_ = surveyButton->OnClick().AddListener([this] {
        // Marking comes before the refresh, which reads the seen state; the other way round the
        // badge would stay up after the press.
        if (surveyService) surveyService->MarkActiveSurveyAsSeen();
        Refresh();
    });
}

void SurveyAlert::OnDisable() {
    if (surveyButton && clickListener_) surveyButton->OnClick().RemoveListener(clickListener_);
    clickListener_ = 0;
}

}  // namespace ZizivodiVuruv::Survey::UI
