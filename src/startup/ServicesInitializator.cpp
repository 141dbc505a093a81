#include "startup/ServicesInitializator.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

#include "content/BundleResources.h"
#include "content/RemoteConfigSystem.h"
#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "core/Logger.h"
#include "core/PackageVersionAccess.h"
#include "core/clocks/ClocksDatabase.h"
#include "core/clocks/RealWorldClocks.h"
#include "core/clocks/TimerListener.h"
#include "core/input/InputService.h"
#include "core/input/VoredudeInputProcessors.h"
#include "core/internet/InternetConnection.h"
#include "economy/ads/AdvertisementService.h"
#include "economy/credits/Credits.h"
#include "economy/currencies/CurrencySaveData.h"
#include "economy/iap/IAPService.h"
#include "economy/offers/BundleFactory.h"
#include "economy/shop/Shop.h"
#include "economy/shop/bundles/OfferBundles.h"
#include "engine/backend/BackendDependencies.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/CloudFolderStorage.h"
#include "engine/sdk/MobileBackend.h"
#include "idle/ModularMechanicService.h"
#include "idle/hotel/save/HotelSaveDataSerializer.h"
#include "idle/petshop/PetShopDataSet.h"
#include "persistence/DataMigration.h"
#include "persistence/DatabaseProvider.h"
#include "persistence/save/SaveConflictResolver.h"
#include "persistence/save/SaveDataModuleSerializers.h"
#include "persistence/save/SaveService.h"
#include "services/ads/Ads.h"
#include "services/analytics/AppAnalytics.h"
#include "services/analytics/FirebaseAnalytics.h"
#include "services/analytics/FirebaseInitializer.h"
#include "services/analytics/SingularAnalytics.h"
#include "services/analytics/hub/AnalyticsService.h"
#include "services/consent/PrivacyPolicyGDPR.h"
#include "services/dlc/game/DownloadableContentSystem.h"
#include "services/login/FirebaseAuthenticationService.h"
#include "services/login/LoginProviders.h"
#include "services/notifications/NotificationService.h"
#include "services/notifications/game/NotificationSaveData.h"
#include "services/notifications/game/NotificationService.h"
#include "services/review/NativeReviewObject.h"
#include "services/storage/StorageServiceFactory.h"
#include "services/survey/game/SurveyServiceWrapper.h"
#include "startup/SaveProblemNotice.h"
#include "startup/StartupScenes.h"
#include "ui/framework/audio/AudioControlSystem.h"
#include "ui/framework/audio/DatabaseAudioSettingsStore.h"
#include "ui/framework/audio/PetShopAudioService.h"
#include "ui/framework/localization/LocalizationSaveData.h"
#include "ui/framework/localization/LocalizationService.h"
#include "ui/framework/localization/LocalizedTextSource.h"
#include "ui/framework/localization/TableConstantProvider.h"
#include "ui/framework/localization/roduvo/DatabaseLanguageStore.h"
#include "ui/framework/localization/roduvo/Localization.h"
#include "ui/framework/localization/roduvo/RoduvoLocalizationWrapper.h"
#include "ui/framework/localization/roduvo/TextAssetProvider.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::Master::Base {

namespace {

using ServiceLocator::GameServices;
using ZizivodiVuruv::Database::DatabaseProvider;
using ZizivodiVuruv::Database::DataMigration;
using ZizivodiVuruv::Database::DataMigrationOptions;
using ZizivodiVuruv::Database::IDatabaseProvider;
using ZizivodiVuruv::Logging::ILogger;
using ZizivodiVuruv::Logging::Logger;
using ZizivodiVuruv::Logging::PackageVersionAccess;

struct State {
    float progress = 0;
    bool done = false;
    bool stoppedForQuit = false;
    std::optional<StepFailure> failure;
    std::string currentStep;
    ServicesInitializatorSettings settings;

    // Everything made here, in creation order; destroyed newest first.
    std::vector<std::shared_ptr<void>> owned;
    std::vector<std::function<void()>> deregistrations;
    std::vector<engine::Ref<engine::GameObject>> objects;

    DatabaseProvider* gameDataProvider = nullptr;
    DatabaseProvider* saveDataProvider = nullptr;
    Logger* logger = nullptr;
    RemoteConfig::RemoteConfigSystem* remoteConfig = nullptr;
    ZizivodiVuruv::RoduvoLocalization::ILocalization* localization = nullptr;
    ZizivodiVuruv::PrivacyPolicyGDPR* gdpr = nullptr;
    Voredude::Storage::IStorageService* storage = nullptr;
    ZizivodiVuruv::Clock::RealWorldClocks* clocks = nullptr;
    Voredude::SaveService::SaveService* saveService = nullptr;
    ZizivodiVuruv::AppAnalytics* appAnalytics = nullptr;
};

State& TheState() {
    static State state;
    return state;
}

template <typename T>
T* Keep(std::unique_ptr<T> object) {
    T* raw = object.get();
    TheState().owned.push_back(std::shared_ptr<T>(std::move(object)));
    return raw;
}

// Registers under I and remembers to take the entry out again, unless someone else replaced it.
template <typename I>
void Register(I* service) {
    GameServices::RegisterService<I>(service);
    TheState().deregistrations.push_back([service] {
        if (GameServices::GetService<I>() == service) GameServices::DeregisterService<I>();
    });
}

std::string ProgressText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::filesystem::path DatabaseFile(const char* fileName) {
    return engine::Folders::PersistentDataPath() / fileName;
}

// Every database and preference lives in the data folder: the start goes no further when it is
// not a folder the game can write in, and says which folder and why.
void RequireWritableDataFolder() {
    const std::filesystem::path folder = engine::Folders::PersistentDataPath();
    std::error_code ec;
    std::string why;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::error_code created;
        std::filesystem::create_directories(folder, created);
        if (std::filesystem::exists(folder, ec)) {
            why = "it is a file, not a folder";
        } else {
            why = "it could not be created: " + (created ? created.message() : std::string("unknown error"));
        }
    } else {
        const auto probe = folder / ".write-check";
        std::FILE* file = std::fopen(probe.c_str(), "wb");
        if (!file) {
            why = std::strerror(errno);
        } else {
            std::fclose(file);
            std::filesystem::remove(probe, ec);
        }
    }
    if (!why.empty())
        throw std::runtime_error("the data folder '" + folder.string() + "' cannot be used: " + why);
}

}  // namespace

float ServicesInitializator::Progress() {
    return TheState().progress;
}
bool ServicesInitializator::IsDone() {
    return TheState().done;
}
const std::optional<StepFailure>& ServicesInitializator::Failure() {
    return TheState().failure;
}
bool ServicesInitializator::StoppedForQuit() {
    return TheState().stoppedForQuit;
}
const std::string& ServicesInitializator::CurrentStep() {
    return TheState().currentStep;
}
DatabaseProvider* ServicesInitializator::SaveDatabaseProvider() {
    return TheState().saveDataProvider;
}

void ServicesInitializator::Configure(ServicesInitializatorSettings settings) {
    TheState().settings = std::move(settings);
}

void ServicesInitializator::Shutdown() {
    auto& s = TheState();
    for (auto it = s.deregistrations.rbegin(); it != s.deregistrations.rend(); ++it) (*it)();
    s.deregistrations.clear();
    while (!s.owned.empty()) s.owned.pop_back();
    for (auto& object : s.objects) {
        if (auto* o = object.Get()) engine::GameObject::Destroy(o);
    }
    auto settings = std::move(s.settings);
    s = State{};
    s.settings = std::move(settings);
}

// ---------------------------------------------------------------------------------------------
// The order.

std::vector<ServicesInitializator::Step> ServicesInitializator::ExternalSteps() {
    auto sync = [](void (*f)()) {
        return [f] {
            f();
            return engine::CompletedTask();
        };
    };
    return {
        {"InitDatabaseService", 0.05f, sync(&InitDatabaseService)},
        {"InitLogger", std::nullopt, &InitLogger},
        {"InitEventManager", 0.1f, sync(&InitEventManager)},
        {"InitFirebaseServices", 0.15f, &InitFirebaseServices},
        {"InitAudioService", 0.2f, &InitAudioService},
        {"InitRoduvoLocalizationService", 0.25f, &InitRoduvoLocalizationService},
        {"InitGDPRService", 0.3f, sync(&InitGDPRService)},
        {"InitAdsService", 0.35f, &InitAdsService},
        {"InitExternalNotifications", 0.4f, &InitExternalNotifications},
        {"InitInternetConnection", 0.43f, sync(&InitInternetConnection)},
        {"InitNativeReviewService", 0.45f, sync(&InitNativeReviewService)},
    };
}

std::vector<ServicesInitializator::Step> ServicesInitializator::GameSteps() {
    auto sync = [](void (*f)()) {
        return [f] {
            f();
            return engine::CompletedTask();
        };
    };
    return {
        {"InitPetShopAnalyticsService", 0.5f, sync(&InitPetShopAnalyticsService)},
        {"InitLoginService", 0.53f, sync(&InitLoginService)},
        {"InitInputService", 0.56f, sync(&InitInputService)},
        {"LoadCoreBundles", 0.63f, &LoadCoreBundles},
        {"InitStorageService", 0.66f, sync(&InitStorageService)},
        {"InitSaveDatabase", 0.73f, &InitSaveDatabase},
        {"InitializeClocksService", 0.76f, &InitializeClocksService},
        {"InitializeSaveService", 0.8f, &InitializeSaveService},
        {"InitLocalizationService", 0.86f, &InitLocalizationService},
        {"InitAdvertisementService", 0.88f, sync(&InitAdvertisementService)},
        {"InitModularMechanicService", 0.9f, &InitModularMechanicService},
        {"InitOfferBundlesServiceAndShop", 0.93f, &InitOfferBundlesServiceAndShop},
        {"InitSurveysService", 0.94f, &InitSurveysService},
        {"InitNotificationService", 0.96f, sync(&InitNotificationService)},
    };
}

engine::Task<> ServicesInitializator::ServicesStart() {
    auto& s = TheState();
    s.progress = 0;
    s.done = false;
    s.failure.reset();
    s.stoppedForQuit = false;
    co_await InitExternalServices();
    if (s.failure || s.stoppedForQuit) co_return;
    co_await InitGameServices();
    if (s.failure || s.stoppedForQuit) co_return;
    s.progress = 1;
    // (The full garbage collection of the original has nothing to do here.)
    s.done = true;
    engine::Log::Info(std::string(LogPrefix) + "All services started");
}

engine::Task<> ServicesInitializator::InitExternalServices() {
    // Named first: g++ 12 destroys a temporary made inside co_await twice.
    auto steps = ExternalSteps();
    co_await RunSteps(std::move(steps));
}

engine::Task<> ServicesInitializator::InitGameServices() {
    // Named first: g++ 12 destroys a temporary made inside co_await twice.
    auto steps = GameSteps();
    co_await RunSteps(std::move(steps));
}

engine::Task<> ServicesInitializator::RunSteps(std::vector<Step> steps) {
    auto& s = TheState();
    for (auto& step : steps) {
        if (s.failure || s.stoppedForQuit) co_return;
        s.currentStep = step.name;
        try {
            if (s.settings.beforeStep) s.settings.beforeStep(step.name);
            engine::Task<> running = step.run();
            co_await running;
        } catch (const engine::OperationCanceledException&) {
            // The engine is shutting down; nothing to report.
            throw;
        } catch (const std::exception& e) {
            s.failure = StepFailure{step.name, engine::DescribeException(e)};
        } catch (...) {
            s.failure = StepFailure{step.name, "unknown failure"};
        }
        if (s.failure) {
            engine::Log::Error(std::string(LogPrefix) + "Step " + s.failure->Step +
                               " failed, the game cannot start: " + s.failure->Reason);
            co_return;
        }
        if (step.progress) s.progress = *step.progress;
        if (s.stoppedForQuit) co_return;
        engine::Log::Info(std::string(LogPrefix) + step.name + " done" +
                          (step.progress ? ", progress " + ProgressText(*step.progress) : std::string()));
    }
}

// ---------------------------------------------------------------------------------------------
// External part.

void ServicesInitializator::InitDatabaseService() {
    RequireWritableDataFolder();
    // Every provider's migration compares the file's versions with these.
    DataMigration::SetVersionSource(DataMigration::FromPackageVersionAccess(
        PackageVersionAccess::LoadFromResources(engine::Folders::StreamingAssetsPath())));
    auto* provider = Keep(std::make_unique<DatabaseProvider>(
        "GameData", DatabaseFile("GameData.db").string(), DataMigrationOptions::OnlyRegisterVersion, false));
    TheState().gameDataProvider = provider;
    provider->GetDatabase(false);  // a file that cannot be opened fails this step with its reason
    Register<IDatabaseProvider>(provider);
}

engine::Task<> ServicesInitializator::InitLogger() {
    auto* logger = Keep(Logger::Create(engine::Folders::StreamingAssetsPath()));
    TheState().logger = logger;
    Register<ILogger>(logger);
    co_return;
}

void ServicesInitializator::InitEventManager() {
    Register<IEventManager>(Keep(std::make_unique<KVEventManager>()));
}

engine::Task<> ServicesInitializator::InitFirebaseServices() {
#ifdef NDEBUG
    engine::sdk::MobileBackend::Instance().SetLogLevel(engine::sdk::BackendLogLevel::Assert);
#else
    engine::sdk::MobileBackend::Instance().SetLogLevel(engine::sdk::BackendLogLevel::Verbose);
#endif
    // A start-up begun afresh asks the SDK again.
    TheState().deregistrations.push_back([] { ZizivodiVuruv::Firebase::FirebaseInitializer::Forget(); });
    bool available = co_await ZizivodiVuruv::Firebase::FirebaseInitializer::CheckFirebaseDependencies();
    if (!available) {
        engine::Log::Error(std::string(LogPrefix) + "Could not start Firebase, closing App");
        // Stop here: every later step needs the analytics and remote configuration that this
        // path never creates, and the application is closing anyway.
        TheState().stoppedForQuit = true;
        engine::SceneManager* scenes =
            engine::Engine::Current() ? &engine::Engine::Current()->Scenes() : nullptr;
        if (scenes) scenes->LoadSceneAsync(Startup::StartupScenes::QuitGame, engine::LoadSceneMode::Single);
        co_return;
    }
    // Analytics first: it stores the first-run date that the remote configuration waits for.
    InitAnalytics();
    co_await InitRemoteConfig();
}

void ServicesInitializator::InitAnalytics() {
    using ZizivodiVuruv::Firebase::Analytics::Wrappers::FirebaseAnalytics;
    auto& s = TheState();
    auto* firebase = Keep(std::make_unique<FirebaseAnalytics>(*s.logger));
    Register<FirebaseAnalytics>(firebase);
    // The loading screen shows the player id through this narrower view of the same sink.
    Register<Voredude::UI::IAnalyticsUserIdSource>(firebase);
    auto* singular =
        Keep(std::make_unique<ZizivodiVuruv::SingularAnalytics::SingularAnalytics>(*s.logger, *firebase));
    auto* app = Keep(std::make_unique<ZizivodiVuruv::AppAnalytics>(*s.logger));
    s.appAnalytics = app;
    app->AddAnalyticsSystem(*firebase);
    app->AddAnalyticsSystem(*singular);
    app->Init();
    Register<ZizivodiVuruv::IAnalytics>(&app->Analytics());
}

engine::Task<> ServicesInitializator::InitRemoteConfig() {
    auto* remoteConfig = Keep(std::make_unique<RemoteConfig::RemoteConfigSystem>());
    TheState().remoteConfig = remoteConfig;
    // Its true or false answer does not change the order: defaults stand in when it is false.
    co_await remoteConfig->Initialize();
    Register<RemoteConfig::IRemoteConfigService>(remoteConfig);
}

engine::Task<> ServicesInitializator::InitAudioService() {
    auto& s = TheState();
    auto store = co_await ZizivodiVuruv::Persistence::DatabaseAudioSettingsStore::Create(
        s.gameDataProvider->GetDatabase(false));
    auto* settings = Keep(std::move(store));
    auto* audio = Keep(co_await Audio::PetShopAudioService::Create(*settings, 50, 10));
    // One object under both interfaces.
    Register<Audio::IPetShopAudioService>(audio);
    Register<ZizivodiVuruv::IAudioService>(audio);
}

engine::Task<> ServicesInitializator::InitRoduvoLocalizationService() {
    using namespace ZizivodiVuruv::RoduvoLocalization;
    namespace RoduvoUI = ZizivodiVuruv::RoduvoLocalization::UI;
    auto& s = TheState();
    // The library's own language database.
    auto* languageDatabase = Keep(std::make_unique<DatabaseProvider>(
        RoduvoUI::Localization::DatabaseName, RoduvoUI::Localization::DatabasePath().string(),
        DataMigrationOptions::OnlyRegisterVersion, false));
    auto* store =
        Keep(co_await RoduvoUI::DatabaseLanguageStore::Create(languageDatabase->GetDatabase(false)));
    auto* texts = Keep(co_await Localization::TextAssetProvider::Instantiate());
    auto* localization = Keep(std::make_unique<RoduvoLocalizationWrapper>(*texts, *store));
    s.localization = localization;
    Register<ILocalization>(localization);
}

void ServicesInitializator::InitGDPRService() {
    auto& s = TheState();
    auto* gdpr = Keep(std::make_unique<ZizivodiVuruv::PrivacyPolicyGDPR>(
        *s.gameDataProvider, *s.localization, GameServices::GetService<ZizivodiVuruv::IAnalytics>()));
    s.gdpr = gdpr;
    Register<ZizivodiVuruv::IPrivacyPolicyGDPR>(gdpr);
}

engine::Task<> ServicesInitializator::InitAdsService() {
    auto& s = TheState();
    auto* audioControl = Keep(std::make_unique<Audio::AudioControlSystem>());
    auto consent = co_await s.gdpr->GetConsent();
    // On a first run the answer is not given yet: the mediation starts without consent and
    // the consent screen opened later passes the answer on.
    auto* ads = Keep(std::make_unique<ZizivodiVuruv::Ads::Ads>(
        &s.gameDataProvider->GetDatabase(false), consent == ZizivodiVuruv::ConsentStatus::Agreed,
        audioControl, &s.remoteConfig->RemoteConfig(), *s.logger,
        GameServices::GetService<ZizivodiVuruv::IAnalytics>()));
    co_await ads->WaitForInitialization(s.settings.adsInitializationTimeoutMilliseconds);
    Register<ZizivodiVuruv::Ads::IAds>(ads);
}

engine::Task<> ServicesInitializator::InitExternalNotifications() {
    // Named first: g++ 12 destroys a temporary made inside co_await twice.
    std::string channelId = "Main";
    std::string channelName = "Main";
    std::string description = "Default notification channel for in game actions";
    auto service = co_await ZizivodiVuruv::Notifications::NotificationService::Create(
        std::move(channelId), std::move(channelName), std::move(description), true);
    Register<ZizivodiVuruv::Notifications::INotificationService>(Keep(std::move(service)));
}

void ServicesInitializator::InitInternetConnection() {
    auto& s = TheState();
    engine::IHttpClient* http = s.settings.httpClient;
    if (!http) http = Keep(std::make_unique<engine::CurlHttpClient>(*engine::Engine::Current()));
    // Others that talk to outside services (the testers' issue-tracker tool) use the same one.
    Register<engine::IHttpClient>(http);
    auto* connection = Keep(std::make_unique<ZizivodiVuruv::Internet::InternetConnection>(*s.logger, *http));
    Register<ZizivodiVuruv::Internet::IInternetConnection>(connection);
    // A first run's install reports what this monitor finds, not a guess.
    if (s.appAnalytics) s.appAnalytics->ReportInstall(*connection);
}

void ServicesInitializator::InitNativeReviewService() {
    auto* object = engine::GameObject::Create("NativeReview");
    auto* review = object->AddComponent<ZizivodiVuruv::NativeReview::NativeReviewObject>();
    engine::GameObject::DontDestroyOnLoad(object);
    TheState().objects.emplace_back(object);
    Register<ZizivodiVuruv::NativeReview::INativeReviewObject>(review);
}

// ---------------------------------------------------------------------------------------------
// Game part.

void ServicesInitializator::InitPetShopAnalyticsService() {
    // Reads the facade registered by the external part, once.
    Register<Voredude::Analytics::IAnalyticsService>(
        Keep(std::make_unique<Voredude::Analytics::AnalyticsService>()));
}

void ServicesInitializator::InitLoginService() {
    auto* login = Keep(std::make_unique<Voredude::Login::FirebaseAuthenticationService>());
    // Started, not waited for: the service is reachable at once and sees the user when the
    // backend has one.
    login->Setup({std::make_shared<Voredude::Login::GooglePlayLoginProvider>()}).Forget();
    Register<Voredude::Login::IAuthenticationService>(login);
}

void ServicesInitializator::InitInputService() {
    // The action set attaches to the input system current when it is built, so that system
    // must exist first; the desktop window feeds it.
    if (!engine::input::InputSystem::Current()) {
        auto* input = Keep(std::make_unique<engine::input::InputSystem>(engine::Engine::Current()));
        if (auto* engine = engine::Engine::Current()) {
            if (auto* window = dynamic_cast<engine::SdlPlatform*>(&engine->Platform()))
                input->AttachTo(*window);
        }
    }
    Input::VoredudeInputProcessors::RegisterCustomProcessors();
    Register<Input::IInputService>(Keep(std::make_unique<Input::InputService>()));
}

engine::Task<> ServicesInitializator::LoadCoreBundles() {
    for (const char* name : CoreBundles) {
        auto request = ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadBundleAsync(name);
        auto waiting = [request] { return request->KeepWaiting(); };
        co_await engine::WaitWhile(waiting);
        // The game cannot run without its core bundles: the step fails and names the bundle.
        if (request->Failed()) {
            throw std::runtime_error(
                std::string("the core bundle '") + name + "' did not load: " +
                (request->Error().empty() ? std::string("no reason given") : request->Error()));
        }
    }
}

void ServicesInitializator::InitStorageService() {
    auto& s = TheState();
    // Off in the shipped game; the cloud folder stand-in when it is set up.
    auto* storage = Keep(Voredude::Storage::StorageServiceFactory::Create());
    s.storage = storage;
    Register<Voredude::Storage::IStorageService>(storage);
    // The backend's files by path, which the downloadable content comes from: the folder the
    // publisher filled (or the one the setting names).
    using engine::sdk::CloudFolderStorage;
    auto content = std::make_shared<CloudFolderStorage>(CloudFolderStorage::ContentFolder());
    // A slow connection on demand (for looking at the download screens): so many bytes a frame.
    if (auto slow = engine::AppSetting("STORAGE_BYTES_PER_FRAME")) {
        try {
            content->SetBytesPerFrame(std::max<int64_t>(0, std::stoll(*slow)));
        } catch (const std::exception&) {
            engine::Log::Warning(std::string(LogPrefix) + engine::AppSettingName("STORAGE_BYTES_PER_FRAME") +
                                 " is not a number of bytes; ignored");
        }
    }
    CloudFolderStorage::SetDefault(content);
    s.deregistrations.push_back([content] {
        if (CloudFolderStorage::Default() == content) CloudFolderStorage::SetDefault(nullptr);
    });
    engine::Log::Info(std::string(LogPrefix) + "Downloadable content comes from " + content->Root().string());
    // The downloadable-content component lives for the whole run on an object of its own: the
    // loader's hook and the registered service must never outlive it.
    std::shared_ptr<ZizivodiVuruv::DownloadableContent::DLCConfig> config;
    try {
        config = ZizivodiVuruv::DownloadableContent::DLCConfig::LoadFromResources();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(LogPrefix) + "Downloadable content is off: " + e.what());
        return;
    }
    auto* dlc = Voredude::DownloadableContent::DownloadableContentSystem::Create(std::move(config));
    s.objects.emplace_back(&dlc->GetGameObject());
    s.deregistrations.push_back([dlc] {
        using Voredude::DownloadableContent::IDownloadableContentService;
        if (GameServices::GetService<IDownloadableContentService>() == dlc)
            GameServices::DeregisterService<IDownloadableContentService>();
    });
}

engine::Task<> ServicesInitializator::InitSaveDatabase() {
    // The hotel's stays are a module of the save, with a data fix that runs as the file opens.
    TheState().deregistrations.push_back(Voredude::Idle::Hotel::RegisterHotelSave());
    auto* provider = Keep(std::make_unique<DatabaseProvider>(
        "SaveData.db", DatabaseFile("SaveData.db").string(), DataMigrationOptions::Update, false));
    TheState().saveDataProvider = provider;
    // Nobody touches the save before its data fixes have run.
    co_await provider->Initialized();
    // A save that cannot be opened stops the start here, naming the file and the reason.
    provider->GetDatabase(false);
}

engine::Task<> ServicesInitializator::InitializeClocksService() {
    auto& s = TheState();
    auto* clocksDatabase = Keep(
        std::make_unique<ZizivodiVuruv::Persistence::ClocksDatabase>(s.saveDataProvider->GetDatabase(false)));
    auto* object = engine::GameObject::Create("TimerListener");
    auto* listener = object->AddComponent<ZizivodiVuruv::Clock::TimerListener>();
    engine::GameObject::DontDestroyOnLoad(object);
    s.objects.emplace_back(object);
    auto clocks = co_await ZizivodiVuruv::Clock::RealWorldClocks::Create(listener, *clocksDatabase);
    s.clocks = Keep(std::move(clocks));
    Register<ZizivodiVuruv::Clock::IRealWorldClocks>(s.clocks);
}

engine::Task<> ServicesInitializator::InitializeSaveService() {
    using Voredude::SaveService::SaveService;
    auto& s = TheState();
    // The save modules of the services made here join the save's serializer table now rather
    // than when the program starts, so the table holds them exactly while this start-up lives.
    const int localizationModule = Voredude::SaveService::SaveDataModuleSerializers::Add<
        Voredude::Localization::LocalizationSaveDataSerializer>();
    s.deregistrations.push_back([localizationModule] {
        Voredude::SaveService::SaveDataModuleSerializers::Remove(localizationModule);
    });
    const int walletModule = Voredude::SaveService::SaveDataModuleSerializers::Add<
        Voredude::Currencies::CurrencySaveDataSerializer>();
    s.deregistrations.push_back(
        [walletModule] { Voredude::SaveService::SaveDataModuleSerializers::Remove(walletModule); });
    const int notificationModule = Voredude::SaveService::SaveDataModuleSerializers::Add<
        Voredude::Notification::NotificationSaveDataSerializer>();
    s.deregistrations.push_back([notificationModule] {
        Voredude::SaveService::SaveDataModuleSerializers::Remove(notificationModule);
    });
    auto* save = Keep(std::make_unique<SaveService>(
        *s.saveDataProvider, std::make_unique<Voredude::SaveService::SaveConflictResolver>(), *s.storage));
    // Loads every module and writes them all back, so every table of the save exists from now on.
    co_await save->SetupAsync();
    s.saveService = save;
    // Taking the cloud copy replaces the whole file, timers included: the clocks read theirs
    // again, so their next write does not bring the device's old timers into it.
    auto* clocks = s.clocks;
    Keep(std::make_unique<engine::ScopedConnection>(
        save->OnLocalSaveReplaced.Connect([clocks](Voredude::SaveService::SaveService::Reloads& reloads) {
            reloads.push_back(clocks->ReloadFromStore());
        })));
    // The player hears of saving that fails, and of a cloud save that could not be taken over.
    Keep(std::make_unique<engine::ScopedConnection>(
        Voredude::Master::Startup::SaveProblemNotice::Watch(*save)));
    Register<Voredude::SaveService::ISaveService>(save);
}

engine::Task<> ServicesInitializator::InitLocalizationService() {
    using namespace Voredude::Localization;
    auto& s = TheState();
    auto* save = s.saveService;
    // Asked at every use rather than kept: a cloud copy taken over replaces the save's modules.
    auto* localization = Keep(std::make_unique<LocalizationService>(
        engine::localization::LocalizationSettings::Instance(), [save]() -> LocalizationSaveData* {
            auto* data = save->SaveData();
            return data ? data->GetData<LocalizationSaveData>() : nullptr;
        }));
    co_await localization->Setup();
    auto* common = Keep(std::make_unique<TableConstantProvider>("Common"));
    auto* boosters = Keep(std::make_unique<TableConstantProvider>("Boosters"));
    localization->AddConstantProvider(common);
    localization->AddConstantProvider(boosters);
    // The providers are made after the service, so they go first at shutdown: take them out of
    // it before anything is destroyed.
    s.deregistrations.push_back([localization, common, boosters] {
        localization->RemoveConstantProvider(boosters);
        localization->RemoveConstantProvider(common);
    });
    Register<ILocalizationService>(localization);
    // The screens read their texts through this narrower view of the service.
    Register<Voredude::UI::ILocalizedTextSource>(Keep(std::make_unique<LocalizedTextSource>(*localization)));
}

void ServicesInitializator::InitAdvertisementService() {
    using namespace Voredude::Advertisement;
    AdvertisementCollaborators c;
    c.ads = GameServices::GetService<ZizivodiVuruv::Ads::IAds>();
    c.eventManager = GameServices::GetService<Voredude::IEventManager>();
    c.saveService = TheState().saveService;
    c.audioService = GameServices::GetService<Voredude::Audio::IPetShopAudioService>();
    c.inputService = GameServices::GetService<Voredude::Input::IInputService>();
    c.localizationService = GameServices::GetService<Voredude::Localization::ILocalizationService>();
    c.clocks = GameServices::GetService<ZizivodiVuruv::Clock::IRealWorldClocks>();
    c.analytics = GameServices::GetService<Voredude::Analytics::IAnalyticsService>();
    auto* service = Keep(std::make_unique<AdvertisementService>(c, AdvertisementsSettings::Load()));
    Register<IAdvertisementService>(service);
}

namespace {

// The level's screens ask the feature switches by key through this view of the service.
class MechanicSwitchLookup final : public Voredude::Gameplay::UI::IFeatureSwitchLookup {
public:
    explicit MechanicSwitchLookup(Voredude::IModularMechanicService& service) : service_(service) {}
    bool IsFeatureEnabled(const std::string& key) const override { return service_.GetMechanicState(key); }

private:
    Voredude::IModularMechanicService& service_;
};

}  // namespace

engine::Task<> ServicesInitializator::InitModularMechanicService() {
    // The feature switches, worked out from the save's progress (so after the save service).
    auto* mechanics = Keep(std::make_unique<Voredude::Idle::ModularMechanicService>());
    co_await mechanics->Setup();
    Register<Voredude::IModularMechanicService>(mechanics);
    Register<Voredude::Gameplay::UI::IFeatureSwitchLookup>(
        Keep(std::make_unique<MechanicSwitchLookup>(*mechanics)));
}

engine::Task<> ServicesInitializator::InitOfferBundlesServiceAndShop() {
    auto& s = TheState();
    if (!s.saveDataProvider) throw std::runtime_error("the shop needs the save database");
    // The real-money store first: the shop's offer bundles are sold through it.
    auto* iap = Keep(std::make_unique<Voredude::Economy::IAP::IAPService>());
    Register<Voredude::Economy::IAP::IIAPService>(iap);
    auto* logger = GameServices::GetService<ILogger>();
    auto* analytics = GameServices::GetService<ZizivodiVuruv::IAnalytics>();
    auto createSave = ZizivodiVuruv::Shop::OfferBundles::BundlesSave::Create(*s.saveDataProvider, logger);
    auto* bundlesSave = Keep(co_await createSave);
    auto* factory = Keep(std::make_unique<Voredude::Idle::Bundles::BundleFactory>(*bundlesSave));
    auto* config = Keep(std::make_unique<ZizivodiVuruv::Persistence::ResourcesCreditsConfigProvider>());
    auto createCredits = ZizivodiVuruv::Credits::Create(*config, *s.saveDataProvider, analytics);
    auto* credits = Keep(co_await createCredits);
    std::vector<std::shared_ptr<ZizivodiVuruv::Shop::IBuyStrategy>> strategies{
        std::make_shared<Voredude::Idle::Bundles::OfferBundleBuyStrategy>()};
    auto createShop = ZizivodiVuruv::Shop::Shop::Create(*credits, logger, factory, std::move(strategies));
    auto* shop = Keep(co_await createShop);
    Register<ZizivodiVuruv::Shop::IShop>(shop);
    std::vector<std::string> bundleIds;
    for (const auto& bundle : shop->GetBuyablesOfType<ZizivodiVuruv::Shop::OfferBundles::IBundle>())
        bundleIds.push_back(bundle->Id());
    // A bundle's state reaches the file with the save's own writes (a bought offer with its
    // payout), and the payout of a bundle's product withdraws it.
    if (auto* save = s.saveService)
        bundlesSave->WriteWithSave([save](ZizivodiVuruv::Shop::OfferBundles::BundlesSave::TableRows rows) {
            return save->WriteTableWithSave("OfferBundleDao", std::move(rows));
        });
    Voredude::Idle::Bundles::OfferBundleBuyStrategy::WithdrawWhenPaidOut(*iap, *shop);
    bundlesSave->InitializeBundlesSave(bundleIds);
    // A cloud copy taken over brings its own bundle rows and credits: both are read again from
    // it before the game plays, so neither the offers nor their next writes use the device's.
    if (auto* save = s.saveService)
        Keep(std::make_unique<engine::ScopedConnection>(save->OnLocalSaveReplaced.Connect(
            [bundlesSave, credits](Voredude::SaveService::SaveService::Reloads& reloads) {
                reloads.push_back(bundlesSave->ReloadFromStore());
                reloads.push_back(credits->Reset());
            })));
}

void ServicesInitializator::InitNotificationService() {
    using Voredude::Notification::NotificationSaveData;
    auto* save = TheState().saveService;
    // Asked at every use: a cloud copy taken over replaces the save's modules.
    auto* notifications =
        Keep(std::make_unique<Voredude::Notification::NotificationService>([save]() -> NotificationSaveData* {
            auto* data = save ? save->SaveData() : nullptr;
            return data ? data->GetData<NotificationSaveData>() : nullptr;
        }));
    notifications->Setup();
    Register<Voredude::Notification::INotifyService>(notifications);
}

engine::Task<> ServicesInitializator::InitSurveysService() {
    auto& s = TheState();
    auto* internet = GameServices::GetService<ZizivodiVuruv::Internet::IInternetConnection>();
    if (!s.gameDataProvider || !s.remoteConfig || !internet)
        throw std::runtime_error(
            "the surveys need the library database, remote configuration and connectivity");
    // The survey's progress parameter counts the pet shops the game plays.
    Voredude::Survey::LevelParam::SetPetShopCount([] {
        // The map's catalogue; without it the count is unknown (0).
        try {
            return static_cast<int>(Voredude::Idle::PetShop::PetShopDataSet::Load()->PetShops().size());
        } catch (const std::exception&) {
            return 0;
        }
    });
    ZizivodiVuruv::Survey::SurveyParamsConfig::AddProvider(
        "LevelParam", [] { return std::make_shared<Voredude::Survey::LevelParam>(); });
    s.deregistrations.push_back([] {
        ZizivodiVuruv::Survey::SurveyParamsConfig::RemoveProvider("LevelParam");
        Voredude::Survey::LevelParam::SetPetShopCount(nullptr);
    });
    auto create = Voredude::Survey::SurveyServiceWrapper::Create(*s.gameDataProvider,
                                                                 s.remoteConfig->RemoteConfig(), *internet);
    auto* surveys = Keep(co_await create);
    Register<ZizivodiVuruv::Survey::ISurveyService>(surveys);
}

}  // namespace Voredude::Master::Base
