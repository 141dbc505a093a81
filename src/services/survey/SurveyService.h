#pragma once
// The survey library: remote configuration names the active survey by a version and a page
// address ("Survey": {"Version": n, "Url": "..."}). A survey is available when its version is
// above the last one answered, its address (with the player's details after "#") is a
// well-formed absolute address and the last connectivity probe was online. Showing it loads the
// address in a web view; closing a page that had loaded counts as answered. The versions answered
// and seen are kept in the one row of "SurveyDao" in "GameData.db".
//
// Where it departs from the first design, and why: only an https address is offered or shown (the
// address comes from remote configuration and carries the player's id and progress, which must
// not go to a page of another kind).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "persistence/RecordDescriptor.h"

namespace ZizivodiVuruv::Database {
class IDatabase;
class IDatabaseProvider;
}  // namespace ZizivodiVuruv::Database
namespace ZizivodiVuruv::Firebase {
class IRemoteConfig;
}
namespace ZizivodiVuruv::Internet {
class IInternetConnection;
}
namespace ZizivodiVuruv::WebView {
class IWebView;
}

namespace ZizivodiVuruv::Survey {

struct SurveyConfig {
    int Version = 0;
    std::string Url;
    template <typename V>
    void VisitMembers(V& v) {
        v("Version", Version);
        v("Url", Url);
    }
};

struct SurveyDao {
    int Id = 1;
    int LastVersionAnswered = 0;
    int LastVersionSeen = 0;
    static Database::RecordDescriptor<SurveyDao> Describe() {
        using namespace Database;
        return Table<SurveyDao>("SurveyDao", PrimaryKey("Id", &SurveyDao::Id),
                                Column("LastVersionAnswered", &SurveyDao::LastVersionAnswered),
                                Column("LastVersionSeen", &SurveyDao::LastVersionSeen));
    }
};

class ISurveyPersistence {
public:
    virtual ~ISurveyPersistence() = default;
    virtual void UpdateLastAnsweredVersion(int newVersion) = 0;
    virtual int GetLastAnsweredVersion() const = 0;
    virtual void UpdateLastSeenVersion(int version) = 0;
    virtual bool IsSurveySeen(int currentVersion) const = 0;
};

class SurveyPersistence final : public ISurveyPersistence {
public:
    static engine::Task<std::unique_ptr<SurveyPersistence>> Create(
        Database::IDatabaseProvider& databaseProvider);
    void UpdateLastAnsweredVersion(int newVersion) override;
    int GetLastAnsweredVersion() const override { return surveyData.LastVersionAnswered; }
    void UpdateLastSeenVersion(int version) override;
    bool IsSurveySeen(int currentVersion) const override {
        return surveyData.LastVersionSeen >= currentVersion;
    }

private:
    explicit SurveyPersistence(Database::IDatabase& db) : database(db) {}
    Database::IDatabase& database;
    SurveyDao surveyData;
};

// One value of the survey address: "<Key>=<escaped value>".
class SurveyParam {
public:
    virtual ~SurveyParam() = default;
    virtual engine::Task<std::string> GetValue() = 0;
};

struct SurveyParamPair {
    std::string Key;
    std::shared_ptr<SurveyParam> Value;
};

// The designer's list (built-in resource "SurveyParamsConfig": [{"Key": .., "Value": <provider
// type name>}]); providers are found by type name among the library's and the game's.
class SurveyParamsConfig {
public:
    std::vector<SurveyParamPair> SurveyParamPairs;
    using Factory = std::function<std::shared_ptr<SurveyParam>()>;
    // The game adds its providers (LevelParam) before the service is made.
    static void AddProvider(const std::string& typeName, Factory factory);
    static void RemoveProvider(const std::string& typeName);
    // Throws naming what is wrong (a missing file, an unknown provider).
    static SurveyParamsConfig Load();
};

class DeviceModelParam final : public SurveyParam {
public:
    engine::Task<std::string> GetValue() override;
};
class FirebaseUserIdParam final : public SurveyParam {
public:
    engine::Task<std::string> GetValue() override;
};
class GameVersionParam final : public SurveyParam {
public:
    engine::Task<std::string> GetValue() override;
};
class OperationalSystemParam final : public SurveyParam {
public:
    engine::Task<std::string> GetValue() override;
};

class ISurveyService {
public:
    virtual ~ISurveyService() = default;
    virtual ISurveyPersistence& Persistence() = 0;
    virtual engine::Signal<>& OnSurveyAnswered() = 0;
    virtual engine::Task<bool> HasAvailableSurvey() = 0;
    virtual engine::Task<> ShowSurvey(WebView::IWebView& webViewComponent) = 0;
    virtual void MarkActiveSurveyAsSeen() = 0;
    virtual bool IsActiveSurveySeen() = 0;
};

class SurveyService final : public ISurveyService {
public:
    static constexpr const char* surveyRemoteConfigField = "Survey";
    static constexpr const char* surveyParamsConfigAddress = "SurveyParamsConfig";

    static engine::Task<std::unique_ptr<SurveyService>> Create(Database::IDatabaseProvider& databaseProvider,
                                                               Firebase::IRemoteConfig& remoteConfig,
                                                               Internet::IInternetConnection& internet);

    ISurveyPersistence& Persistence() override { return *persistence; }
    engine::Signal<>& OnSurveyAnswered() override { return onSurveyAnswered; }
    engine::Task<bool> HasAvailableSurvey() override;
    engine::Task<> ShowSurvey(WebView::IWebView& webViewComponent) override;
    void MarkActiveSurveyAsSeen() override;
    bool IsActiveSurveySeen() override;
    void MarkActiveSurveyAsAnswered();
    engine::Task<std::string> GetCurrentSurveyUrl();
    engine::Task<std::string> InsertParameters(std::string urlBase);
    const SurveyConfig& ActiveSurvey() const { return surveyConfig; }

private:
    SurveyService() = default;
    engine::Signal<> onSurveyAnswered;
    std::unique_ptr<ISurveyPersistence> persistence;
    SurveyParamsConfig surveyParams;
    Internet::IInternetConnection* internet = nullptr;
    SurveyConfig surveyConfig;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

public:
    ~SurveyService() override { *alive = false; }
};

}  // namespace ZizivodiVuruv::Survey
