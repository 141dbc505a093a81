/*
 * Offers a survey in a web view and remembers which survey versions were seen and answered. Create
 * gathers the remote settings, the parameter list and the stored versions before it hands the
 * service out, so the other calls can rely on all three. HasAvailableSurvey and ShowSurvey build
 * the address by the same route, asking each configured parameter for its text in turn. Closing a
 * page that had loaded stores the answered version, which keeps that version from being offered
 * again.
 */
#include "services/survey/SurveyService.h"

#include <sys/utsname.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "content/IRemoteConfig.h"
#include "core/GameServices.h"
#include "core/PackageVersionAccess.h"
#include "core/internet/IInternetConnection.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/net/Url.h"
#include "persistence/IDatabase.h"
#include "persistence/IDatabaseProvider.h"
#include "services/analytics/FirebaseAnalytics.h"
#include "services/webview/IWebView.h"

namespace ZizivodiVuruv::Survey {

using ServiceLocator::GameServices;

// ---------------------------------------------------------------------------------------------
// The stored versions.

engine::Task<std::unique_ptr<SurveyPersistence>> SurveyPersistence::Create(
    Database::IDatabaseProvider& provider) {
    std::unique_ptr<SurveyPersistence> persistence(new SurveyPersistence(provider.GetDatabase(false)));
    auto read = persistence->database.GetTable<SurveyDao>();
    auto rows = co_await read;
    // No row yet: one in memory, written at the first update.
    if (!rows.empty()) persistence->surveyData = rows.front();
    co_return persistence;
}

// The row in memory changes before the write, which is not awaited, so the caller goes on at once.
// The whole row is written, the last seen version included.
void SurveyPersistence::UpdateLastAnsweredVersion(int newVersion) {
    surveyData.LastVersionAnswered = newVersion;
    database.InsertData(surveyData).Forget();
}

void SurveyPersistence::UpdateLastSeenVersion(int version) {
    surveyData.LastVersionSeen = version;
    database.InsertData(surveyData).Forget();
}

// ---------------------------------------------------------------------------------------------
// The parameters.

namespace {

// A static inside the function is built at the first call, so registering works even from another
// file's static initialiser.
std::map<std::string, SurveyParamsConfig::Factory>& Providers() {
    static std::map<std::string, SurveyParamsConfig::Factory> providers = {
        {"DeviceModelParam", [] { return std::make_shared<DeviceModelParam>(); }},
        {"FirebaseUserIdParam", [] { return std::make_shared<FirebaseUserIdParam>(); }},
        {"GameVersionParam", [] { return std::make_shared<GameVersionParam>(); }},
        {"OperationalSystemParam", [] { return std::make_shared<OperationalSystemParam>(); }},
    };
    return providers;
}

}  // namespace

void SurveyParamsConfig::AddProvider(const std::string& typeName, Factory factory) {
    // Replaces a factory of the same name. A list loaded earlier keeps the objects it already
    // made.
    Providers()[typeName] = std::move(factory);
}

void SurveyParamsConfig::RemoveProvider(const std::string& typeName) {
    Providers().erase(typeName);
}

SurveyParamsConfig SurveyParamsConfig::Load() {
    const auto path =
        engine::Folders::StreamingAssetsPath() / "resources" / "Survey" / "SurveyParamsConfig.json";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("the survey parameters are missing: " + path.string());
    // With exceptions off, broken JSON gives a discarded value, which is no array and so meets the
    // same error below.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_array()) throw std::runtime_error("the survey parameters are not a list: " + path.string());
    SurveyParamsConfig config;
    for (const auto& pair : json) {
        const std::string key = pair.value("Key", "");
        const std::string type = pair.value("Value", "");
        auto it = Providers().find(type);
        // One bad entry fails the whole load. An absent Key or Value reads as empty text.
        if (key.empty() || it == Providers().end())
            throw std::runtime_error("the survey parameters name an unknown provider '" + type + "' in " +
                                     path.string());
        config.SurveyParamPairs.push_back({key, it->second()});
    }
    return config;
}

engine::Task<std::string> DeviceModelParam::GetValue() {
    // The desktop's model, as its firmware names it; the machine kind when it does not.
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (in) std::getline(in, model);
    // An unreadable file and an empty first line both land here; the result then looks like "Linux
    // x86_64", or stays empty when uname fails.
    if (model.empty()) {
        utsname name{};
        if (uname(&name) == 0) model = std::string(name.sysname) + " " + name.machine;
    }
    co_return model;
}

engine::Task<std::string> FirebaseUserIdParam::GetValue() {
    auto* analytics = GameServices::GetService<Firebase::Analytics::Wrappers::FirebaseAnalytics>();
    co_return analytics ? analytics->GetUserId() : std::string();
}

engine::Task<std::string> GameVersionParam::GetValue() {
    auto versions = Logging::PackageVersionAccess::LoadFromResources(engine::Folders::StreamingAssetsPath());
    co_return versions.GetVersionForPackage("Application").value_or("");
}

engine::Task<std::string> OperationalSystemParam::GetValue() {
    co_return "LinuxPlayer";
}

// ---------------------------------------------------------------------------------------------
// The service.

engine::Task<std::unique_ptr<SurveyService>> SurveyService::Create(
    Database::IDatabaseProvider& databaseProvider, Firebase::IRemoteConfig& remoteConfig,
    Internet::IInternetConnection& internet) {
    std::unique_ptr<SurveyService> service(new SurveyService());
    // Only the address is kept, so the connection object must outlive the service.
    service->internet = &internet;
    service->surveyConfig =
        remoteConfig.GetValue<SurveyConfig>(surveyRemoteConfigField).value_or(SurveyConfig{});
    service->surveyParams = SurveyParamsConfig::Load();
    auto persistence = SurveyPersistence::Create(databaseProvider);
    service->persistence = co_await persistence;
    co_return service;
}

engine::Task<bool> SurveyService::HasAvailableSurvey() {
    // Strictly newer than the last answered: with 2 answered, version 3 is offered and 2 is not.
    // Having been seen does not count here.
    const bool isValidVersion = surveyConfig.Version > persistence->GetLastAnsweredVersion();
    auto build = GetCurrentSurveyUrl();
    const std::string url = co_await build;
    co_return isValidVersion&& engine::Url::IsHttps(url) && internet && internet->IsInternetAvailable();
}

engine::Task<std::string> SurveyService::GetCurrentSurveyUrl() {
    return InsertParameters(surveyConfig.Url);
}

engine::Task<std::string> SurveyService::InsertParameters(std::string urlBase) {
    std::string parameters;
    // A copy, since the loop can suspend at each value and must not depend on the member's list
    // meanwhile.
    const auto pairs = surveyParams.SurveyParamPairs;
    for (size_t i = 0; i < pairs.size(); ++i) {
        auto value = pairs[i].Value->GetValue();
        const std::string text = co_await value;
        if (i) parameters += "&";
        parameters += pairs[i].Key + "=" + engine::Url::FormEscape(text);
    }
    // Base B with the pairs v=2 and os=LinuxPlayer gives B#v=2&os=LinuxPlayer; without pairs the #
    // still follows the base. Values are escaped, keys go in as written.
    co_return urlBase + "#" + parameters;
}

engine::Task<> SurveyService::ShowSurvey(WebView::IWebView& webViewComponent) {
    // The handler holds its own copy of the flag and tests it before touching any member of the
    // service. It is connected before the address is built, so an early close is not missed.
    auto alive = this->alive;
    webViewComponent.OnWebViewClosed().Connect([this, alive](bool didLoad) {
        if (!*alive || !didLoad) return;
        // Marked before the signal goes out, so listeners run after the answered version was
        // updated.
        MarkActiveSurveyAsAnswered();
        onSurveyAnswered.Emit();
    });
    auto build = GetCurrentSurveyUrl();
    // webViewComponent is a reference used again after this wait, so it must live until the task
    // has finished.
    const std::string url = co_await build;
    webViewComponent.LoadUrl(url);
}

void SurveyService::MarkActiveSurveyAsSeen() {
    persistence->UpdateLastSeenVersion(surveyConfig.Version);
}

bool SurveyService::IsActiveSurveySeen() {
    return persistence->IsSurveySeen(surveyConfig.Version);
}

void SurveyService::MarkActiveSurveyAsAnswered() {
    persistence->UpdateLastAnsweredVersion(surveyConfig.Version);
}

}  // namespace ZizivodiVuruv::Survey
