#include "services/consent/UserConsentDao.h"

namespace ZizivodiVuruv {

engine::Task<ConsentStatus> UserConsentDao::GetCurrentConsentStatus(Database::IDatabase& database) {
    // Named first: g++ 12 destroys a temporary made inside co_await twice.
    std::string key = "Id";
    engine::SqlValue id(0);
    auto row = co_await database.GetObjectOrDefault<UserConsentDao>(std::move(key), std::move(id));
    if (!row) co_return ConsentStatus::NotAnswered;
    switch (row->UserConsent) {
        case ConsentStatus::Agreed:
        case ConsentStatus::Refused:
            co_return row->UserConsent;
        default:
            // Any other number is no answer the game ever stored: ask again.
            co_return ConsentStatus::NotAnswered;
    }
}

void UserConsentDao::SetConsentStatus(Database::IDatabase& database, ConsentStatus newConsent) {
    database.InsertData(UserConsentDao{0, newConsent}).Forget();
}

}  // namespace ZizivodiVuruv
