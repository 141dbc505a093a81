#pragma once
// The lines of character talk the map shows in a tooltip, per pet shop, each available within a
// range of that shop's level numbers (a Max of -1: no upper bound). The lines' texts live in the
// localisation tables named by CharacterTableKeys, searched in that order.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Voredude::Idle {

class FlavourTextData {
public:
    static constexpr const char* BundleName = "ui";
    static constexpr const char* AssetName = "FlavourTextData";

    struct LevelRange {
        int Min = 1;
        int Max = -1;
    };
    struct FlavourText {
        std::string _tableEntry;
        LevelRange _availableLevelRange;
        const std::string& TableEntry() const { return _tableEntry; }
        const LevelRange& AvailableLevelRange() const { return _availableLevelRange; }
    };
    struct FlavourTextGroup {
        std::string _petShopKey;
        std::vector<FlavourText> _flavourTextCues;
        const std::string& PetShopKey() const { return _petShopKey; }
        static bool HasMaxLevel(const FlavourText& text) { return text.AvailableLevelRange().Max != -1; }
        static bool IsValid(const FlavourText& text, int level);
        std::vector<std::string> GetValidFlavourTexts(int level) const;
    };

    // The lines of the first group of the shop, valid for the level number, in the group's order.
    std::vector<std::string> GetValidFlavourTexts(int level, const std::string& petShopKey) const;
    const std::vector<std::string>& CharacterTableKeys() const { return _characterTableKeys; }

    // Throws std::invalid_argument naming the field that is wrong.
    static FlavourTextData FromJson(const nlohmann::json& data);
    // The shipped lines; none (and a logged error naming the fault) when the asset is missing or
    // wrong.
    static std::shared_ptr<const FlavourTextData> Load();

    std::vector<std::string> _characterTableKeys;
    std::vector<FlavourTextGroup> _flavourTextGroup;
};

}  // namespace Voredude::Idle
