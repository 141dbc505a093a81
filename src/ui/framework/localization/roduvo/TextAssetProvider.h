#pragma once
// Provides the maker library's texts and languages map: the text asset "Localization" and the
// map "LanguagesMap" of the bundle "game-localization" (data/localization/game-localization/).
#include <memory>
#include <vector>

#include "engine/core/TaskFwd.h"
#include "ui/framework/localization/roduvo/ILocalization.h"

namespace Voredude::Localization {

class TextAssetProvider : public ZizivodiVuruv::RoduvoLocalization::ITextAssetProvider {
public:
    static constexpr const char* BundleFolder = "localization/game-localization";

    // Loads both; a missing or unreadable part is logged and left empty (no texts, or the
    // default map with "en"), so start-up goes on.
    static engine::Task<std::unique_ptr<TextAssetProvider>> Instantiate();

    std::vector<ZizivodiVuruv::RoduvoLocalization::TextAsset> GetLocalizationStrings() override;
    ZizivodiVuruv::RoduvoLocalization::LanguagesMap GetLanguagesMap() override { return languagesMap; }

    std::optional<ZizivodiVuruv::RoduvoLocalization::TextAsset> generalLocalizationStrings;
    ZizivodiVuruv::RoduvoLocalization::LanguagesMap languagesMap;
};

}  // namespace Voredude::Localization
