#pragma once
// The version tables present in every database file.
#include <string>

#include "persistence/RecordDescriptor.h"

namespace ZizivodiVuruv::Database {

// The version of each package (and of "Application") that last registered this file.
struct DataMigrationDao {
    std::string Package;
    std::string Version;

    static RecordDescriptor<DataMigrationDao> Describe() {
        return Table<DataMigrationDao>("DataMigrationDao", PrimaryKey("Package", &DataMigrationDao::Package),
                                       Column("Version", &DataMigrationDao::Version));
    }
};

// The version of each package (and of "Application") that registered this file first; never rewritten.
struct FirstInstallationDao {
    std::string Package;
    std::string Version;

    static RecordDescriptor<FirstInstallationDao> Describe() {
        return Table<FirstInstallationDao>("FirstInstallationDao",
                                           PrimaryKey("Package", &FirstInstallationDao::Package),
                                           Column("Version", &FirstInstallationDao::Version));
    }
};

}  // namespace ZizivodiVuruv::Database
