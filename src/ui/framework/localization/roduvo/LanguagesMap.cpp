/*
 * Builds the languages map from JSON in which each field may be absent: an entry without "Active"
 * is still added but counts as inactive. A field of the wrong type makes the JSON library throw.
 */
#include "ui/framework/localization/roduvo/LanguagesMap.h"

#include <nlohmann/json.hpp>

namespace ZizivodiVuruv::RoduvoLocalization {

LanguagesMap LanguagesMap::FromJson(const nlohmann::json& j) {
    LanguagesMap map;
    map.DefaultLanguageName = j.value("DefaultLanguageName", std::string("en"));
    if (j.contains("Languages")) {
        for (const auto& l : j.at("Languages")) {
            map.Languages.push_back({l.value("SystemLanguage", std::string()),
                                     l.value("LanguageName", std::string()), l.value("Active", false)});
        }
    }
    return map;
}

}  // namespace ZizivodiVuruv::RoduvoLocalization
