#pragma once
// Ties device languages to the language names of the text data. SystemLanguage is the
// device-language code ("en", "pt", ...).
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace ZizivodiVuruv::RoduvoLocalization {

struct Language {
    std::string SystemLanguage;
    std::string LanguageName;
    bool Active = false;
};

struct LanguagesMap {
    std::string DefaultLanguageName = "en";
    std::vector<Language> Languages;

    // {"DefaultLanguageName": "en", "Languages": [{"SystemLanguage", "LanguageName", "Active"}]}
    static LanguagesMap FromJson(const nlohmann::json& j);
};

}  // namespace ZizivodiVuruv::RoduvoLocalization
