#pragma once
// One currency kind, a designer data asset of the bundle "currencies". Two currencies are the
// same when they are the same asset; the wallet and its table compare them by id.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>

#include "engine/bundles/Asset.h"

namespace Voredude::Currencies {

class CurrencyType : public engine::Asset {
public:
    explicit CurrencyType(std::string id = "currency_id", std::string icon = {}, bool isSoft = false)
        : _icon(std::move(icon)), _id(std::move(id)), _isSoft(isSoft) {}

    // Designer data: { "id": text, "icon": sprite name, "isSoft": bool }; a missing id stays
    // "currency_id". Throws nlohmann::json::exception on a field of the wrong kind.
    static std::shared_ptr<CurrencyType> FromJson(const nlohmann::json& data);

    const std::string& Icon() const { return _icon; }
    const std::string& Id() const { return _id; }
    bool IsSoft() const { return _isSoft; }

private:
    std::string _icon;
    std::string _id;
    bool _isSoft;
};

}  // namespace Voredude::Currencies
