/*
 * Puts a feature switch in front of the survey library and ties surveys to the game's screens and
 * save data. Create builds the inner service and relays its answered signal, so listeners connect
 * to the wrapper alone. HasAvailableSurvey looks the switch up through FindMechanic before it asks
 * the inner service, and the popup button asks again when that switch turns. SetMechanicSource and
 * SetPetShopCount fill process-wide slots, which must be set before the lookups that are meant to
 * use them.
 */
#include "services/survey/game/SurveyServiceWrapper.h"

#include "content/BundleResources.h"
#include "core/GameServices.h"
#include "core/ModularMechanic.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"

namespace Voredude::Survey {

using ServiceLocator::GameServices;
using Kit = UI::ScreenLayoutKit;

namespace {
std::function<ModularMechanic*(const std::string&)>& MechanicSource() {
    static std::function<ModularMechanic*(const std::string&)> source;
    return source;
}
}  // namespace

void SetMechanicSource(std::function<ModularMechanic*(const std::string&)> source) {
    MechanicSource() = std::move(source);
}

// A source that is set has the last word: when it returns null, the bundle is not searched and
// nothing is logged.
ModularMechanic* FindMechanic(const std::string& mechanicKey) {
    if (MechanicSource()) return MechanicSource()(mechanicKey);
    ModularMechanic::RegisterAssetType();
    try {
        for (const auto& mechanic :
             ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAllAssets<ModularMechanic>(
                 "modular-mechanic")) {
            if (mechanic->MechanicKey() == mechanicKey) return mechanic.get();
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[Survey] The feature switches could not be read: ") + e.what());
        return nullptr;
    }
    // The lookup runs again on each availability check, so without this flag a missing switch
    // would log on every button refresh.
    static bool reported = false;
    if (!reported)
        engine::Log::Error("[Survey] No feature switch '" + mechanicKey + "': surveys stay hidden");
    reported = true;
    return nullptr;
}

engine::Task<std::unique_ptr<SurveyServiceWrapper>> SurveyServiceWrapper::Create(
    ZizivodiVuruv::Database::IDatabaseProvider& databaseProvider,
    ZizivodiVuruv::Firebase::IRemoteConfig& remoteConfig,
    ZizivodiVuruv::Internet::IInternetConnection& internet) {
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<SurveyServiceWrapper> wrapper(new SurveyServiceWrapper());
    auto create = ZizivodiVuruv::Survey::SurveyService::Create(databaseProvider, remoteConfig, internet);
    wrapper->_service = co_await create;
    // Capturing the raw pointer works because returning the unique_ptr moves ownership, not the
    // object. _answered is declared after _service and _onSurveyAnswered, so it is destroyed first
    // and the relay is cut before either signal goes.
    auto* self = wrapper.get();
    wrapper->_answered =
        wrapper->_service->OnSurveyAnswered().Connect([self] { self->_onSurveyAnswered.Emit(); });
    co_return wrapper;
}

engine::Task<bool> SurveyServiceWrapper::HasAvailableSurvey() {
    auto* mechanic = FindMechanic(ModularMechanicKey);
    // The switch is looked up on each call rather than kept, so a change counts from the next
    // check. While it is off or missing, the inner service is not asked.
    if (!mechanic || !mechanic->IsEnabled()) co_return false;
    auto available = _service->HasAvailableSurvey();
    co_return co_await available;
}

engine::Task<> SurveyServiceWrapper::ShowSurvey(ZizivodiVuruv::WebView::IWebView& webViewComponent) {
    auto show = _service->ShowSurvey(webViewComponent);
    co_await show;
}

// ---------------------------------------------------------------------------------------------

void SurveyPopupButton::Awake() {
    // The base class finds the services and starts the first refresh; that refresh does not use
    // _modularMechanic, so it can run before the lookup below.
    SurveyButton::Awake();
    _modularMechanic = FindMechanic(ModularMechanicKey);
    if (_modularMechanic)
        _toggled =
            _modularMechanic->OnEnabledChanged.Connect([this](bool on) { OnModularMechanicToggled(on); });
}

void SurveyPopupButton::OnDestroy() {
    SurveyButton::OnDestroy();
    _toggled.Disconnect();
}

// The new state is ignored on purpose: turning the switch on does not by itself make a survey
// available, so the service is asked again.
void SurveyPopupButton::OnModularMechanicToggled(bool) {
    RefreshButtonState();
}

// Replaces the base press, so no web view is made here; the survey button on the opened screen
// does that.
void SurveyPopupButton::OnButtonPressed() {
    auto* ui = GameServices::GetService<UI::IUIService>();
    if (!ui || !_surveyPopupScreenData) return;
    ui->TryOpenScreenAsync(_surveyPopupScreenData, true, false).Forget();
}

// ---------------------------------------------------------------------------------------------

void SurveyScreen::Setup() {
    UIScreen::Setup();
    SetUseBackKeyToReturn(true);
}

void SurveyScreen::RegisterScene() {
    engine::SceneRegistry::Register(SceneName, [](engine::Scene& scene) {
        auto [root, screen] = Kit::ScreenRoot<SurveyScreen>(scene, SceneName, 600);
        auto* panel = Kit::PopupPanel(root, {900, 900});
        auto* p = &panel->GetGameObject();
        Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {800, 120}, {0, -110}), "Tell us what you think", 56,
                   Kit::kInk, true);
        Kit::Label(Kit::Place(p, "Text", {0.5f, 0.5f}, {780, 260}, {0, 60}),
                   "A few questions about the game. It takes two minutes.", 42, Kit::kDeepTeal)
            ->SetWordWrapping(true);
        auto* open = Kit::PillButton(p, "SurveyButton", "Take the survey", {0.5f, 0}, {560, 150}, {0, 130},
                                     Kit::kLeaf, Kit::kPaper);
        // SurveyButton looks for the Button on its own object when it awakes, so it has to be
        // added to the object PillButton made.
        open->GetGameObject().AddComponent<ZizivodiVuruv::Survey::UI::SurveyButton>();
        auto* badge = Kit::Panel(Kit::Place(&open->GetGameObject(), "Badge", {1, 1}, {56, 56}, {-10, -10}),
                                 Kit::kSun, 28);
        // SurveyAlert::OnEnable hooks no click while surveyButton is null, so the field is set
        // here, before the root is switched on below.
        badge->GetGameObject().AddComponent<ZizivodiVuruv::Survey::UI::SurveyAlert>()->surveyButton = open;
        root->SetActive(true);
    });
}

// ---------------------------------------------------------------------------------------------

namespace {
std::function<int()>& PetShopCount() {
    static std::function<int()> count;
    return count;
}
}  // namespace

void LevelParam::SetPetShopCount(std::function<int()> count) {
    PetShopCount() = std::move(count);
}

// Walks the shops in catalogue order and stops at the first one not completed. With three shops,
// the first completed and the second open with 4 levels done, the result is "PetShop: 2, Level:
// 4". When all are completed, the last shop and its level remain. Without save data, or with a
// count of zero, the result is "PetShop: 1, Level: 1".
engine::Task<std::string> LevelParam::GetValue() {
    int petShop = 1, level = 1;
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    auto* data = save ? save->SaveData() : nullptr;
    auto* shops = data ? data->GetData<SaveService::PetShopSaveData>() : nullptr;
    const int count = PetShopCount() ? PetShopCount()() : 0;
    if (shops) {
        std::vector<SaveService::PetShopSaveData::Data> records;
        shops->GetAllData(records);
        for (int n = 1; n <= count; ++n) {
            char key[32];
            // Shop numbers start at 1 and are padded to three digits, so 7 gives "pet_shop_007";
            // the saved keys must have this form to match.
            std::snprintf(key, sizeof(key), "pet_shop_%03d", n);
            SaveService::PetShopSaveData::Data record;
            // A shop with no saved record keeps the defaults of Data, and if a key occurs twice
            // the later record wins.
            for (const auto& r : records)
                if (r.PetShopKey == key) record = r;
            petShop = n;
            level = record.LevelsCompleted;
            if (!record.IsCompleted) break;
        }
    }
    co_return engine::Format("PetShop: {0}, Level: {1}", std::to_string(petShop), std::to_string(level));
}

}  // namespace Voredude::Survey
