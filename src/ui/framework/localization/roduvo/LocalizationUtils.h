#pragma once
// JSON reading and the first-wins merge of language -> key -> text data.
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "engine/localization/CsvReader.h"
#include "ui/framework/localization/roduvo/TextAsset.h"

namespace ZizivodiVuruv::RoduvoLocalization {

using LocalizationDataMap = engine::localization::TextsByLanguage;

class LocalizationUtils {
public:
    // The asset's text read as {"<language>": {"<key>": "<text>"}}; throws on bad JSON or a
    // member that is not such an object.
    static LocalizationDataMap ParseJson(const TextAsset& asset);

    // Adds what target lacks; a key present in both keeps the target's value, and for
    // dictionaries inside dictionaries the same rule applies one level down.
    template <typename Map>
    static void MergeDictionaries(Map& target, const Map& source) {
        for (const auto& [key, value] : source) {
            auto it = target.find(key);
            if (it == target.end()) {
                target.emplace(key, typename Map::mapped_type(value));
            } else if constexpr (!std::is_convertible_v<decltype(value), std::string>) {
                MergeDictionaries(it->second, value);
            }
        }
    }
};

}  // namespace ZizivodiVuruv::RoduvoLocalization
