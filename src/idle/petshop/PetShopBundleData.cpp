/*
 * Builds a catalogue entry from its JSON asset, refusing one that lacks its key, scene or bundle
 * names and leaving absent name and picture texts empty.
 */
#include "idle/petshop/PetShopBundleData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Voredude::Idle::PetShop {

namespace {

// A JSON null counts as missing: it throws for a required field and gives an empty text for an
// optional one. A value of another type, such as 5, throws in both cases.
std::string Text(const nlohmann::json& data, const char* field, bool required) {
    auto it = data.find(field);
    if (it == data.end() || it->is_null()) {
        if (required) throw std::runtime_error(std::string("PetShopBundleData: '") + field + "' is missing");
        return {};
    }
    if (!it->is_string())
        throw std::runtime_error(std::string("PetShopBundleData: '") + field + "' must be a text");
    return it->get<std::string>();
}

}  // namespace

std::shared_ptr<PetShopBundleData> PetShopBundleData::FromJson(const nlohmann::json& data) {
    if (!data.is_object()) throw std::runtime_error("PetShopBundleData: the asset must be a JSON object");
    auto bundle = std::make_shared<PetShopBundleData>(
        Text(data, "petShopKey", true), Text(data, "sceneName", true), Text(data, "sceneBundleName", true),
        Text(data, "dataBundleName", true));
    // Text only demands that a required field is present, so a key without characters needs its
    // own check.
    if (bundle->PetShopKeyText().empty())
        throw std::runtime_error("PetShopBundleData: 'petShopKey' is empty");
    bundle->_rescuePetNameKey = Text(data, "rescuePetNameKey", false);
    bundle->_thumbnail = Text(data, "thumbnail", false);
    bundle->_icon = Text(data, "icon", false);
    bundle->_smallIcon = Text(data, "smallIcon", false);
    bundle->_dlcPreviewImage = Text(data, "dlcPreviewImage", false);
    return bundle;
}

}  // namespace Voredude::Idle::PetShop
