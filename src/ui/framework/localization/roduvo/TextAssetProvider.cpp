/*
 * Loads one text asset and one languages map from a bundle folder into a new provider,
 * independently of each other, so a failure in one leaves the other usable; the getters then hand
 * out copies.
 */
#include "ui/framework/localization/roduvo/TextAssetProvider.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Task.h"

namespace Voredude::Localization {

using namespace ZizivodiVuruv::RoduvoLocalization;

engine::Task<std::unique_ptr<TextAssetProvider>> TextAssetProvider::Instantiate() {
    auto provider = std::make_unique<TextAssetProvider>();
    const std::string folder = BundleFolder;
    provider->generalLocalizationStrings = TextAsset::Load(folder + "/Localization.json", "Localization");
    if (!provider->generalLocalizationStrings) {
        engine::Log::Error(
            "[Localization] The text asset \"Localization\" of \"game-localization\" is missing");
    }
    auto map = TextAsset::Load(folder + "/LanguagesMap.json", "LanguagesMap");
    try {
        // Thrown inside the try so that an absent file takes the same path as malformed JSON: one
        // log line, and the map keeps its default value.
        if (!map) throw std::runtime_error("the file is missing");
        provider->languagesMap = LanguagesMap::FromJson(nlohmann::json::parse(map->text));
    } catch (const std::exception& e) {
        engine::Log::Error(
            std::string("[Localization] The languages map of \"game-localization\" cannot be read: ") +
            e.what());
    }
    co_return provider;
}

// Gives one element, or an empty list when the load failed.
std::vector<TextAsset> TextAssetProvider::GetLocalizationStrings() {
    std::vector<TextAsset> list;
    if (generalLocalizationStrings) list.push_back(*generalLocalizationStrings);
    return list;
}

}  // namespace Voredude::Localization
