#pragma once
// Data migration: every database file records which application and package versions used it
// (DataMigrationDao: the latest, FirstInstallationDao: the first). When a newer application
// opens an existing file with the option Update, the data fixes registered for the versions in
// between run once against it, before anyone else may use it.
//
// Data fixes are registered at namespace scope in the file that owns them:
//
//   REGISTER_DATA_MIGRATION_METHOD("Application", "1.4.1", AdvertisementSaveDataSerializer,
//                                  PlacementIdAsPrimaryKey);
//
// A fix is a static function taking nothing or the IDatabaseProvider& and returning void or an
// engine::Task<>. It reaches the database with GetDatabase(true).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/PackageVersionAccess.h"
#include "engine/core/Task.h"
#include "engine/core/TypeName.h"
#include "persistence/DataMigrationDao.h"
#include "persistence/IDatabaseProvider.h"

namespace ZizivodiVuruv::Database {

inline constexpr const char* ApplicationPackage = "Application";

// The current versions: the application's own, and the package version list in its order.
struct PackageVersions {
    std::string application;
    std::vector<std::pair<std::string, std::string>> packages;  // (package name, version)

    // The version of the first entry of that name, exactly; none when there is none.
    std::optional<std::string> GetVersionForPackage(const std::string& packageName) const;
};

// One registered data fix.
struct DataMigrationMethod {
    std::string Package;
    std::string Version;
    std::string MethodName;
    std::string ClassName;  // full name of the class that declares it
    std::function<engine::Task<>(IDatabaseProvider&)> Invoke;
};

template <typename F>
DataMigrationMethod MakeDataMigrationMethod(std::string package, std::string version, std::string methodName,
                                            std::string className, F function) {
    DataMigrationMethod m{
        std::move(package), std::move(version), std::move(methodName), std::move(className), {}};
    m.Invoke = [function](IDatabaseProvider& provider) -> engine::Task<> {
        if constexpr (std::is_invocable_v<F, IDatabaseProvider&>) {
            using R = std::invoke_result_t<F, IDatabaseProvider&>;
            if constexpr (std::is_same_v<R, engine::Task<>>) {
                return function(provider);
            } else {
                function(provider);
                return engine::CompletedTask();
            }
        } else {
            using R = std::invoke_result_t<F>;
            if constexpr (std::is_same_v<R, engine::Task<>>) {
                return function();
            } else {
                function();
                return engine::CompletedTask();
            }
        }
    };
    return m;
}

// The registration table of data fixes, in place of discovery by attribute. Fixes registered
// with the macro are listed in the order the program's static initialisation adds them.
class DataMigrationMethods {
public:
    static int Add(DataMigrationMethod method);  // returns an id for Remove
    static void Remove(int id);
    static std::vector<DataMigrationMethod> All();
};

// Fixes by package (in the order first added), then by version.
class FixesCollection {
public:
    void AddFix(const std::string& package, const std::string& version, const DataMigrationMethod& method);
    const std::vector<std::string>& Packages() const { return packages_; }
    // The package's version strings, ascending by version precedence (stable).
    std::vector<std::string> GetFixesFor(const std::string& package) const;
    const std::vector<DataMigrationMethod>& GetFixesFor(const std::string& package,
                                                        const std::string& version) const;

private:
    std::vector<std::string> packages_;
    std::map<std::string, std::vector<std::pair<std::string, std::vector<DataMigrationMethod>>>> collection_;
};

using DatabaseOperationTask = std::function<engine::Task<>(IDatabaseProvider&, const std::string& oldVersion,
                                                           const std::string& newVersion)>;

struct DatabaseOperation {
    int Priority = 0;
    DatabaseOperationTask operation;
    engine::Task<> Run(IDatabaseProvider& provider, const std::string& oldVersion,
                       const std::string& newVersion) const {
        return operation(provider, oldVersion, newVersion);
    }
};

class DataMigration {
public:
    // Where the current versions come from (the application version and the package version
    // list); start-up sets it before the first provider is made. A run without one fails.
    using VersionSource = std::function<PackageVersions()>;
    static void SetVersionSource(VersionSource source);
    // The source start-up uses: the built-in package version list, whose "Application" entry
    // is the application's version.
    static VersionSource FromPackageVersionAccess(ZizivodiVuruv::Logging::PackageVersionAccess access);

    // The run a provider starts when it is made; ends when the run is over or fails with the
    // first error (the versions are then left as they were).
    static engine::Task<> Run(IDatabaseProvider& databaseProvider, DataMigrationOptions dataMigrationOptions);

    // Process-wide operations run (ascending Priority, then order added) before the fixes and
    // on every run of an existing file. Nothing adds any yet.
    static std::vector<DatabaseOperation>& BeforeMigrationOperations();
    static std::vector<DatabaseOperation>& RecoveryOperations();

    // The fixes that an update from the saved versions to the current ones applies, in order.
    static std::vector<DataMigrationMethod> GetFixesToApply(
        const std::map<std::string, std::string>& savedVersions, const PackageVersions& current);

private:
    static engine::Task<> PersistVersions(IDatabase& database, const PackageVersions& versions);
    static engine::Task<> RunOperations(const std::vector<DatabaseOperation>& operations,
                                        IDatabaseProvider& provider, const std::string& oldVersion,
                                        const std::string& newVersion);
    static engine::Task<> ApplyFixes(const std::vector<DataMigrationMethod>& fixes,
                                     IDatabaseProvider& provider);
};

#define PETSHOP_DM_CONCAT_(a, b) a##b
#define PETSHOP_DM_CONCAT(a, b) PETSHOP_DM_CONCAT_(a, b)
#define REGISTER_DATA_MIGRATION_METHOD(package, version, Class, Method)  \
    static const int PETSHOP_DM_CONCAT(dataMigrationMethod_, __LINE__) = \
        ::ZizivodiVuruv::Database::DataMigrationMethods::Add(            \
            ::ZizivodiVuruv::Database::MakeDataMigrationMethod(          \
                package, version, #Method, ::engine::TypeNameOf<Class>(), &Class::Method))

}  // namespace ZizivodiVuruv::Database
