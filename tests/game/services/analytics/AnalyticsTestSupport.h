/*
 * Gives the analytics tests a private world to run in: the harness makes a temporary data folder,
 * an engine, a log capture and a logger, and clears the process-wide backend and attribution state
 * both before and after a test. Tests drive time through its RunUntil and read results from the
 * log, the preferences and the static backend classes. Because that state is shared by the whole
 * process, two harnesses must not be alive at once. RecordingSink serves tests of the facade
 * alone, turning the calls it receives into lines of a list that the test owns.
 */
#pragma once
// A headless engine, a data folder of the test's own, the maker's logger and clean stand-ins
// of the backend and the attribution SDK, for the analytics stack under test.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Logger.h"
#include "engine/backend/BackendAnalytics.h"
#include "engine/backend/BackendAuth.h"
#include "engine/backend/BackendDependencies.h"
#include "engine/backend/BackendMessaging.h"
#include "engine/backend/CrashReports.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/sdk/Attribution.h"
#include "services/analytics/FirebaseInitializer.h"
#include "services/analytics/IAnalytics.h"

namespace analytics_test {

// All of this state is static and would otherwise leak from one test into the next. Forget belongs
// here too: a remembered dependency check would make the next test's check answer at once without
// asking the backend.
inline void ResetStandIns() {
    engine::backend::BackendAuth::Reset();
    engine::backend::BackendAnalytics::Reset();
    engine::backend::CrashReports::Reset();
    engine::backend::BackendDependencies::Reset();
    engine::backend::BackendMessaging::Reset();
    engine::sdk::Attribution::Instance().Reset();
    ZizivodiVuruv::Firebase::FirebaseInitializer::Forget();
}

class AnalyticsHarness {
public:
    AnalyticsHarness() {
        // mkdtemp writes the chosen letters over the six X's in place, so the pattern has to be a
        // writable string and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "petshop-analytics-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        engine::Folders::SetPersistentDataPath(dir_);
        // The members are built before this body runs, so the engine already exists when the
        // folder is set and the state is cleared. A test must set its own sign-in outcome or
        // dependency status after making the harness, or this call wipes it.
        ResetStandIns();
    }
    ~AnalyticsHarness() {
        // Sign-in answers can come from a worker thread. They are awaited first so that none
        // arrives while the engine is being destroyed or after the state has been cleared for the
        // next test.
        engine::backend::BackendAuth::WaitForCompletions();
        engine_.reset();
        ResetStandIns();
        engine::Folders::SetPersistentDataPath({});
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the whole test program.
        std::filesystem::remove_all(dir_, ignored);
    }
    AnalyticsHarness(const AnalyticsHarness&) = delete;
    AnalyticsHarness& operator=(const AnalyticsHarness&) = delete;

    engine::Engine& Engine() { return *engine_; }
    ZizivodiVuruv::Logging::Logger& Logger() { return logger_; }
    engine::LogCapture& Log() { return log_; }
    engine::Preferences& Preferences() { return engine::Preferences::Instance(); }
    const std::filesystem::path& Dir() const { return dir_; }
    // Runs frames until the predicate holds; false when it never did.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 600) {
        return engine_->RunUntil(predicate, maxFrames);
    }

private:
    std::filesystem::path dir_;
    // Declared ahead of the engine, so the capture is in place while the engine is built and is
    // destroyed after it.
    engine::LogCapture log_;
    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
    ZizivodiVuruv::Logging::Logger logger_{ZizivodiVuruv::Logging::LoggerConfig{}};
};

// A sink that records every call as one text, and can throw on a chosen operation.
class RecordingSink : public ZizivodiVuruv::IAnalyticsSystem {
public:
    // The list is held by reference and must outlive the sink. Several sinks can share one list,
    // which then shows the order of calls across them; the name in front tells them apart.
    explicit RecordingSink(std::string name, std::vector<std::string>& calls)
        : name_(std::move(name)), calls_(calls) {}

    std::string failOn;  // the operation that throws, if any
    std::vector<std::vector<ZizivodiVuruv::AnalyticsParameter>> parameters;

    void Initialize() override { Record("Initialize"); }
    void SendEvent(const std::string& name,
                   const std::vector<ZizivodiVuruv::AnalyticsParameter>& p) override {
        // Stored before Record, so a SendEvent that is made to throw still leaves its parameters
        // here although it adds no line to the list.
        parameters.push_back(p);
        Record("SendEvent " + name);
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        Record("SetUserProperty " + name + "=" + value);
    }
    void SetScreen(const std::string& screen) override { Record("SetScreen " + screen); }
    void LogAdImpression(double, const std::string&, const std::string& network, const std::string&,
                         const std::string&) override {
        Record("LogAdImpression " + network);
    }
    void IncrementUserProperty(const std::string& name, int increment) override {
        Record("IncrementUserProperty " + name + "+" + std::to_string(increment));
    }

private:
    void Record(const std::string& call) {
        // The operation is the first word: "SendEvent kv_install" gives "SendEvent". For
        // "Initialize" find returns npos and substr takes the whole text. An empty failOn matches
        // no operation, so nothing throws by default.
        std::string operation = call.substr(0, call.find(' '));
        // Thrown before the call is added, so the list holds just the calls that succeeded.
        if (operation == failOn) throw std::runtime_error(name_ + " failed in " + operation);
        calls_.push_back(name_ + ": " + call);
    }
    std::string name_;
    std::vector<std::string>& calls_;
};

}  // namespace analytics_test
