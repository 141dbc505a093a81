/*
 * Exercises text lookup from the string tables through the localization service to labels and
 * screens. A lookup takes the entry in the selected locale and fills its placeholders from the
 * caller's arguments and from constants, which providers read out of tables. The package holds the
 * tables and the selected locale and outlives each service, so a locale chosen by one service is
 * still selected when the next is set up on the same package. The service itself must be
 * registered in the locator before labels can find it.
 */
#include <gtest/gtest.h>

#include "core/GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "ui/framework/localization/LocalizationComponent.h"
#include "ui/framework/localization/LocalizationService.h"
#include "ui/framework/localization/LocalizedTextSource.h"
#include "ui/framework/localization/TableConstantProvider.h"
#include "ui/level/screens/LevelScreens.h"

using namespace Voredude::Localization;
using engine::localization::LocalizationSettings;
using ServiceLocator::GameServices;

namespace {

// Stands in for a text widget on the label's object, so a test can read what the label wrote.
class FakeText : public engine::Behaviour, public ITextSink {
public:
    void SetText(const std::string& text) override {
        text_ = text;
        ++sets;
    }
    std::string GetText() const override { return text_; }
    // A start value that no table contains; while it is still there, the label has not written
    // anything.
    std::string text_ = "designed";
    int sets = 0;
};

// Hands out a fixed set of constants, so a test can give two providers the same name without
// building tables for it.
class NameProvider : public LocalizationConstantProvider {
public:
    explicit NameProvider(Constants c) : constants(std::move(c)) {}
    const Constants& GetConstants() const override { return constants; }
    Constants constants;
};

// Two locales and three small tables. Common and Boosters serve as sources of constants, and
// Screens has the texts that use them; its "broken" entry names a placeholder that no provider or
// argument supplies.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        package.AddLocale({"en", "English"});
        package.AddLocale({"pt", "Português"});
        package.SetFallbackLocale("en");
        package.AddTableCsv("Common", "Key,en,pt\nboss,Boss,Chefe\nfree,Free,Grátis\n");
        package.AddTableCsv("Boosters", "Key,en,pt\nbooster_speed_title,Speed Up,Acelerar\n");
        package.AddTableCsv("Screens",
                            "Key,en,pt\n"
                            "greeting,Hello {boss}!,Olá {boss}!\n"
                            "reward,{player} won {amount} coins,{player} ganhou {amount} moedas\n"
                            "broken,Missing {nobody},Falta {nobody}\n");
        package.SetSelectedLocale(package.GetLocale("en"));
    }
    // Runs after every test, including those that registered no service.
    void TearDown() override { GameServices::DeregisterService<ILocalizationService>(); }

    // The service asks for its save data through a callback. The pointer is captured by value, and
    // by default it is null, which stands for a game with no save data. Setup must complete
    // without a frame being run.
    std::unique_ptr<LocalizationService> MakeService(LocalizationSaveData* save = nullptr) {
        auto service = std::make_unique<LocalizationService>(package, [save] { return save; });
        auto setup = service->Setup();
        EXPECT_TRUE(setup.IsCompleted());
        return service;
    }

    engine::Engine engine;
    LocalizationSettings package;
};

}  // namespace

TEST_F(LocalizationTest, LookupsGetNamedArgumentsAndConstants) {
    auto service = MakeService();
    TableConstantProvider common("Common", package);
    TableConstantProvider boosters("Boosters", package);
    service->AddConstantProvider(&common);
    service->AddConstantProvider(&boosters);

    // No arguments are passed: {boss} is filled from the Common table's entry of that name.
    EXPECT_EQ(service->GetLocalizedString("Screens", "greeting"), "Hello Boss!");
    Arguments args{{"player", "Ana"}, {"amount", "30"}};
    EXPECT_EQ(service->GetLocalizedString("Screens", "reward", &args), "Ana won 30 coins");
    Arguments constants;
    service->GetConstants(constants);
    EXPECT_EQ(constants.at("booster_speed_title"), "Speed Up");
    // Two entries from Common and one from Boosters make three constants.
    EXPECT_EQ(constants.size(), 3u);

    auto async = service->GetLocalizedStringAsync("Screens", "reward", args);
    ASSERT_TRUE(async.IsCompleted());
    EXPECT_EQ(async.Result(), "Ana won 30 coins");
}

// A text that cannot be filled must not throw into the caller or show a half-filled sentence. The
// entry's name is shown instead, and the error log names table and entry.
TEST_F(LocalizationTest, AFormattingFailureShowsTheKeyAndIsLogged) {
    auto service = MakeService();
    engine::LogCapture log;
    EXPECT_EQ(service->GetLocalizedString("Screens", "broken"), "broken");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Failed to format localized text: 'Screens/broken'. Exception:\n\n"));
    // A missing entry is the package's case: the key, with the package's warning.
    EXPECT_EQ(service->GetLocalizedString("Screens", "nothing"), "nothing");
}

// Constants from different providers share one set of names. The provider added first wins, and an
// argument from the caller beats both.
TEST_F(LocalizationTest, ADuplicateConstantNameKeepsTheFirstValueWithOneWarning) {
    auto service = MakeService();
    NameProvider first(Constants{{"name", "First"}});
    NameProvider second(Constants{{"name", "Second"}, {"other", "x"}});
    service->AddConstantProvider(&first);
    service->AddConstantProvider(&second);
    service->AddConstantProvider(&first);  // listed twice
    package.AddTableCsv("Hi", "Key,en\nhi,Hi {name} {other}\n");
    engine::LogCapture log;
    EXPECT_EQ(service->GetLocalizedString("Hi", "hi"), "Hi First x");
    EXPECT_EQ(service->GetLocalizedString("Hi", "hi"), "Hi First x");
    // A caller's argument named like a constant wins over it.
    Arguments args{{"name", "Caller"}};
    EXPECT_EQ(service->GetLocalizedString("Hi", "hi", &args), "Hi Caller x");
    // Three lookups have met the duplicate by now, yet it is reported once, so a text refreshed
    // often does not flood the log.
    EXPECT_EQ(log.Count("The name 'name' is given twice"), 1u);

    // As many removals as there were adds. No trace of the first provider may remain, so the
    // second one's value, hidden until now, comes through.
    service->RemoveConstantProvider(&first);
    service->RemoveConstantProvider(&first);
    EXPECT_EQ(service->GetLocalizedString("Hi", "hi"), "Hi Second x");
}

TEST_F(LocalizationTest, SearchingSeveralTables) {
    auto service = MakeService();
    engine::LogCapture log;
    // Tables are tried in order: Boosters has no "boss", so the search goes on to Common.
    EXPECT_EQ(service->GetLocalizedString(std::vector<std::string>{"Boosters", "Common"}, "boss"), "Boss");
    // When no table has the entry, the search returns a sentence rather than the key, unlike the
    // lookup in a single table. Each table that does not exist gets its own message.
    EXPECT_EQ(service->GetLocalizedString(std::vector<std::string>{"Nope", "Gone"}, "boss"),
              "Could not find translation for entry \"boss\".");
    EXPECT_EQ(log.Count("Could not found \"Nope\" table."), 1u);
    EXPECT_EQ(log.Count("Could not found \"Gone\" table."), 1u);
}

TEST_F(LocalizationTest, ChangingTheLocaleRefreshesProvidersFirstAndSavesTheCode) {
    LocalizationSaveData save;
    int saves = 0;
    auto c = save.OnChanged.Connect([&](Voredude::SaveService::SaveDataModule&) { ++saves; });
    auto service = MakeService(&save);
    TableConstantProvider common("Common", package);
    service->AddConstantProvider(&common);
    std::string seen;
    // The listener reads the provider while the event is being raised. Were providers refreshed
    // after the event, it would still see "Boss", and labels updating at that moment would show
    // constants in the old language.
    auto listener = service->OnLocaleChanged().Connect([&] { seen = common.GetConstants().at("boss"); });

    service->ChangeLocale(package.GetLocale("pt"));
    EXPECT_EQ(seen, "Chefe");
    EXPECT_EQ(service->SelectedLocale()->code, "pt");
    EXPECT_EQ(service->GetLocalizedString("Screens", "greeting"), "Olá Chefe!");
    // One change of locale raises one change of the save module, so the save is not written
    // several times for one choice.
    EXPECT_EQ(saves, 1);
    std::vector<LocalizationDao> rows;
    LocalizationSaveDataSerializer().Serialize(save, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].LocaleCode, "pt");
}

// The steps share one package and depend on their order. Each service is a temporary that is gone
// at the end of its statement, so what carries over from step to step is the locale selected in
// the package.
TEST_F(LocalizationTest, SetupRestoresTheSavedLocale) {
    LocalizationSaveData none;
    MakeService(&none);  // no data: the start-up choice
    EXPECT_EQ(package.SelectedLocale()->code, "en");

    // A saved code that matches no known locale is ignored, and the start-up choice stays.
    LocalizationSaveData unknown(LocalizationSaveData::Data("xx"));
    MakeService(&unknown);
    EXPECT_EQ(package.SelectedLocale()->code, "en");

    LocalizationSaveData saved(LocalizationSaveData::Data("pt"));
    MakeService(&saved);
    EXPECT_EQ(package.SelectedLocale()->code, "pt");

    // The next game of the same process, with a save of its own that names no locale: the
    // start-up choice, not the locale the game before left selected.
    LocalizationSaveData fresh;
    MakeService(&fresh);
    EXPECT_EQ(package.SelectedLocale()->code, "en");
}

// Checks both ends of reading rows: none gives a module with an empty code rather than a null, and
// several give the first one's code along with a warning that lists them all.
TEST(LocalizationSaveDataSerializer, RowsToModule) {
    engine::LogCapture log;
    LocalizationSaveDataSerializer serializer;
    auto fresh = serializer.Deserialize({});
    ASSERT_NE(fresh->LocalizationData(), nullptr);
    EXPECT_EQ(fresh->LocalizationData()->LocaleCode(), "");
    auto two = serializer.Deserialize({LocalizationDao("pt"), LocalizationDao("en")});
    EXPECT_EQ(two->LocalizationData()->LocaleCode(), "pt");
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Warning,
        "Multiple entries found in 'LocalizationSaveData' database. Only the first will be used:\n"
        "  [0]: Voredude.Localization.LocalizationDao\n"
        "  [1]: Voredude.Localization.LocalizationDao\n"));
}

TEST_F(LocalizationTest, AMissingConstantsTableGivesNoConstantsAndOneError) {
    // The capture starts before the provider is built, so the error is counted whether it comes
    // from the constructor or from the read.
    engine::LogCapture log;
    TableConstantProvider missing("Nowhere", package);
    EXPECT_TRUE(missing.GetConstants().empty());
    EXPECT_EQ(log.Count("The constants table 'Nowhere' does not exist"), 1u);
}

// A label may exist before the service does. It keeps its designed text until a service is
// registered, then writes its own text and follows each change of locale.
TEST_F(LocalizationTest, ALabelWaitsForTheServiceThenFollowsTheLocale) {
    auto* object = engine::GameObject::Create("Label");
    auto* text = object->AddComponent<FakeText>();
    auto* label = object->AddComponent<LocalizationComponent>();
    label->SetPackage(&package);
    label->_stringReference.table = engine::localization::TableReference::ByName("Screens");
    label->_stringReference.entry = "greeting";
    // Several frames without a service: the label keeps waiting and leaves the text alone.
    engine.RunFrames(3);
    EXPECT_EQ(text->GetText(), "designed");

    auto service = MakeService();
    TableConstantProvider common("Common", package);
    service->AddConstantProvider(&common);
    GameServices::RegisterService<ILocalizationService>(service.get());
    EXPECT_EQ(text->GetText(), "designed");  // until the frame after registration
    engine.RunFrame();
    EXPECT_EQ(text->GetText(), "Hello Boss!");

    service->ChangeLocale(package.GetLocale("pt"));
    // No frame is run after the change, so the label must update within the ChangeLocale call.
    EXPECT_EQ(text->GetText(), "Olá Chefe!");

    engine::LogCapture log;
    // A reference that cannot be resolved logs an error and leaves the last good text on screen.
    label->SetTableReference("Screens", "absent");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Table 'Screens' not found"));
    EXPECT_EQ(text->GetText(), "Olá Chefe!");
    // A single space counts as an empty table name, so a blank left in the field is reported as
    // well.
    label->SetTableReference(" ", "greeting");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Table Collection Name can not be null or empty."));

    engine::GameObject::Destroy(object);
    // The destruction is given a frame to take effect before the locale changes again.
    engine.RunFrame();
    service->ChangeLocale(package.GetLocale("en"));  // a destroyed label is not called
}

TEST_F(LocalizationTest, AsyncLookupWithoutArgumentsGivesTheText) {
    auto service = MakeService();
    TableConstantProvider common("Common", package);
    service->AddConstantProvider(&common);
    // The overload without arguments must still fill constants, so {boss} becomes "Boss" here too.
    auto text = service->GetLocalizedStringAsync("Screens", "greeting");
    ASSERT_TRUE(text.IsCompleted());
    EXPECT_EQ(text.Result(), "Hello Boss!");
}

// A screen's text with a placeholder of its own ("Ends in {time}") gets its value through the
// screens' text source, in the selected locale; a missing entry gives the screen's fallback, with
// the value filled in too. Without the arguments such a text cannot be formatted at all.
TEST_F(LocalizationTest, AScreensTextWithAPlaceholderIsFilledThroughTheTextSource) {
    auto service = MakeService();
    LocalizedTextSource source(*service, package);
    GameServices::RegisterService<Voredude::UI::ILocalizedTextSource>(&source);
    struct Case {
        const char* locale;
        const char* entry;
        const char* fallback;
        const char* expected;
    } cases[] = {
        {"en", "reward", "unused", "Ana won 30 coins"},
        {"pt", "reward", "unused", "Ana ganhou 30 moedas"},
        {"en", "no_such_entry", "{player}: {amount} left", "Ana: 30 left"},
    };
    const std::unordered_map<std::string, std::string> arguments{{"player", "Ana"}, {"amount", "30"}};
    for (const auto& c : cases) {
        // The locale is set in every round because the service keeps the one from the round
        // before. The third case has to return from "pt" to "en".
        service->ChangeLocale(package.GetLocale(c.locale));
        EXPECT_EQ(Voredude::Gameplay::UI::LocalizedText("Screens", c.entry, c.fallback, arguments),
                  c.expected)
            << c.locale << " " << c.entry;
    }
    // With no text source registered, the helper cannot reach the tables, although "reward" exists
    // there. It fills the fallback itself, and the unused "player" argument does no harm.
    GameServices::DeregisterService<Voredude::UI::ILocalizedTextSource>();
    EXPECT_EQ(Voredude::Gameplay::UI::LocalizedText("Screens", "reward", "{amount} coins", arguments),
              "30 coins");
}
