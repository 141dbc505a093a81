/*
 * Builds a currency asset from designer data. Each absent key takes its default, so an empty
 * object gives the id "currency_id", no icon and isSoft false; a key present as null still throws.
 */
#include "economy/currencies/CurrencyType.h"

#include <nlohmann/json.hpp>

namespace Voredude::Currencies {

std::shared_ptr<CurrencyType> CurrencyType::FromJson(const nlohmann::json& data) {
    std::string id = data.contains("id") ? data.at("id").get<std::string>() : std::string("currency_id");
    std::string icon = data.contains("icon") ? data.at("icon").get<std::string>() : std::string();
    bool isSoft = data.contains("isSoft") ? data.at("isSoft").get<bool>() : false;
    return std::make_shared<CurrencyType>(std::move(id), std::move(icon), isSoft);
}

}  // namespace Voredude::Currencies
