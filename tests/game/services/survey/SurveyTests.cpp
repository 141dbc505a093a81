// Surveys: availability, the address with the player's details, answering through the web view,
// the game's switch, and the controls; the web view itself; address checks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/IRemoteConfig.h"
#include "core/GameServices.h"
#include "core/ModularMechanic.h"
#include "core/internet/IInternetConnection.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/WebView.h"
#include "engine/ui/Button.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "persistence/DatabaseProvider.h"
#include "services/survey/SurveyService.h"
#include "services/survey/game/SurveyServiceWrapper.h"
#include "services/survey/ui/SurveyControls.h"
#include "services/webview/WebViewWrapper.h"

namespace {

using namespace ZizivodiVuruv::Survey;
using ServiceLocator::GameServices;
using ZizivodiVuruv::Database::DatabaseProvider;
using ZizivodiVuruv::Database::DataMigrationOptions;
using ZizivodiVuruv::WebView::WebViewWrapper;

// Being well formed and being https are separate questions: "javascript:alert(1)" passes the first
// and fails the second, so code that opens pages has to ask IsHttps.
TEST(Url, WellFormedHttpsAndFormEscaping) {
    const std::pair<const char*, bool> absolute[] = {
        {"https://survey.example.org/p#a=1&b=2", true},
        {"http://x.org", true},
        {"mailto:a@b.c", true},
        {"https://", false},
        {"survey.example.org", false},
        {"https://a b.org", false},
        {"", false},
        {"https://x.org/<script>", false},
        {"HTTPS://x.org", false},
        {"javascript:alert(1)", true},
    };
    for (auto [text, ok] : absolute) EXPECT_EQ(engine::Url::IsWellFormedAbsolute(text), ok) << text;
    EXPECT_TRUE(engine::Url::IsHttps("https://survey.example.org/p#a=1"));
    for (const char* text : {"http://x.org", "javascript:alert(1)", "file:///etc/passwd", "https://"})
        EXPECT_FALSE(engine::Url::IsHttps(text)) << text;
    // A space becomes a plus, and an ampersand must be escaped because a bare one would start the
    // next parameter.
    EXPECT_EQ(engine::Url::FormEscape("a b&c"), "a+b%26c");
    // Escaping works on bytes: one accented letter is two bytes in UTF-8 and gives two escapes,
    // with lower-case hex digits.
    EXPECT_EQ(engine::Url::FormEscape("\xc3\xa9"), "%c3%a9");
    // The same form of text travels as the level parameter of the survey address, so a change in
    // escaping shows up in that test as well.
    EXPECT_EQ(engine::Url::FormEscape("PetShop: 3, Level: 7"), "PetShop%3a+3%2c+Level%3a+7");
    EXPECT_EQ(engine::Url::FormEscape("a-b_c.d~e*"), "a-b_c.d~e*");
}

// The remote value of "Survey" as a test sets it.
class FixedRemoteConfig final : public ZizivodiVuruv::Firebase::IRemoteConfig {
public:
    // Left empty, the key counts as absent: SourcesOf then returns sources that are not marked as
    // found.
    std::optional<std::string> survey;

protected:
    ValueSources SourcesOf(const std::string& key) override {
        ValueSources sources;
        if (key == "Survey" && survey) {
            sources.found = true;
            sources.remoteText = survey;
        }
        return sources;
    }
    void ReportUnreadable(const std::string&, const std::string&, const std::string&) override {}
};

// The flag and the signals are independent. Changing online tells nobody, so a test that wants
// listeners to react sets the flag first and then emits the matching signal.
class FixedInternet final : public ZizivodiVuruv::Internet::IInternetConnection {
public:
    bool online = true;
    engine::Signal<>& OnInternetConnected() override { return connected; }
    engine::Signal<>& OnInternetDisconnected() override { return disconnected; }
    bool IsInternetAvailable() const override { return online; }
    engine::Task<bool> IsInternetCurrentlyAvailable() override { co_return online; }
    engine::Signal<> connected, disconnected;
};

// Gives each test a database in its own folder, a fixed application version, and remote and
// connectivity values it can change. Members are built in the order declared and destroyed in
// reverse, so the folder and the engine come before the provider that needs them and outlast it.
class Surveys : public ::testing::Test {
protected:
    Surveys() {
        engine::sdk::WebView::Reset();
        // Parameter providers are kept under a name for the whole process, so the destructor
        // removes this one by the same name.
        SurveyParamsConfig::AddProvider("LevelParam",
                                        [] { return std::make_shared<Voredude::Survey::LevelParam>(); });
        Voredude::Survey::LevelParam::SetPetShopCount([] { return 2; });
        provider_ = std::make_unique<DatabaseProvider>("GameData", folder_.File("GameData.db"),
                                                       DataMigrationOptions::OnlyRegisterVersion, false);
        // The database opens over several frames, and the tests rely on it being ready when their
        // body begins.
        engine_.RunUntil([&] { return provider_->Initialized().IsCompleted(); }, 100);
    }
    // Undoes all the process-wide registrations, including services that only some of the tests
    // register. It runs before the members are destroyed, so internet_ still exists when it is
    // taken out of the registry.
    ~Surveys() override {
        SurveyParamsConfig::RemoveProvider("LevelParam");
        Voredude::Survey::LevelParam::SetPetShopCount(nullptr);
        Voredude::Survey::SetMechanicSource(nullptr);
        GameServices::DeregisterService<ISurveyService>();
        GameServices::DeregisterService<ZizivodiVuruv::Internet::IInternetConnection>();
        engine::sdk::WebView::Reset();
    }

    // The remote value is JSON text, as in {"Version": 1, "Url": "..."}, and has to be set before
    // Create is called. Services made in one test share the fixture's database.
    std::unique_ptr<SurveyService> Make(int version, const std::string& url) {
        remote_.survey = nlohmann::json{{"Version", version}, {"Url", url}}.dump();
        auto create = SurveyService::Create(*provider_, remote_, internet_);
        engine_.RunUntil([&] { return create.IsCompleted(); }, 100);
        return std::move(create.Result());
    }
    // Moves the result out, so a task can be finished only once. The reference parameter makes
    // callers keep the task in a variable while the frames run.
    template <typename T>
    T Finish(engine::Task<T>& task) {
        engine_.RunUntil([&] { return task.IsCompleted(); }, 100);
        return std::move(task.Result());
    }
    bool Available(ISurveyService& service) {
        auto task = service.HasAvailableSurvey();
        return Finish(task);
    }
    std::vector<SurveyDao> Rows() {
        // A few frames first, so that a write begun by the code under test can land before the
        // table is read.
        engine_.RunFrames(3);
        auto rows = provider_->GetDatabase(false).GetTable<SurveyDao>();
        return Finish(rows);
    }

    persistence_test::ScopedDataFolder folder_;
    persistence_test::ScopedVersions versions_{{"1.4.1", {{"Application", "1.4.1"}}}};
    engine::Engine engine_;
    std::unique_ptr<DatabaseProvider> provider_;
    FixedRemoteConfig remote_;
    FixedInternet internet_;
};

TEST_F(Surveys, AvailabilityFollowsTheVersionsTheAddressAndConnectivity) {
    struct Case {
        const char* name;
        int version;
        const char* url;
        bool online;
        // Zero means that nothing is written for the case. With 3 answered, version 3 is no longer
        // offered but version 4 is.
        int answered;
        bool available;
    };
    const Case cases[] = {
        {"first run", 1, "https://survey.example.org/petshop", true, 0, true},
        {"answered already", 3, "https://survey.example.org/petshop", true, 3, false},
        {"a newer survey", 4, "https://survey.example.org/petshop", true, 3, true},
        {"offline", 1, "https://survey.example.org/petshop", false, 0, false},
        {"no address", 1, "", true, 0, false},
        {"not https", 1, "http://survey.example.org/petshop", true, 0, false},
        {"a script address", 1, "javascript:alert(1)", true, 0, false},
        {"no survey", 0, "https://survey.example.org/petshop", true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        internet_.online = c.online;
        auto service = Make(c.version, c.url);
        // Written straight to the stored record, which gives the state of an answered survey
        // without going through a web view.
        if (c.answered) service->Persistence().UpdateLastAnsweredVersion(c.answered);
        EXPECT_EQ(Available(*service), c.available);
    }
}

TEST_F(Surveys, TheAddressCarriesThePlayersDetailsAfterTheHash) {
    auto service = Make(1, "https://survey.example.org/p");
    auto url = service->GetCurrentSurveyUrl();
    const std::string text = Finish(url);
    // Searching backwards from position 0 can match only at the start, which makes this a
    // starts-with check.
    ASSERT_EQ(text.rfind("https://survey.example.org/p#user_id=", 0), 0u) << text;
    // The device's value depends on the machine that runs the test, so just the presence of the
    // key is checked.
    EXPECT_NE(text.find("&device="), std::string::npos);
    // The version comes from the fixture's fixed 1.4.1. Unescaped, the level reads "PetShop: 1,
    // Level: 1".
    EXPECT_NE(text.find("&version=1.4.1&os=LinuxPlayer&level=PetShop%3a+1%2c+Level%3a+1"), std::string::npos)
        << text;
    // With no address to add to, the result is the parameters alone. They sit behind the hash, in
    // the part of an address that a browser does not send to the server.
    auto bare = service->InsertParameters("");
    EXPECT_EQ(Finish(bare).substr(0, 1), "#");
}

TEST_F(Surveys, ClosingALoadedPageAnswersTheSurveyAndClosingBeforeDoesNot) {
    auto service = Make(2, "https://survey.example.org/p");
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(service->IsActiveSurveySeen());
    int answered = 0;
    auto connection = service->OnSurveyAnswered().Connect([&] { ++answered; });

    // A page that never finished loading: closed, nothing stored.
    engine::sdk::WebView::SetBehaviour(engine::sdk::WebView::Behaviour::Hang);
    auto* early = WebViewWrapper::Instantiate();
    auto show = service->ShowSurvey(*early);
    // The pointer to the view is used only up to Close, because a closed view goes away once
    // frames run again.
    engine_.RunFrames(5);
    early->Close();
    engine_.RunFrames(2);
    EXPECT_EQ(answered, 0);
    // Closing before the page has loaded stores nothing, so version 2 is still on offer.
    EXPECT_TRUE(Available(*service));

    engine::sdk::WebView::SetBehaviour(engine::sdk::WebView::Behaviour::Load);
    auto* view = WebViewWrapper::Instantiate();
    auto again = service->ShowSurvey(*view);
    engine_.RunFrames(5);
    ASSERT_TRUE(view->DidUrlLoaded());
    view->Close();
    engine_.RunFrames(2);
    EXPECT_EQ(answered, 1);
    // Closing after the load stores version 2 as answered, and the same version is then no longer
    // available.
    EXPECT_FALSE(Available(*service));
    service->MarkActiveSurveyAsSeen();
    // Marked twice on purpose: the second call must update the existing row, and the single row
    // below shows that it adds none.
    service->MarkActiveSurveyAsSeen();
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    // Both columns hold the survey's version and not a yes or no, which lets a later version count
    // as new again.
    EXPECT_EQ(rows[0].LastVersionAnswered, 2);
    EXPECT_EQ(rows[0].LastVersionSeen, 2);
    // The page that hung counts too, since its load was asked for: one address for each view.
    EXPECT_EQ(engine::sdk::WebView::LoadedUrls().size(), 2u);
}

TEST_F(Surveys, TheGamesSwitchHidesEverySurveyAndTheButtonsFollowIt) {
    Voredude::ModularMechanic surveySwitch("survey", "pet_shop_001", 2);
    Voredude::Survey::SetMechanicSource(
        [&](const std::string& key) { return key == "survey" ? &surveySwitch : nullptr; });
    remote_.survey = nlohmann::json{{"Version", 1}, {"Url", "https://survey.example.org/p"}}.dump();
    auto create = Voredude::Survey::SurveyServiceWrapper::Create(*provider_, remote_, internet_);
    auto wrapper = std::move(Finish(create));
    // The button is handed no service, so both have to be registered before the component is
    // added.
    GameServices::RegisterService<ISurveyService>(wrapper.get());
    GameServices::RegisterService<ZizivodiVuruv::Internet::IInternetConnection>(&internet_);
    // The address is https, the device is online and version 1 is unanswered, so it is the switch
    // alone that holds the survey back.
    EXPECT_FALSE(Available(*wrapper));

    auto* object = engine::GameObject::Create("SurveyButton");
    object->AddComponent<engine::ui::Button>();
    object->AddComponent<Voredude::Survey::SurveyPopupButton>();
    engine_.RunFrames(3);
    EXPECT_FALSE(object->ActiveSelf());
    // The button's object is inactive at this moment, so its listening must not depend on being
    // active, or it could never show itself again.
    surveySwitch.SetIsEnabled(true);  // a level end turns it on
    engine_.RunFrames(3);
    EXPECT_TRUE(object->ActiveSelf());
    // The flag changes before the signal is sent, because a listener that asks again on the signal
    // reads the flag.
    internet_.online = false;
    internet_.disconnected.Emit();
    engine_.RunFrames(3);
    EXPECT_FALSE(object->ActiveSelf());
    internet_.online = true;
    internet_.connected.Emit();
    engine_.RunFrames(3);
    EXPECT_TRUE(object->ActiveSelf());
    // A button destroyed while its answer is on the way is left alone.
    wrapper->Inner().OnSurveyAnswered().Emit();
    engine::GameObject::Destroy(object);
    // No check follows: the test passes if these frames run without the late answer reaching the
    // destroyed button.
    engine_.RunFrames(3);
}

TEST_F(Surveys, TheBadgeShowsUntilItsButtonIsPressedAndOneWebViewAtATime) {
    Voredude::ModularMechanic surveySwitch("survey", "pet_shop_001", 0);
    surveySwitch.SetIsEnabled(true);
    Voredude::Survey::SetMechanicSource([&](const std::string&) { return &surveySwitch; });
    auto service = Make(1, "https://survey.example.org/p");
    GameServices::RegisterService<ISurveyService>(service.get());
    auto* object = engine::GameObject::Create("SurveyButton");
    auto* button = object->AddComponent<engine::ui::Button>();
    object->AddComponent<UI::SurveyButton>();
    auto* badgeObject = engine::GameObject::Create("Badge");
    badgeObject->SetActive(false);  // as a scene builder makes it: fields first
    auto* badge = badgeObject->AddComponent<UI::SurveyAlert>();
    // The badge finds out about presses through this field, so it has to be set before the object
    // becomes active.
    badge->surveyButton = button;
    badgeObject->SetActive(true);
    engine_.RunFrames(2);
    EXPECT_TRUE(badgeObject->ActiveSelf());
    button->Press();
    button->Press();  // the view of the first press is still open
    engine_.RunFrames(3);
    // One press does three things: it hides the badge, marks the survey as seen and opens the
    // page.
    EXPECT_FALSE(badgeObject->ActiveSelf());
    EXPECT_TRUE(service->IsActiveSurveySeen());
    // Two presses leave one live view and one loaded address, so the second press is ignored while
    // the first view is open.
    EXPECT_EQ(engine::sdk::WebView::LiveCount(), 1);
    EXPECT_EQ(engine::sdk::WebView::LoadedUrls().size(), 1u);
}

TEST(WebView, MarginsLoadsAndTheClose) {
    persistence_test::ScopedDataFolder folder;
    engine::Engine engine;
    engine::sdk::WebView::Reset();
    auto* view = WebViewWrapper::Instantiate();
    // Scaled before the first frame, by the end of which the platform view exists with its margin
    // worked out: 170 * 0.5 = 85.
    view->GetGameObject().SetLocalScale({1, 0.5f, 1});
    engine.RunFrame();
    ASSERT_NE(view->Platform(), nullptr);
    EXPECT_TRUE(view->Platform()->Visible());
    EXPECT_EQ(view->Platform()->TopMargin(), 85);  // a 170-unit header at half height

    std::vector<std::string> events;
    view->OnUrlStarted().Connect([&](const std::string& u) { events.push_back("started " + u); });
    view->OnUrlLoaded().Connect([&](const std::string& u) { events.push_back("loaded " + u); });
    bool closedWith = false;
    int closes = 0;
    view->OnWebViewClosed().Connect([&](bool loaded) {
        closedWith = loaded;
        ++closes;
    });
    engine::LogCapture log;
    view->LoadUrl("http://plain.example.org");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not a well-formed https address"));
    // A refused address must be stopped before it reaches the platform view, and an error in the
    // log is the only trace.
    EXPECT_TRUE(engine::sdk::WebView::LoadedUrls().empty());
    view->LoadUrl("https://survey.example.org/p");
    engine.RunFrames(3);
    // The listeners were connected before the refused address was tried, so an exact match also
    // shows that it sent neither signal.
    EXPECT_EQ(events, (std::vector<std::string>{"started https://survey.example.org/p",
                                                "loaded https://survey.example.org/p"}));
    view->Close();
    // Checked before another frame runs: the closing signal is sent inside Close, while the
    // platform view itself is gone one frame later.
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(closedWith);
    engine.RunFrame();
    EXPECT_EQ(engine::sdk::WebView::LiveCount(), 0);
}

}  // namespace
