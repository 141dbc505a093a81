/*
 * Reads an asset into a fresh map that is returned only once every member was read, so a text that
 * throws halfway hands nothing to the caller.
 */
#include "ui/framework/localization/roduvo/LocalizationUtils.h"

namespace ZizivodiVuruv::RoduvoLocalization {

LocalizationDataMap LocalizationUtils::ParseJson(const TextAsset& asset) {
    auto j = nlohmann::ordered_json::parse(asset.text);
    LocalizationDataMap data;
    for (const auto& [language, texts] : j.items()) {
        auto& target = data[language];
        for (const auto& [key, text] : texts.items()) target[key] = text.get<std::string>();
    }
    return data;
}

}  // namespace ZizivodiVuruv::RoduvoLocalization
