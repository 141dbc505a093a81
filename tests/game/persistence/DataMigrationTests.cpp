/*
 * Runs save-data migrations on real database files and checks which fixes ran and which versions
 * the file holds afterwards. The fixes are static functions that append to one shared list; the
 * fixture registers them, starts a provider with chosen current versions and turns frames until
 * the migration and its queued writes are done. Results are then read through a separate raw
 * connection, so the file is judged and not the provider's memory. The shared list must be
 * cleared, and the file removed or seeded, before a run that has to start fresh. Further tests
 * cover version comparison, the collection of fixes and the source of the current versions.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "persistence/DataMigration.h"
#include "persistence/DatabaseProvider.h"
#include "persistence/SemanticVersion.h"

using namespace ZizivodiVuruv::Database;
using engine::LogCapture;
using engine::LogLevel;
using engine::Task;
using persistence_test::ScopedDataFolder;
using persistence_test::ScopedMigrationMethod;
using persistence_test::ScopedVersions;
using Versions = std::map<std::string, std::string>;

namespace {

// A second package beside "Application", so the cases can show that a fix is measured against its
// own package's version.
constexpr const char* OfferBundles = "com.zizivodivuruv.offer-bundles";

// Labels of the fixes in the order they ran. It is global because the fixes are static functions
// and have no object to record into.
std::vector<std::string> g_ran;

// Only one fix writes this table, so its row count tells how often that fix has written.
struct FixedDao {
    std::string Id;
    static RecordDescriptor<FixedDao> Describe() {
        return Table<FixedDao>("FixedDao", PrimaryKey("Id", &FixedDao::Id));
    }
};

// Data fixes shaped as the game's are: static, taking the provider or nothing, returning a task
// or nothing.
struct SaveFixes {
    // The co_return makes this a coroutine, so it returns a finished task although it awaits
    // nothing.
    static Task<> SlotRework(IDatabaseProvider& provider) {
        g_ran.push_back("1.0.30");
        co_return;
        (void)provider;
    }
    static void StarterBundle() { g_ran.push_back("1.2.16"); }
    // Reads and writes through the database while the provider is not yet initialised.
    static Task<> PlacementIdAsPrimaryKey(IDatabaseProvider& provider) {
        // The key is built from the number of rows already there: the first run writes "fixed-0"
        // and a second would write "fixed-1". A repeated run therefore shows as an extra row
        // instead of replacing the first.
        IDatabase& db = provider.GetDatabase(true);
        auto read = db.GetTable<FixedDao>();
        auto rows = co_await read;
        // The insert is not awaited, so the fix can end while its row is still queued. This is why
        // the fixture also waits for the queue to empty.
        db.InsertData(FixedDao{"fixed-" + std::to_string(rows.size())}).Forget();
        g_ran.push_back("1.4.1");
    }
    static void Bundles(IDatabaseProvider&) { g_ran.push_back("offer 1.0.0"); }
    // Throws straight from the call, not through a task; the message is looked for in the error
    // log.
    static void Failing() { throw std::runtime_error("fix failed"); }
};

// Serves both version tables by reading either one as DataMigrationDao, which relies on both
// having the same Package and Version columns. A missing table gives an empty map, the same as a
// table without rows.
Versions ReadVersions(const std::string& path, const char* table) {
    ObjectTableConnection raw(path);
    Versions v;
    if (!raw.TableExists(table)) return v;
    auto rows = raw.Query<DataMigrationDao>(std::string("SELECT * FROM ") + table, {});
    for (const auto& r : rows) v[r.Package] = r.Version;
    return v;
}

// Both tables are created even when the maps are empty. The case "file without versions" is thus
// an existing file with two empty tables, which differs from a new install, where there is no
// file.
void WriteVersions(const std::string& path, const Versions& latest, const Versions& first) {
    ObjectTableConnection raw(path);
    raw.CreateTable<DataMigrationDao>();
    raw.CreateTable<FirstInstallationDao>();
    for (const auto& [p, v] : latest) raw.InsertOrReplace(DataMigrationDao{p, v});
    for (const auto& [p, v] : first) raw.InsertOrReplace(FirstInstallationDao{p, v});
}

class DataMigrationRun : public ::testing::Test {
protected:
    void SetUp() override { g_ran.clear(); }

    // Makes the provider and runs frames until its migration and every queued write are done.
    void Run(DataMigrationOptions option, const PackageVersions& current) {
        // The versions are set before the provider is made, because its migration compares against
        // them. Both are local, so each call acts as a new start of the game that knows only what
        // the file holds.
        ScopedVersions versions(current);
        DatabaseProvider provider("SaveData.db", path_, option, false);
        auto initialized = provider.Initialized();
        // A failed assertion here leaves only this helper, not the calling test. The bound turns a
        // migration that never ends into a failure instead of a hang.
        ASSERT_TRUE(engine_.RunUntil([&] { return initialized.IsCompleted(); }, 50));
        auto& db = static_cast<SQLDatabase&>(provider.GetDatabase(true));
        // Completed initialisation does not mean that all rows are stored, since a fix may have
        // queued a write without awaiting it.
        ASSERT_TRUE(engine_.RunUntil([&] { return db.QueuedRequestCount() == 0; }, 50));
        engine_.RunFrames(3);
    }

    engine::Engine engine_;
    ScopedDataFolder folder_;
    // Members are initialised in the order they are declared, so this one has to stay below
    // folder_, which it reads.
    std::string path_ = folder_.File("SaveData.db");
    // The arguments are package, version, method name, class name and function. The two names are
    // plain text and must match the warning that the case table looks for.
    ScopedMigrationMethod fix1_{
        MakeDataMigrationMethod("Application", "1.0.30", "SlotRework", "SaveFixes", &SaveFixes::SlotRework)};
    ScopedMigrationMethod fix2_{MakeDataMigrationMethod("Application", "1.2.16", "StarterBundle", "SaveFixes",
                                                        &SaveFixes::StarterBundle)};
    ScopedMigrationMethod fix3_{MakeDataMigrationMethod("Application", "1.4.1", "PlacementIdAsPrimaryKey",
                                                        "SaveFixes", &SaveFixes::PlacementIdAsPrimaryKey)};
    ScopedMigrationMethod fix4_{
        MakeDataMigrationMethod(OfferBundles, "1.0.0", "Bundles", "SaveFixes", &SaveFixes::Bundles)};
};

}  // namespace

TEST_F(DataMigrationRun, CasesByFileStateVersionAndOption) {
    struct Case {
        const char* name;
        bool fileExists;
        // An existing first version is kept and a missing one gets the current version: under
        // OnlyRegisterVersion the application stays at 1.0.0 while the offer package gains 1.1.0.
        Versions savedLatest, savedFirst;
        PackageVersions current;
        DataMigrationOptions option;
        std::vector<std::string> expectedFixes;
        Versions expectedLatest, expectedFirst;
        // Checked in both directions, so a case that leaves it out also requires that the warning
        // is absent.
        bool warnsAboutFutureFix = false;
    };
    const auto U = DataMigrationOptions::Update;
    const PackageVersions v150{"1.5.0", {{OfferBundles, "1.1.0"}}};
    // A fix runs when it is above the saved version and not above the current one. With 1.2.16
    // saved and 1.5.0 current, 1.0.30 and 1.2.16 are skipped and 1.4.1 runs. The application's
    // version also decides whether anything is written: in the "same version" case the offer
    // package could go from 1.0.0 to 1.1.0, yet its row stays as it was.
    const std::vector<Case> cases = {
        {"new install records versions and runs no fix",
         false,
         {},
         {},
         v150,
         U,
         {},
         {{"Application", "1.5.0"}, {OfferBundles, "1.1.0"}},
         {{"Application", "1.5.0"}, {OfferBundles, "1.1.0"}}},
        {"file without versions counts as 0.0.0",
         true,
         {},
         {},
         v150,
         U,
         {"1.0.30", "1.2.16", "1.4.1", "offer 1.0.0"},
         {{"Application", "1.5.0"}, {OfferBundles, "1.1.0"}},
         {{"Application", "1.5.0"}, {OfferBundles, "1.1.0"}}},
        {"old version runs only the fixes above it",
         true,
         {{"Application", "1.2.16"}, {OfferBundles, "1.0.0"}},
         {{"Application", "1.0.0"}, {OfferBundles, "0.9.0"}},
         v150,
         U,
         {"1.4.1"},
         {{"Application", "1.5.0"}, {OfferBundles, "1.1.0"}},
         {{"Application", "1.0.0"}, {OfferBundles, "0.9.0"}}},
        {"same version writes nothing",
         true,
         {{"Application", "1.5.0"}, {OfferBundles, "1.0.0"}},
         {{"Application", "1.0.0"}},
         v150,
         U,
         {},
         {{"Application", "1.5.0"}, {OfferBundles, "1.0.0"}},
         {{"Application", "1.0.0"}}},
        {"downgrade writes nothing",
         true,
         {{"Application", "1.6.0"}},
         {{"Application", "1.6.0"}},
         v150,
         U,
         {},
         {{"Application", "1.6.0"}},
         {{"Application", "1.6.0"}}},
        {"fix above the current version waits",
         true,
         {{"Application", "1.2.16"}, {OfferBundles, "1.0.0"}},
         {},
         PackageVersions{"1.4.0", {{OfferBundles, "1.0.0"}}},
         U,
         {},
         {{"Application", "1.4.0"}, {OfferBundles, "1.0.0"}},
         {{"Application", "1.4.0"}, {OfferBundles, "1.0.0"}},
         true},
        {"OnlyRegisterVersion records versions without fixes",
         true,
         {{"Application", "1.0.0"}},
         {{"Application", "1.0.0"}},
         v150,
         DataMigrationOptions::OnlyRegisterVersion,
         {},
         {{"Application", "1.5.0"}, {OfferBundles, "1.1.0"}},
         {{"Application", "1.0.0"}, {OfferBundles, "1.1.0"}}},
        {"Ignore touches nothing",
         true,
         {{"Application", "1.0.0"}},
         {},
         v150,
         DataMigrationOptions::Ignore,
         {},
         {{"Application", "1.0.0"}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each case clears the list and removes the file
        // itself; removing a file that does not exist is no error.
        g_ran.clear();
        std::filesystem::remove(path_);
        if (c.fileExists) WriteVersions(path_, c.savedLatest, c.savedFirst);
        LogCapture log;
        Run(c.option, c.current);
        EXPECT_EQ(g_ran, c.expectedFixes);
        EXPECT_EQ(ReadVersions(path_, "DataMigrationDao"), c.expectedLatest);
        EXPECT_EQ(ReadVersions(path_, "FirstInstallationDao"), c.expectedFirst);
        EXPECT_EQ(log.Contains(LogLevel::Warning,
                               "Found DataMigrationMethod with version higher than current version\n "
                               "PlacementIdAsPrimaryKey in class SaveFixes"),
                  c.warnsAboutFutureFix);
    }
}

// The list is not cleared between the runs, so it adds up. The first run stores 1.4.0 and holds
// the fix back; the second finds 1.4.1 above 1.4.0 and runs it; the third starts from 1.4.1, which
// the fix no longer exceeds.
TEST_F(DataMigrationRun, AFixHeldBackRunsOnceAfterTheUpdateThatReachesIt) {
    WriteVersions(path_, {{"Application", "1.2.16"}}, {});
    Run(DataMigrationOptions::Update, PackageVersions{"1.4.0", {}});
    EXPECT_TRUE(g_ran.empty());
    Run(DataMigrationOptions::Update, PackageVersions{"1.4.1", {}});
    EXPECT_EQ(g_ran, std::vector<std::string>{"1.4.1"});
    Run(DataMigrationOptions::Update, PackageVersions{"1.4.2", {}});
    EXPECT_EQ(g_ran, std::vector<std::string>{"1.4.1"});
    // The fix's own write went through the queue while the provider was not yet initialised.
    ObjectTableConnection raw(path_);
    EXPECT_EQ(raw.Table<FixedDao>().size(), 1u);
}

TEST_F(DataMigrationRun, AFailingFixStopsTheRunAndLeavesTheVersionsForTheNextStart) {
    // Registered last, yet it runs before 1.4.1, because fixes go by version and not by
    // registration. Since the saved version stays at 1.2.16, the next start will try both again.
    // Initialisation still completes, or Run would report a failure.
    ScopedMigrationMethod failing{
        MakeDataMigrationMethod("Application", "1.3.0", "Failing", "SaveFixes", &SaveFixes::Failing)};
    WriteVersions(path_, {{"Application", "1.2.16"}}, {{"Application", "1.0.0"}});
    LogCapture log;
    Run(DataMigrationOptions::Update, PackageVersions{"1.5.0", {}});
    EXPECT_TRUE(g_ran.empty());  // 1.3.0 failed before 1.4.1
    EXPECT_EQ(ReadVersions(path_, "DataMigrationDao"), (Versions{{"Application", "1.2.16"}}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "fix failed"));
}

TEST(SemanticVersion, ReadsLenientlyAndComparesByPrecedence) {
    struct Case {
        const char* lower;
        const char* higher;
    };
    // Number parts compare as numbers, so 1.9.0 is below 1.10.0 and beta.2 below beta.11, where
    // text order would say the opposite. A pre-release is below its release, fewer identifiers are
    // below more, and a number is below a word. Missing parts count as zero, so "1.4" is 1.4.0.
    const Case ordered[] = {
        {"0", "0.0.1"},
        {"1.2.16", "1.4.1"},
        {"1.9.0", "1.10.0"},
        {"1.0.0-alpha", "1.0.0"},
        {"1.0.0-alpha", "1.0.0-alpha.1"},
        {"1.0.0-alpha.1", "1.0.0-alpha.beta"},
        {"1.0.0-beta.2", "1.0.0-beta.11"},
        {"1.0.0-rc.1", "1.0.0"},
        {"1.4", "1.4.1"},
    };
    for (const auto& c : ordered) {
        SCOPED_TRACE(std::string(c.lower) + " < " + c.higher);
        EXPECT_LT(SemanticVersion::Parse(c.lower), SemanticVersion::Parse(c.higher));
        EXPECT_GT(SemanticVersion::Parse(c.higher), SemanticVersion::Parse(c.lower));
    }
    EXPECT_EQ(SemanticVersion::Parse("1"), SemanticVersion::Parse("1.0.0"));
    EXPECT_EQ(SemanticVersion::Parse("1.0.0+build.5"), SemanticVersion::Parse("1.0.0"));
    // Leniency ends here: an empty text, letters, an empty or negative part, a fourth part, a dash
    // with nothing after it and a leading "v" all throw.
    for (const char* bad : {"", "a.b", "1..2", "1.2.3.4", "1.-2", "1.0.0-", "v1.0"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(SemanticVersion::Parse(bad), std::invalid_argument);
    }
}

// Version 1.4.1 is added twice: it is listed once, but asking for that version gives both fixes.
// The same method object serves throughout, because only package and version matter here.
TEST(FixesCollection, ListsPackagesInOrderAddedAndVersionsAscending) {
    FixesCollection fixes;
    DataMigrationMethod m{"P", "", "m", "C", {}};
    fixes.AddFix("Application", "1.4.1", m);
    fixes.AddFix("Offers", "1.0.0", m);
    fixes.AddFix("Application", "1.0.30", m);
    fixes.AddFix("Application", "1.4.1", m);
    EXPECT_EQ(fixes.Packages(), (std::vector<std::string>{"Application", "Offers"}));
    EXPECT_EQ(fixes.GetFixesFor("Application"), (std::vector<std::string>{"1.0.30", "1.4.1"}));
    EXPECT_EQ(fixes.GetFixesFor("Application", "1.4.1").size(), 2u);
}

// The adapter returns a function, hence the extra call. "Application" fills its own field and is
// also counted among the two packages.
TEST(DataMigrationVersions, BuiltInPackageListGivesTheApplicationVersionAndEveryPackage) {
    using ZizivodiVuruv::Logging::PackageVersionAccess;
    using ZizivodiVuruv::Logging::PackageVersionInfo;
    PackageVersionAccess access({{"Application", "1.4.1"}, {"com.zizivodivuruv.offer-bundles", "1.0.0"}});
    auto versions = ZizivodiVuruv::Database::DataMigration::FromPackageVersionAccess(access)();
    EXPECT_EQ(versions.application, "1.4.1");
    ASSERT_EQ(versions.packages.size(), 2u);
    EXPECT_EQ(versions.GetVersionForPackage("com.zizivodivuruv.offer-bundles"), "1.0.0");
    // The shipped list must name an application version, since an empty text does not parse as
    // one.
    auto shipped = PackageVersionAccess::LoadFromResources(PETSHOP_SOURCE_DATA_DIR);
    EXPECT_FALSE(
        ZizivodiVuruv::Database::DataMigration::FromPackageVersionAccess(shipped)().application.empty());
}
