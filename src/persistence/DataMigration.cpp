/*
 * Decides which data fixes an existing database file needs and runs them before the new versions
 * are recorded. Fixes and the version source are held in process-wide state behind mutexes, so
 * registration can happen before any database exists. A run reads the saved versions, runs the
 * recovery operations, and goes on only if the application is newer. With Update it then selects
 * fixes through FixesCollection and applies them after the before-migration operations. Recording
 * comes last, so an error thrown earlier leaves the saved versions unchanged and the next run
 * selects the same fixes again.
 */
#include "persistence/DataMigration.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "persistence/DatabaseLog.h"
#include "persistence/IDatabase.h"
#include "persistence/SemanticVersion.h"

namespace ZizivodiVuruv::Database {

namespace {

// Ids start at 1 and are not reused after a removal, so an old id cannot remove a later
// registration.
struct Registry {
    std::mutex mutex;
    int nextId = 1;
    std::vector<std::pair<int, DataMigrationMethod>> methods;
};
// The registry is built on first use. The registration macro calls Add during static
// initialisation, whose order across source files is not fixed, so a namespace-scope object might
// not be constructed yet.
Registry& Methods() {
    static Registry registry;
    return registry;
}

std::mutex g_sourceMutex;
DataMigration::VersionSource& Source() {
    static DataMigration::VersionSource source;
    return source;
}

// The source is copied under the lock and called after it is released, so a slow source does not
// block SetVersionSource and one that calls it cannot deadlock. An empty application version is
// rejected here because the whole run compares against it.
PackageVersions LoadVersions() {
    DataMigration::VersionSource source;
    {
        std::lock_guard<std::mutex> lock(g_sourceMutex);
        source = Source();
    }
    if (!source) throw std::logic_error("no version source for the data migration: set one at start-up");
    PackageVersions versions = source();
    if (versions.application.empty()) throw std::logic_error("the application version is empty");
    return versions;
}

// Works for both version tables, as each row type has Package and Version. If a package occurred
// twice, the later row would win.
template <typename Row>
std::map<std::string, std::string> ToMap(const std::vector<Row>& rows) {
    std::map<std::string, std::string> map;
    for (const auto& row : rows) map[row.Package] = row.Version;
    return map;
}

}  // namespace

std::optional<std::string> PackageVersions::GetVersionForPackage(const std::string& packageName) const {
    for (const auto& [name, version] : packages) {
        if (name == packageName) return version;
    }
    return std::nullopt;
}

int DataMigrationMethods::Add(DataMigrationMethod method) {
    auto& r = Methods();
    std::lock_guard<std::mutex> lock(r.mutex);
    int id = r.nextId++;
    r.methods.emplace_back(id, std::move(method));
    return id;
}

void DataMigrationMethods::Remove(int id) {
    auto& r = Methods();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::erase_if(r.methods, [id](const auto& entry) { return entry.first == id; });
}

// Returns copies, so callers can go through the fixes and invoke them without holding the registry
// lock.
std::vector<DataMigrationMethod> DataMigrationMethods::All() {
    auto& r = Methods();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::vector<DataMigrationMethod> all;
    for (const auto& entry : r.methods) all.push_back(entry.second);
    return all;
}

// Versions are grouped by their exact text: "1.4" and "1.4.0" would be two entries. Fixes sharing
// a package and version keep the order in which they were added.
void FixesCollection::AddFix(const std::string& package, const std::string& version,
                             const DataMigrationMethod& method) {
    auto [it, added] = collection_.try_emplace(package);
    if (added) packages_.push_back(package);
    auto& versions = it->second;
    auto v = std::find_if(versions.begin(), versions.end(),
                          [&](const auto& entry) { return entry.first == version; });
    if (v == versions.end()) {
        versions.emplace_back(version, std::vector<DataMigrationMethod>{});
        // The emplace_back may have moved the elements, so the iterator is taken again from the
        // new end.
        v = std::prev(versions.end());
    }
    v->second.push_back(method);
}

std::vector<std::string> FixesCollection::GetFixesFor(const std::string& package) const {
    std::vector<std::string> versions;
    auto it = collection_.find(package);
    if (it == collection_.end()) return versions;
    for (const auto& entry : it->second) versions.push_back(entry.first);
    // Compared as parsed versions, since plain text order would put "1.10.0" before "1.9.0".
    std::stable_sort(versions.begin(), versions.end(), [](const std::string& a, const std::string& b) {
        return SemanticVersion::Parse(a) < SemanticVersion::Parse(b);
    });
    return versions;
}

// The reference points into the collection, so a later AddFix may invalidate it. An unknown
// package or version gives a shared empty list that lives as long as the program.
const std::vector<DataMigrationMethod>& FixesCollection::GetFixesFor(const std::string& package,
                                                                     const std::string& version) const {
    static const std::vector<DataMigrationMethod> none;
    auto it = collection_.find(package);
    if (it == collection_.end()) return none;
    for (const auto& entry : it->second) {
        if (entry.first == version) return entry.second;
    }
    return none;
}

void DataMigration::SetVersionSource(VersionSource source) {
    std::lock_guard<std::mutex> lock(g_sourceMutex);
    Source() = std::move(source);
}

// Hands out the list itself, so an operation is added by pushing to the returned reference.
// RunOperations works on a copy, so additions made during a run wait for the next one.
std::vector<DatabaseOperation>& DataMigration::BeforeMigrationOperations() {
    static std::vector<DatabaseOperation> operations;
    return operations;
}

std::vector<DatabaseOperation>& DataMigration::RecoveryOperations() {
    static std::vector<DatabaseOperation> operations;
    return operations;
}

std::vector<DataMigrationMethod> DataMigration::GetFixesToApply(
    const std::map<std::string, std::string>& saved, const PackageVersions& current) {
    FixesCollection fixes;
    for (const auto& method : DataMigrationMethods::All())
        fixes.AddFix(method.Package, method.Version, method);

    std::vector<DataMigrationMethod> result;
    for (const auto& package : fixes.Packages()) {
        auto savedIt = saved.find(package);
        // A package with no saved row counts as version "0", so its fixes above that are
        // candidates up to the current version.
        const SemanticVersion lastUsed =
            SemanticVersion::Parse(savedIt != saved.end() ? savedIt->second : "0");
        // The application's version has its own field and is taken from there, not from the
        // package list.
        std::optional<std::string> currentText = package == ApplicationPackage
                                                     ? std::optional<std::string>(current.application)
                                                     : current.GetVersionForPackage(package);
        // A package missing from the version list is not installed: none of its fixes can apply.
        std::optional<SemanticVersion> currentVersion;
        if (currentText) currentVersion = SemanticVersion::Parse(*currentText);
        for (const auto& version : fixes.GetFixesFor(package)) {
            const SemanticVersion v = SemanticVersion::Parse(version);
            if (!(v > lastUsed)) continue;
            const auto& methods = fixes.GetFixesFor(package, version);
            if (!currentVersion || v > *currentVersion) {
                for (const auto& m : methods) {
                    detail::DatabaseLog(
                        engine::LogLevel::Warning,
                        "Found DataMigrationMethod with version higher than current version\n " +
                            m.MethodName + " in class " + m.ClassName);
                }
                continue;
            }
            result.insert(result.end(), methods.begin(), methods.end());
        }
    }
    return result;
}

// The provider is held by reference across suspensions and must outlive the returned task.
engine::Task<> DataMigration::Run(IDatabaseProvider& provider, DataMigrationOptions option) {
    if (option == DataMigrationOptions::Ignore) co_return;
    // Before the database is opened: opening creates the file.
    std::error_code ec;
    const bool existed = std::filesystem::exists(provider.DatabasePath(), ec);
    // The migration flag is needed because an Update run happens before the provider counts as
    // initialised, when an ordinary request would throw.
    IDatabase& database = provider.GetDatabase(true);
    const PackageVersions versions = LoadVersions();

    // A new file holds no old data to fix, so only the versions are recorded and neither recovery
    // operations nor fixes run.
    if (!existed) {
        auto persist = PersistVersions(database, versions);
        co_await persist;
        co_return;
    }

    auto read = database.GetTable<DataMigrationDao>();
    const auto saved = ToMap(co_await read);
    auto savedApplication = saved.find(ApplicationPackage);
    const std::string savedVersion = savedApplication != saved.end() ? savedApplication->second : "0.0.0";

    // Placed before the version check, so recovery also runs when the application version has not
    // changed.
    auto recovery = RunOperations(RecoveryOperations(), provider, savedVersion, versions.application);
    co_await recovery;

    // Only the application's version decides whether to go on. If it is the same or older, a
    // package that changed by itself neither triggers its fixes nor gets its new version recorded.
    if (!(SemanticVersion::Parse(versions.application) > SemanticVersion::Parse(savedVersion))) co_return;

    // OnlyRegisterVersion skips the fixes but still records the new versions below, so a later
    // Update run no longer selects the fixes passed over here.
    if (option == DataMigrationOptions::Update) {
        const auto fixes = GetFixesToApply(saved, versions);
        if (!fixes.empty()) {
            auto before =
                RunOperations(BeforeMigrationOperations(), provider, savedVersion, versions.application);
            co_await before;
            auto apply = ApplyFixes(fixes, provider);
            co_await apply;
        }
    }
    auto persist = PersistVersions(database, versions);
    co_await persist;
}

// Records the current version of the application and of each listed package. A first-installation
// row is added only for names that had none when the table was read, which preserves the version
// that first used the file.
engine::Task<> DataMigration::PersistVersions(IDatabase& database, const PackageVersions& versions) {
    // Copied into the frame: the caller's list may be gone when this resumes.
    const PackageVersions current = versions;
    auto read = database.GetTable<FirstInstallationDao>();
    const auto first = ToMap(co_await read);
    if (!first.count(ApplicationPackage)) {
        database.InsertData(FirstInstallationDao{ApplicationPackage, current.application}).Forget();
    }
    database.InsertData(DataMigrationDao{ApplicationPackage, current.application}).Forget();
    for (const auto& [name, version] : current.packages) {
        if (!first.count(name)) database.InsertData(FirstInstallationDao{name, version}).Forget();
        database.InsertData(DataMigrationDao{name, version}).Forget();
    }
}

engine::Task<> DataMigration::RunOperations(const std::vector<DatabaseOperation>& operations,
                                            IDatabaseProvider& provider, const std::string& oldVersion,
                                            const std::string& newVersion) {
    // Sorting a copy leaves the shared list in its added order and keeps the iteration valid if an
    // operation adds another while this is suspended.
    std::vector<DatabaseOperation> ordered = operations;
    // Lower priorities run first and ties keep their order: priorities 5, 0, 5 run as 0, the first
    // 5, then the second 5.
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const DatabaseOperation& a, const DatabaseOperation& b) { return a.Priority < b.Priority; });
    const std::string from = oldVersion, to = newVersion;
    for (const auto& operation : ordered) {
        auto run = operation.Run(provider, from, to);
        co_await run;
    }
}

// Runs the fixes strictly one after another, so each sees the results of those before it. An error
// leaves the loop and the remaining fixes do not run; earlier ones are not undone here and are
// selected again next time, so a fix should tolerate running twice.
engine::Task<> DataMigration::ApplyFixes(const std::vector<DataMigrationMethod>& fixes,
                                         IDatabaseProvider& provider) {
    const std::vector<DataMigrationMethod> list = fixes;
    for (const auto& fix : list) {
        auto run = fix.Invoke(provider);
        co_await run;
    }
}

// The returned function owns the access object and rebuilds the list on each call. A missing
// "Application" entry becomes an empty version, which LoadVersions turns into an error.
DataMigration::VersionSource DataMigration::FromPackageVersionAccess(
    ZizivodiVuruv::Logging::PackageVersionAccess access) {
    return [access = std::move(access)] {
        PackageVersions versions;
        versions.application = access.GetVersionForPackage("Application").value_or("");
        for (const auto& info : access) versions.packages.emplace_back(info.PackageName, info.PackageVersion);
        return versions;
    };
}

}  // namespace ZizivodiVuruv::Database
