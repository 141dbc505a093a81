#pragma once
// The login bonus reaches the save as one write: the wallet with the bonus added and the core
// row with the bonus flag set are replaced in a single transaction of "SaveData.db", so a kill at
// any moment leaves either both (the bonus paid and marked) or neither, never a paid bonus that
// a later sign-in pays again. Only then are the two modules changed in memory; their own writes
// follow and store the same rows again.
#include <string>

namespace ZizivodiVuruv::Database {
class IDatabase;
}
namespace Voredude::SaveService {
class CoreSaveData;
}
namespace Voredude::Currencies {
class Cost;
class CurrencySaveData;
}  // namespace Voredude::Currencies

namespace Voredude::Idle::UI {

class LoginBonusWrite {
public:
    // `database` is the save file's database; without one the modules still change and write
    // themselves, one after the other, and a warning says so.
    static void Apply(ZizivodiVuruv::Database::IDatabase* database, SaveService::CoreSaveData& core,
                      Currencies::CurrencySaveData& wallet, const Currencies::Cost& bonus,
                      const std::string& transactionSource);
};

}  // namespace Voredude::Idle::UI
