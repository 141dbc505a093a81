/*
 * Runs the localization wrapper and its library over in-memory assets and an in-memory language
 * store. The fixture sets the device language to Portuguese and supplies two JSON assets; a
 * wrapper built on them merges the texts, picks a language and writes that choice to the store.
 * The device language, the development flag and the DAO's cache are static state shared between
 * tests, so the fixture puts them back after each one. The last test takes the shipped provider
 * and consent texts instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/scene/GameObject.h"
#include "ui/framework/localization/roduvo/Localization.h"
#include "ui/framework/localization/roduvo/LocalizationDao.h"
#include "ui/framework/localization/roduvo/RoduvoLocalizationWrapper.h"
#include "ui/framework/localization/roduvo/TextAssetProvider.h"

using namespace ZizivodiVuruv::RoduvoLocalization;
using namespace ZizivodiVuruv::RoduvoLocalization::UI;

namespace {

// The data sits in public fields and is returned by copy, so a test can change the assets until it
// builds the wrapper, as the broken-asset test does.
class Provider : public ITextAssetProvider {
public:
    std::vector<TextAsset> GetLocalizationStrings() override { return assets; }
    LanguagesMap GetLanguagesMap() override { return map; }
    std::vector<TextAsset> assets;
    LanguagesMap map;
};

class MakerLocalization : public ::testing::Test {
protected:
    void SetUp() override {
        engine::localization::SetDeviceLanguage("pt");
        // The overlaps are deliberate. English "hello" is in both assets, so the first must win;
        // "extra" is only in the second, so it must still be added; "bye" has no Portuguese text,
        // so looking it up in Portuguese has to fall back to English.
        provider.assets = {
            {"first", R"({"en": {"hello": "Hello", "bye": "Bye {0}"}, "pt": {"hello": "Olá"}})"},
            {"second", R"({"en": {"hello": "Ignored", "extra": "Extra"}, "fr": {"hello": "Salut"}})"},
        };
        provider.map.DefaultLanguageName = "en";
        // French has a text in the second asset but a false flag here, and the first test expects
        // it to be missing from Languages(). English is not in this list and still appears, as the
        // default.
        provider.map.Languages = {{"pt", "pt", true}, {"fr", "fr", false}};
        Localization::SetDevelopmentBuild(false);
    }
    void TearDown() override {
        engine::localization::SetDeviceLanguage("");
        Localization::SetDevelopmentBuild(true);
        LocalizationDao::Cached().clear();
    }
    engine::Engine engine;
    Provider provider;
    InMemoryLanguageStore store;
};

}  // namespace

TEST_F(MakerLocalization, TheFirstTextOfAKeyStaysAndLaterAssetsAddKeys) {
    RoduvoLocalizationWrapper wrapper(provider, store);
    auto& lib = wrapper.Library();
    EXPECT_EQ(lib.Languages(), (std::vector<std::string>{"pt", "en"}));  // default listed last
    EXPECT_EQ(lib.GetKeyOnFallbackLanguage("hello"), "Hello");
    EXPECT_EQ(lib.GetKeyOnFallbackLanguage("extra"), "Extra");
    EXPECT_EQ(lib.Get("hello"), "Olá");
    EXPECT_EQ(lib.Keys(), (std::vector<std::string>{"hello", "bye", "extra"}));
}

TEST_F(MakerLocalization, TheFirstLanguageIsStoredOnceNotOnEveryLookup) {
    RoduvoLocalizationWrapper wrapper(provider, store);
    for (int i = 0; i < 5; ++i) wrapper.Get("hello");
    EXPECT_EQ(store.writes, 1);
    ASSERT_EQ(store.rows.size(), 1u);
    EXPECT_EQ(store.rows[0].DatabaseInstance, DatabaseInstance::Main);
    EXPECT_EQ(store.rows[0].CurrentLanguage, "pt");

    // The next launch reads it back, whatever the device says now.
    engine::localization::SetDeviceLanguage("en");
    // The cached rows would answer in place of the store, so they are dropped to make the second
    // wrapper read the saved row. Reading "pt" back must not write again, hence the count stays at
    // 1.
    LocalizationDao::Cached().clear();
    RoduvoLocalizationWrapper again(provider, store);
    EXPECT_EQ(again.Library().CurrentLanguage(), "pt");
    EXPECT_EQ(store.writes, 1);
}

TEST_F(MakerLocalization, AnUnknownDeviceLanguageUsesTheDefaultAndReportsIt) {
    engine::localization::SetDeviceLanguage("de");
    engine::LogCapture log;
    RoduvoLocalizationWrapper wrapper(provider, store);
    EXPECT_EQ(wrapper.Library().CurrentLanguage(), "en");
    // The default chosen in place of "de" is saved like a regular choice.
    EXPECT_EQ(store.rows.at(0).CurrentLanguage, "en");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[RoduvoLocalization] There are no languages available. Using default."));
}

TEST_F(MakerLocalization, MissingKeysAreReportedAndNeverNull) {
    RoduvoLocalizationWrapper wrapper(provider, store);
    auto& lib = wrapper.Library();
    engine::LogCapture log;
    EXPECT_EQ(lib.Get("bye"), "Bye {0}");  // release: English fallback
    EXPECT_EQ(lib.GetAndFormat("bye", {"Ana"}), "Bye Ana");
    EXPECT_EQ(lib.Get("nothing"), "");  // not even in English: empty, not null
    EXPECT_EQ(lib.GetAndFormat("nothing", {"x"}), "");
    // Get and GetAndFormat have both looked up the missing key by now, yet the message is there
    // once.
    EXPECT_EQ(log.Count("Key nothing was not found in language pt"), 1u);
    EXPECT_EQ(lib.GetKeyOnFallbackLanguage("nothing"), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Roduvo Localization Could Not Find Your Key"));

    // The same library is still in use, so the flag has to take effect on lookups after
    // construction. A missing key now shows itself in red instead of an empty text.
    Localization::SetDevelopmentBuild(true);
    EXPECT_EQ(lib.Get("nothing"), "<color=#FF0000FF>nothing</color>");
}

TEST_F(MakerLocalization, ChoosingALanguageWithoutTextsIsRefused) {
    RoduvoLocalizationWrapper wrapper(provider, store);
    int changes = 0;
    auto c = wrapper.OnLanguageChange.Connect([&] { ++changes; });
    wrapper.Library().SetCurrentLanguage("de");
    EXPECT_EQ(changes, 0);
    // English has texts, so this change goes through: one signal, and the first stored row is
    // overwritten.
    wrapper.Library().SetCurrentLanguage("en");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(wrapper.Get("hello"), "Hello");
    EXPECT_EQ(store.rows.at(0).CurrentLanguage, "en");
}

TEST_F(MakerLocalization, BadTextAssetsAreLoggedAndSkipped) {
    provider.assets.push_back({"broken", "{ not json"});
    engine::LogCapture log;
    RoduvoLocalizationWrapper wrapper(provider, store);
    EXPECT_EQ(wrapper.Get("hello"), "Olá");
    EXPECT_TRUE(log.Contains("The text asset broken cannot be read"));
}

TEST_F(MakerLocalization, TheShippedConsentTextsAndBundleLoad) {
    auto task = Voredude::Localization::TextAssetProvider::Instantiate();
    // The result is moved out below without waiting, so the task must already be finished when
    // Instantiate returns.
    ASSERT_TRUE(task.IsCompleted());
    auto shipped = std::move(task.Result());
    EXPECT_EQ(shipped->GetLocalizationStrings().size(), 1u);
    EXPECT_EQ(shipped->GetLanguagesMap().DefaultLanguageName, "en");
    RoduvoLocalizationWrapper wrapper(*shipped, store);
    auto consent = TextAsset::Load("localization/gdpr-strings.json", "gdpr-strings");
    ASSERT_TRUE(consent.has_value());
    wrapper.AddLocalizationStrings({*consent});
    wrapper.Library().SetCurrentLanguage("en");
    for (const char* key : {"gdpr_title", "gdpr_body", "gdpr_agree_button", "gdpr_disagree_button",
                            "gdpr_learn_more_privacy", "gdpr_terms_of_service"}) {
        EXPECT_TRUE(wrapper.Library().Contains(key)) << key;
        EXPECT_FALSE(wrapper.Get(key).empty()) << key;
    }
}
