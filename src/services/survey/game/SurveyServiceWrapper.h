#pragma once
// The game's survey layer:
// - SurveyServiceWrapper, the ISurveyService the game reaches: every survey is hidden while the
//   feature switch "survey" is off (a switch that does not exist counts as off);
// - SurveyPopupButton: a survey button that opens the survey screen instead of the web view and
//   refreshes when the switch turns;
// - SurveyScreen: that screen (scene and screen data "SurveyScreen"), holding the survey button
//   and its badge;
// - LevelParam: the survey parameter "PetShop: <n>, Level: <completed levels>" of the first pet
//   shop not yet completed (or the last one).
#include <functional>
#include <memory>
#include <string>

#include "services/survey/SurveyService.h"
#include "services/survey/ui/SurveyControls.h"
#include "ui/framework/screens/UIScreen.h"

namespace Voredude {
class ModularMechanic;
}
namespace Voredude::UI {
struct ScreenData;
}

namespace Voredude::Survey {

using ZizivodiVuruv::Survey::ISurveyPersistence;
using ZizivodiVuruv::Survey::ISurveyService;

// The feature switch of that key: from the source set (the feature-switch service, or a test),
// else among the designer's switches (bundle "modular-mechanic"); none when there is no such
// switch (logged once).
ModularMechanic* FindMechanic(const std::string& mechanicKey);
void SetMechanicSource(std::function<ModularMechanic*(const std::string&)> source);

class SurveyServiceWrapper final : public ISurveyService {
public:
    static constexpr const char* ModularMechanicKey = "survey";

    static engine::Task<std::unique_ptr<SurveyServiceWrapper>> Create(
        ZizivodiVuruv::Database::IDatabaseProvider& databaseProvider,
        ZizivodiVuruv::Firebase::IRemoteConfig& remoteConfig,
        ZizivodiVuruv::Internet::IInternetConnection& internet);

    ISurveyPersistence& Persistence() override { return _service->Persistence(); }
    engine::Signal<>& OnSurveyAnswered() override { return _onSurveyAnswered; }
    engine::Task<bool> HasAvailableSurvey() override;
    engine::Task<> ShowSurvey(ZizivodiVuruv::WebView::IWebView& webViewComponent) override;
    void MarkActiveSurveyAsSeen() override { _service->MarkActiveSurveyAsSeen(); }
    bool IsActiveSurveySeen() override { return _service->IsActiveSurveySeen(); }
    ZizivodiVuruv::Survey::SurveyService& Inner() { return *_service; }

private:
    SurveyServiceWrapper() = default;
    engine::Signal<> _onSurveyAnswered;
    std::unique_ptr<ZizivodiVuruv::Survey::SurveyService> _service;
    engine::ScopedConnection _answered;
};

class SurveyPopupButton final : public ZizivodiVuruv::Survey::UI::SurveyButton {
public:
    static constexpr const char* ModularMechanicKey = "survey";
    void OnButtonPressed() override;
    void OnModularMechanicToggled(bool);

    const UI::ScreenData* _surveyPopupScreenData = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ModularMechanic* _modularMechanic = nullptr;
    engine::ScopedConnection _toggled;
};

class SurveyScreen final : public UI::UIScreen {
public:
    static constexpr const char* SceneName = "SurveyScreen";
    void Setup() override;
    // Builds the scene (registered by start-up with the other screens).
    static void RegisterScene();
};

class LevelParam final : public ZizivodiVuruv::Survey::SurveyParam {
public:
    // The number of pet shops in the catalogue (start-up says where it comes from).
    static void SetPetShopCount(std::function<int()> count);
    engine::Task<std::string> GetValue() override;
};

}  // namespace Voredude::Survey
