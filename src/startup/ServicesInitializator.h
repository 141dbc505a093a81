#pragma once
// Creates every global service of the game during the boot, one step after another, and
// publishes a progress value after each step for the loading screen.
//
// Steps run strictly in order: each is awaited before the next starts, so a service may rely
// on every service of an earlier step being registered in GameServices. The list holds only
// services that exist in this build; a subsystem that is added later adds its own step at its
// place in the order.
//
// The initialiser owns what it creates for the rest of the process. Shutdown() deregisters and
// destroys everything in reverse order; the game's entry point calls it before the engine goes
// away, and tests call it between boots.
//
// Failures: a step that throws stops the initialiser. The failure is logged with the step's
// name and reason and kept (Failure()), so the boot can tell the player instead of waiting
// behind the loading screen. When the mobile backend cannot run, the "QuitGame" scene is loaded
// and the initialiser stops there: the steps after it need services that path never creates.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TaskFwd.h"

namespace ZizivodiVuruv::Database {
class DatabaseProvider;
}
namespace engine {
class IHttpClient;
}

namespace Voredude::Master::Base {

struct StepFailure {
    std::string Step;
    std::string Reason;
};

struct ServicesInitializatorSettings {
    // Called with the step's name just before each step runs; a test throws here to make a
    // step fail.
    std::function<void(std::string_view)> beforeStep;
    // The longest the boot waits for the ad mediation to report itself initialised.
    int adsInitializationTimeoutMilliseconds = 10000;
    // The connectivity monitor's HTTP client; none: a libcurl client made for the run.
    engine::IHttpClient* httpClient = nullptr;
};

class ServicesInitializator {
public:
    ServicesInitializator() = delete;

    static constexpr std::array<const char*, 4> CoreBundles = {"workstations", "pet-prefabs", "ui",
                                                               "boosters"};
    static constexpr const char* LogPrefix = "[ServicesInitializator] ";

    // Runs the external part, then the game part, then sets Progress to 1 and IsDone. Started
    // once per boot; never fails (a failing step is logged and kept in Failure()).
    static engine::Task<> ServicesStart();

    // The value after the last finished step (0 before the first).
    static float Progress();
    // Set once, after every step has finished.
    static bool IsDone();
    // The step that threw and why; none while running or when all went well.
    static const std::optional<StepFailure>& Failure();
    // The mobile backend could not run: "QuitGame" was loaded and the initialiser stopped.
    static bool StoppedForQuit();
    // The name of the step that runs now (or ran last).
    static const std::string& CurrentStep();

    // The save database provider; handed to the services over it, never registered.
    static ZizivodiVuruv::Database::DatabaseProvider* SaveDatabaseProvider();

    static void Configure(ServicesInitializatorSettings settings);
    // Deregisters and destroys every service made here, newest first, and forgets the state,
    // so a later ServicesStart begins afresh.
    static void Shutdown();

    // The steps, in order. Each is public so that the order above stays readable as a list.
    static void InitDatabaseService();
    static engine::Task<> InitLogger();
    static void InitEventManager();
    static engine::Task<> InitFirebaseServices();
    static void InitAnalytics();
    static engine::Task<> InitRemoteConfig();
    static engine::Task<> InitAudioService();
    static engine::Task<> InitRoduvoLocalizationService();
    static void InitGDPRService();
    static engine::Task<> InitAdsService();
    static engine::Task<> InitExternalNotifications();
    static void InitInternetConnection();
    static void InitNativeReviewService();
    static void InitPetShopAnalyticsService();
    static void InitLoginService();
    static void InitInputService();
    static engine::Task<> LoadCoreBundles();
    static void InitStorageService();
    static engine::Task<> InitSaveDatabase();
    static engine::Task<> InitializeClocksService();
    static engine::Task<> InitializeSaveService();
    static engine::Task<> InitLocalizationService();
    static void InitAdvertisementService();
    static engine::Task<> InitModularMechanicService();
    static engine::Task<> InitOfferBundlesServiceAndShop();
    static engine::Task<> InitSurveysService();
    static void InitNotificationService();

private:
    struct Step {
        const char* name;
        std::optional<float> progress;
        std::function<engine::Task<>()> run;
    };
    static std::vector<Step> ExternalSteps();
    static std::vector<Step> GameSteps();
    static engine::Task<> RunSteps(std::vector<Step> steps);
    static engine::Task<> InitExternalServices();
    static engine::Task<> InitGameServices();
};

}  // namespace Voredude::Master::Base
