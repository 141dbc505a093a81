/*
 * Reads the login bonus from JSON into a Cost. FromFile checks the file entry by entry and throws
 * at the first fault, so a partly read bonus never comes out. Load turns such a throw into a
 * logged error and an empty bonus, for which the title shows no bubble.
 */
#include "ui/idle/front/LoginData.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "economy/currencies/CurrencyProvider.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"

namespace Voredude::Idle::UI {

// The title advertises just this one number, so the order of the entries in the file decides which
// amount is seen.
int32_t LoginData::FirstAmount() const {
    const auto& entries = _loginBonus.CostData();
    return entries.empty() ? 0 : entries.front().Cost;
}

LoginData LoginData::FromFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("'" + file.string() + "' cannot be read");
    nlohmann::json json;
    try {
        in >> json;
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("'" + file.string() + "' is not JSON: " + e.what());
    }
    if (!json.is_object() || !json.contains("loginBonus") || !json["loginBonus"].is_array())
        throw std::runtime_error("'" + file.string() + "' needs a list \"loginBonus\"");
    std::vector<Currencies::Cost::Data> entries;
    for (const auto& entry : json["loginBonus"]) {
        if (!entry.is_object() || !entry.contains("currency") || !entry["currency"].is_string() ||
            !entry.contains("amount") || !entry["amount"].is_number_integer())
            throw std::runtime_error("'" + file.string() +
                                     "': each bonus entry needs a \"currency\" and a whole \"amount\"");
        const auto id = entry["currency"].get<std::string>();
        const auto* currency = Currencies::CurrencyProvider::Find(id);
        if (!currency)
            throw std::runtime_error("'" + file.string() + "' names the unknown currency '" + id + "'");
        // Read as 64 bits so that the range check comes before the narrowing: 3000000000 is
        // refused instead of wrapping. Both limits are themselves allowed, and an entry of 0 is
        // kept here but skipped when the wallet rows are built.
        const auto amount = entry["amount"].get<int64_t>();
        if (amount < 0 || amount > 1'000'000)
            throw std::runtime_error("'" + file.string() + "': the amount of '" + id + "' is out of range");
        entries.push_back({currency, static_cast<int32_t>(amount)});
    }
    LoginData data;
    data._loginBonus.SetCost(std::move(entries));
    return data;
}

LoginData LoginData::Load() {
    const auto file = engine::Folders::StreamingAssetsPath() / "resources" / "Login" / "LoginData.json";
    try {
        return FromFile(file);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[LoginData] No login bonus: ") + e.what());
        return LoginData{};
    }
}

}  // namespace Voredude::Idle::UI
