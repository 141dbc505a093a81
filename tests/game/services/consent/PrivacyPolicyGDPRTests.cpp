/*
 * Runs the consent service over a database in a temporary folder and checks what it stores,
 * reports and looks up. Make() builds the service on the fixture's database, localization and
 * analytics; an answer then goes into the consent table, and a change comes back as an analytics
 * event and an OnConsentChanged call. The service hands out tasks, so Await() has to run engine
 * frames until a task is done before its result is read. Rows() reads the table without going
 * through the service, which lets a test compare what is stored with what is reported.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "persistence/DatabaseProvider.h"
#include "services/consent/PrivacyPolicyGDPR.h"
#include "services/consent/UserConsentDao.h"
#include "ui/framework/localization/roduvo/ILocalization.h"

namespace {

namespace fs = std::filesystem;
using ZizivodiVuruv::ConsentStatus;
using ZizivodiVuruv::PrivacyPolicyGDPR;
using ZizivodiVuruv::UserConsentDao;
using ZizivodiVuruv::Database::DatabaseProvider;
using ZizivodiVuruv::Database::DataMigrationOptions;

// Keeps the texts it is given and answers "<key>" lookups from the "en" part.
class RecordingLocalization : public ZizivodiVuruv::RoduvoLocalization::ILocalization {
public:
    void AddLocalizationStrings(
        const std::vector<ZizivodiVuruv::RoduvoLocalization::TextAsset>& files) override {
        for (const auto& f : files) {
            names.push_back(f.name);
            auto j = nlohmann::json::parse(f.text);
            // A file without an "en" part throws here and fails the test. When a key comes twice,
            // the later text wins.
            for (auto& [key, text] : j.at("en").items()) english[key] = text.get<std::string>();
        }
    }
    // An unknown key gives an empty string, which is why the tests look for texts that are not
    // empty.
    std::string Get(const std::string& key) override {
        auto it = english.find(key);
        return it == english.end() ? "" : it->second;
    }
    std::vector<std::string> names;
    std::map<std::string, std::string> english;
};

// The parameters stay in the order they were sent, so a comparison checks their order as well as
// their values.
struct SentEvent {
    std::string name;
    std::vector<std::pair<std::string, int>> parameters;
};

// The facade as the consent library sees it: the events it was sent, numbers as whole numbers.
class RecordingAnalytics : public ZizivodiVuruv::IAnalytics {
public:
    explicit RecordingAnalytics(std::vector<SentEvent>& events) : events_(events) {}
    void SendEvent(const std::string& name,
                   const std::vector<ZizivodiVuruv::AnalyticsParameter>& parameters) override {
        // The cast drops any fraction, which loses nothing for the consent events since they carry
        // status numbers such as 0, 1 and 2.
        SentEvent sent{name, {}};
        for (const auto& p : parameters)
            sent.parameters.emplace_back(p.parameterKey, static_cast<int>(p.NumberValue()));
        events_.push_back(sent);
    }
    void SetScreen(const std::string&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void IncrementUserProperty(const std::string&, int) override {}
    void LogAdImpression(double, const std::string&, const std::string&, const std::string&,
                         const std::string&) override {}
    std::string GenerateUniqueString() override { return {}; }

private:
    std::vector<SentEvent>& events_;
};

class ConsentTest : public ::testing::Test {
protected:
    ConsentTest() {
        dir_ = persistence_test::MakeTempFolder("petshop-consent");
        provider_ = std::make_unique<DatabaseProvider>("GameData", (dir_ / "GameData.db").string(),
                                                       DataMigrationOptions::Ignore, false);
    }
    ~ConsentTest() override {
        // The service holds on to the provider and the provider has its file in the folder, so
        // they are released in that order before the folder is deleted.
        gdpr_.reset();
        provider_.reset();
        // Takes the error in place of an exception, which must not leave a destructor.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Replaces the service of an earlier call but leaves the table, the events and the change
    // count alone; a test that loops has to clear those itself.
    PrivacyPolicyGDPR& Make(ZizivodiVuruv::PrivacyPolicyGDPRSettings settings = {}) {
        gdpr_ =
            std::make_unique<PrivacyPolicyGDPR>(*provider_, localization_, &analytics_, std::move(settings));
        // Kept in a member so that the subscription lasts beyond this call.
        changes_ = gdpr_->OnConsentChanged.Connect([this] { ++changed_; });
        return *gdpr_;
    }

    template <typename T>
    T Await(engine::Task<T> task) {
        // The limit of 100 keeps a task that does not finish from blocking the whole test run.
        engine_.RunUntil([&] { return task.IsCompleted(); }, 100);
        return task.Result();
    }
    void Await(engine::Task<> task) {
        engine_.RunUntil([&] { return task.IsCompleted(); }, 100);
        task.Result();
    }
    std::vector<UserConsentDao> Rows() {
        return Await(provider_->GetDatabase(false).GetTable<UserConsentDao>());
    }

    engine::Engine engine_;
    fs::path dir_;
    std::unique_ptr<DatabaseProvider> provider_;
    RecordingLocalization localization_;
    std::unique_ptr<PrivacyPolicyGDPR> gdpr_;
    // Declared before analytics_, which keeps a reference to it.
    std::vector<SentEvent> events_;
    RecordingAnalytics analytics_{events_};
    int changed_ = 0;
    engine::ScopedConnection changes_;
};

TEST_F(ConsentTest, FirstStartIsNotAnsweredAndStoresNothing) {
    auto& gdpr = Make();
    EXPECT_EQ(Await(gdpr.GetConsent()), ConsentStatus::NotAnswered);
    // Asking for the consent must not leave a default row behind.
    EXPECT_TRUE(Rows().empty());
}

TEST_F(ConsentTest, AnswersAreStoredAndOnlyChangesAreReported) {
    struct Case {
        const char* name;
        std::vector<bool> answers;
        ConsentStatus stored;
        std::vector<std::pair<int, int>> reported;  // (old, new) per event
    };
    // The pairs use 0 for not answered, 1 for agreed and 2 for refused. Agreeing twice goes 0 to 1
    // and then stays at 1, so it reports one event; agreeing and then refusing reports (0, 1) and
    // (1, 2).
    const std::vector<Case> cases = {
        {"first agree", {true}, ConsentStatus::Agreed, {{0, 1}}},
        {"first refuse", {false}, ConsentStatus::Refused, {{0, 2}}},
        {"agree twice", {true, true}, ConsentStatus::Agreed, {{0, 1}}},
        {"agree then refuse", {true, false}, ConsentStatus::Refused, {{0, 1}, {1, 2}}},
        {"refuse then agree", {false, true}, ConsentStatus::Agreed, {{0, 2}, {2, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty table, on which the leading 0 of its first report
        // depends.
        Await(provider_->GetDatabase(false).ClearTable<UserConsentDao>());
        events_.clear();
        changed_ = 0;
        auto& gdpr = Make();
        for (bool answer : c.answers) Await(gdpr.SetConsent(answer));

        EXPECT_EQ(Await(gdpr.GetConsent()), c.stored);
        auto rows = Rows();
        // However many answers were given there is one row, with Id 0: a new answer replaces the
        // old one.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].Id, 0);
        EXPECT_EQ(rows[0].UserConsent, c.stored);
        // Stops the case on a mismatch, because the loop below indexes both lists with the same
        // number.
        ASSERT_EQ(events_.size(), c.reported.size());
        for (size_t i = 0; i < events_.size(); ++i) {
            EXPECT_EQ(events_[i].name, "gdpr_consent_changed");
            std::vector<std::pair<std::string, int>> expected = {{"old_consent", c.reported[i].first},
                                                                 {"new_consent", c.reported[i].second}};
            EXPECT_EQ(events_[i].parameters, expected);
        }
        // The signal fires as often as the analytics event does, so repeating the same answer is
        // silent on both.
        EXPECT_EQ(changed_, static_cast<int>(c.reported.size()));
    }
}

TEST_F(ConsentTest, AStoredNumberThatIsNoAnswerReadsAsNotAnswered) {
    auto& gdpr = Make();
    // SetConsent takes a bool and cannot produce such a value, so the row goes straight into the
    // table. 7 lies outside the known 0 to 2 and has to read as no answer.
    provider_->GetDatabase(false).InsertData(UserConsentDao{0, static_cast<ConsentStatus>(7)}).Forget();
    EXPECT_EQ(Await(gdpr.GetConsent()), ConsentStatus::NotAnswered);
}

TEST_F(ConsentTest, LinksCarryTheApplicationAndTheLanguageName) {
    ZizivodiVuruv::PrivacyPolicyGDPRSettings settings;
    settings.privacyPolicyUrl = "https://pages.test/privacy/";
    settings.termsOfServiceUrl = "https://pages.test/terms/";
    settings.applicationIdentifier = "com.test.app";
    // The language comes from a function in the settings, so the result does not depend on the
    // machine that runs the test. The code "fr" ends up in the link as the name "French".
    settings.systemLanguage = [] { return ZizivodiVuruv::SystemLanguageName("fr"); };
    auto& gdpr = Make(settings);
    EXPECT_EQ(gdpr.PrivacyPolicyLink(), "https://pages.test/privacy/?app=com.test.app&locale=French");
    EXPECT_EQ(gdpr.TermsOfServiceLink(), "https://pages.test/terms/?app=com.test.app&locale=French");
    EXPECT_EQ(ZizivodiVuruv::SystemLanguageName("xx"), "Unknown");
}

TEST_F(ConsentTest, TheShippedTextsAreAddedAndHoldEveryKeyInEveryLanguage) {
    auto& gdpr = Make();
    // Nothing was called on the service since Make(), so the texts are added while it is being
    // constructed.
    ASSERT_EQ(localization_.names, std::vector<std::string>{"gdpr-strings"});
    EXPECT_FALSE(gdpr.LocalizedPopupTitle().empty());
    EXPECT_FALSE(gdpr.LocalizedAgreeButtonLabel().empty());

    // The recording localization keeps only the English part, so the other languages are checked
    // on the file itself.
    std::ifstream in(engine::Folders::StreamingAssetsPath() / PrivacyPolicyGDPR::TextAssetPath);
    auto texts = nlohmann::json::parse(in);
    // Without this an empty file would pass, as the loop would have nothing to check.
    ASSERT_FALSE(texts.empty());
    for (auto& [language, entries] : texts.items()) {
        for (const char* key : {"gdpr_title", "gdpr_body", "gdpr_agree_button", "gdpr_disagree_button",
                                "gdpr_learn_more_privacy", "gdpr_terms_of_service"}) {
            EXPECT_TRUE(entries.contains(key)) << language << " lacks " << key;
        }
    }
}

}  // namespace
