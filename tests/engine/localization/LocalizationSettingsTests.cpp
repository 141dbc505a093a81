/*
 * Checks how a text is found by table and key. CSV tables and locales go into a settings object,
 * one locale is selected, and a lookup tries that locale, then the fallback, and in the end gives
 * back the key itself. The fixture tests build their settings in memory, while the later ones load
 * a folder. The device language is set by a free function, not on the settings object, so the test
 * that uses it sets it again at its end to keep pt out of later tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BuildPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/localization/LocalizationSettings.h"

using namespace engine::localization;

TEST(FormatNamed, ReplacesNamedPlaceholders) {
    Arguments args{{"name", "Ana"}, {"count", "3"}};
    EXPECT_EQ(FormatNamed("Hi {name}, {count} pets", args), "Hi Ana, 3 pets");
    // Doubled braces stand for one literal brace, and a closing pair is accepted without an
    // opening one.
    EXPECT_EQ(FormatNamed("{{literal}} and }}", args), "{literal} and }");
    EXPECT_EQ(FormatNamed("no placeholders", {}), "no placeholders");
    // A name that is not among the arguments is an error, not text left in place; the next line
    // expects the same for a brace that is never closed.
    EXPECT_THROW(FormatNamed("Hi {who}", args), FormatError);
    EXPECT_THROW(FormatNamed("Hi {name", args), FormatError);
}

TEST(TableReference, ValidationTexts) {
    EXPECT_EQ(TableReference::ByName("Common").Validate(), "");
    EXPECT_EQ(TableReference::ByName("  ").Validate(), "Table Collection Name can not be null or empty.");
    EXPECT_EQ(TableReference::ByGuid("00000000-0000-0000-0000-000000000000").Validate(),
              "Must use a valid Table Collection Name Guid, can not be Empty.");
    EXPECT_EQ(TableReference{}.Validate(),
              "Empty Table Reference. Must contain a Guid or Table Collection Name");
}

// Fixture with pt selected and en as the fallback, so a lookup that names no locale is a
// Portuguese one first.
class LocalizationSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.AddLocale({"en", "English"});
        settings.AddLocale({"pt", "Português"});
        settings.AddTableCsv("Common", "Key,en,pt\nhello,Hello {name},Olá {name}\nonly_en,English only,\n");
        settings.SetFallbackLocale("en");
        // The locale handed over is the one the settings find by code, so pt has to be added
        // before this line.
        settings.SetSelectedLocale(settings.GetLocale("pt"));
    }
    LocalizationSettings settings;
};

TEST_F(LocalizationSettingsTest, LooksUpTheSelectedLocaleWithArguments) {
    Arguments args{{"name", "Ana"}};
    EXPECT_EQ(settings.GetLocalizedString("Common", "hello", &args), "Olá Ana");
    // A locale given in the call wins over the selected one: pt is selected, yet the English text
    // comes back.
    EXPECT_EQ(settings.GetLocalizedString("Common", "hello", &args, settings.GetLocale("en")), "Hello Ana");
    EXPECT_THROW(settings.GetLocalizedString("Common", "hello"), FormatError);
}

TEST_F(LocalizationSettingsTest, MissingEntriesFallBackThenShowTheKeyWithOneWarning) {
    engine::LogCapture log;
    // A row ending in a delimiter has no last cell: "only_en" is missing in pt and falls back.
    EXPECT_EQ(settings.GetLocalizedString("Common", "only_en"), "English only");
    EXPECT_EQ(settings.GetLocalizedString("Common", "nothing"), "nothing");
    // The second miss gives the same text again, while the count of 1 below covers both calls: a
    // missing key is reported once.
    EXPECT_EQ(settings.GetLocalizedString("Common", "nothing"), "nothing");
    EXPECT_EQ(log.Count("No translation found for 'nothing' in the table 'Common'"), 1u);
    EXPECT_EQ(settings.GetLocalizedString("Missing", "key"), "key");

    // This table has no pt column at all, so the selected locale finds nothing in it and the
    // English text is used.
    settings.AddTableCsv("Extra", "Key,en\nen_text,From English\n");
    EXPECT_EQ(settings.GetLocalizedString("Extra", "en_text"), "From English");
    EXPECT_EQ(
        settings.GetLocalizedString("Extra", "en_text", nullptr, nullptr, FallbackBehavior::DoNotUseFallback),
        "en_text");
}

TEST_F(LocalizationSettingsTest, SelectingALocaleRaisesTheChangeOnce) {
    std::vector<std::string> seen;
    auto c = settings.SelectedLocaleChanged.Connect([&](const Locale& l) { seen.push_back(l.code); });
    settings.SetSelectedLocale(settings.GetLocale("en"));
    settings.SetSelectedLocale(settings.GetLocale("en"));
    EXPECT_EQ(seen, (std::vector<std::string>{"en"}));
    EXPECT_EQ(settings.SelectedLocale()->code, "en");
}

TEST(LocalizationSettings, LoadsAFolderAndPicksTheDeviceLanguage) {
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // folder.
    auto dir = std::filesystem::temp_directory_path() / ("loc-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Locales.json") << R"({"FallbackLocale": "en", "StartupLocale": "en",
        "Locales": [{"Code": "en", "Name": "English"}, {"Code": "pt", "Name": "Português"}],
        "TableGuids": {"1234": "Common"}})";
    // Lines end in \r\n here, and the last cell must still read "Chefe" without a stray \r.
    std::ofstream(dir / "Common.csv") << "Key,en,pt\r\nboss,Boss,Chefe\r\n";
    std::ofstream(dir / "notes.txt") << "not a table";

    // Both StartupLocale and FallbackLocale say en, so a selected pt can only have come from the
    // device language.
    SetDeviceLanguage("pt");
    LocalizationSettings settings;
    settings.LoadFromFolder(dir);
    engine::Engine engine;
    // No frame has been run, so the initialization must already be complete when it is asked for.
    auto init = settings.InitializationOperation();
    ASSERT_TRUE(init.IsCompleted());
    EXPECT_EQ(settings.SelectedLocale()->code, "pt");
    EXPECT_EQ(settings.AvailableLocales().size(), 2u);
    EXPECT_EQ(settings.GetLocalizedString("Common", "boss"), "Chefe");
    EXPECT_EQ(settings.ResolveTableName(TableReference::ByGuid("1234")), "Common");
    EXPECT_EQ(settings.ResolveTableName(TableReference::ByGuid("9999")), std::nullopt);
    auto text = settings.GetLocalizedStringAsync("Common", "boss");
    ASSERT_TRUE(text.IsCompleted());
    EXPECT_EQ(text.Result(), "Chefe");
    SetDeviceLanguage("");
    std::filesystem::remove_all(dir);
}

TEST(LocalizationSettings, ABadLocalesFileLeavesEnglish) {
    engine::LogCapture log;
    LocalizationSettings settings;
    // The folder does not exist: the load must log an error and leave one usable locale instead of
    // throwing.
    settings.LoadFromFolder(std::filesystem::temp_directory_path() / "no-such-localization-folder");
    ASSERT_EQ(settings.AvailableLocales().size(), 1u);
    EXPECT_EQ(settings.AvailableLocales()[0].code, "en");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[Localization] Cannot read"));
}

// The shipped tables read without warnings and hold the texts other features ask for.
TEST(LocalizationSettings, TheShippedTablesLoadCleanly) {
    engine::LogCapture log;
    LocalizationSettings settings;
    settings.LoadFromFolder(std::filesystem::path(PETSHOP_SOURCE_DATA_DIR) / "localization");
    EXPECT_TRUE(log.Entries().empty()) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    const Locale* en = settings.GetLocale("en");
    ASSERT_NE(en, nullptr);
    for (const char* table : {"Common", "Boosters", "CertainScreenTable", "DateTimeTable"}) {
        // ASSERT ends the test on a null table, because the next line dereferences it.
        ASSERT_NE(settings.GetTable(table, en), nullptr) << table;
        EXPECT_FALSE(settings.GetTable(table, en)->Entries().empty()) << table;
    }
    EXPECT_NE(settings.GetEntry("CertainScreenTable", "unique_offer", en), nullptr);
    EXPECT_NE(settings.GetEntry("Common", "boss", en), nullptr);
    for (const char* key : {"days_char", "hours_char", "minutes_char", "seconds_char"}) {
        EXPECT_NE(settings.GetEntry("DateTimeTable", key, en), nullptr) << key;
    }
}
