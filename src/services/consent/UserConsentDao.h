#pragma once
// The stored answer: table "UserConsentDao" of the library database "GameData.db", at most one
// row, Id 0.
#include "engine/core/Task.h"
#include "persistence/IDatabase.h"
#include "persistence/RecordDescriptor.h"
#include "services/consent/ConsentStatus.h"

namespace ZizivodiVuruv {

struct UserConsentDao {
    int Id = 0;
    ConsentStatus UserConsent = ConsentStatus::NotAnswered;

    // The answer in row 0; NotAnswered when there is no row (or it holds no known answer).
    // Fails with the read's error.
    static engine::Task<ConsentStatus> GetCurrentConsentStatus(Database::IDatabase& database);
    // Inserts or replaces row 0; queued, not awaited.
    static void SetConsentStatus(Database::IDatabase& database, ConsentStatus newConsent);

    static Database::RecordDescriptor<UserConsentDao> Describe() {
        using namespace Database;
        return Table<UserConsentDao>("UserConsentDao", PrimaryKey("Id", &UserConsentDao::Id),
                                     Column("UserConsent", &UserConsentDao::UserConsent));
    }
};

}  // namespace ZizivodiVuruv
