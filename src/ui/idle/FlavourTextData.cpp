/*
 * Turns the JSON asset of talk lines into groups per pet shop and picks the lines valid for a
 * level. Load fetches the asset and hands it to FromJson, which checks each field as it reads it
 * and throws at the first wrong one; Load catches that, logs it and returns an object without
 * lines. A query then goes from the shop key to its group and from there to the level test of each
 * cue.
 */
#include "ui/idle/FlavourTextData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/BundleResources.h"
#include "engine/bundles/Asset.h"
#include "engine/core/Log.h"

namespace Voredude::Idle {

namespace {

// The where argument is the path to the object, put before the key in the error, as in
// "FlavourTextData.flavourTextGroups[0].petShopKey must be a text".
std::string Text(const nlohmann::json& o, const char* key, const std::string& where) {
    if (!o.is_object() || !o.contains(key) || !o[key].is_string())
        throw std::invalid_argument(where + "." + key + " must be a text");
    return o[key].get<std::string>();
}

// Returns a reference into the given JSON, so that document has to outlive the result.
const nlohmann::json& List(const nlohmann::json& o, const char* key, const std::string& where) {
    if (!o.is_object() || !o.contains(key) || !o[key].is_array())
        throw std::invalid_argument(where + "." + key + " must be a list");
    return o[key];
}

}  // namespace

// Both ends count: the range 3 to 5 takes levels 3, 4 and 5, while 3 to -1 takes level 3 and
// everything above.
bool FlavourTextData::FlavourTextGroup::IsValid(const FlavourText& text, int level) {
    const auto& range = text.AvailableLevelRange();
    if (!HasMaxLevel(text)) return range.Min <= level;
    return range.Min <= level && level <= range.Max;
}

std::vector<std::string> FlavourTextData::FlavourTextGroup::GetValidFlavourTexts(int level) const {
    std::vector<std::string> valid;
    for (const auto& cue : _flavourTextCues)
        if (IsValid(cue, level)) valid.push_back(cue.TableEntry());
    return valid;
}

// A second group with the same shop key is never reached, and an unknown key gives an empty list.
std::vector<std::string> FlavourTextData::GetValidFlavourTexts(int level,
                                                               const std::string& petShopKey) const {
    for (const auto& group : _flavourTextGroup)
        if (group.PetShopKey() == petShopKey) return group.GetValidFlavourTexts(level);
    return {};
}

FlavourTextData FlavourTextData::FromJson(const nlohmann::json& data) {
    FlavourTextData out;
    const std::string where = AssetName;
    for (const auto& key : List(data, "characterTableKeys", where)) {
        if (!key.is_string()) throw std::invalid_argument(where + ".characterTableKeys holds a non-text");
        out._characterTableKeys.push_back(key.get<std::string>());
    }
    const auto& groups = List(data, "flavourTextGroups", where);
    for (size_t g = 0; g < groups.size(); ++g) {
        const std::string at = where + ".flavourTextGroups[" + std::to_string(g) + "]";
        FlavourTextGroup group;
        group._petShopKey = Text(groups[g], "petShopKey", at);
        const auto& cues = List(groups[g], "flavourTextCues", at);
        for (size_t c = 0; c < cues.size(); ++c) {
            const std::string cueAt = at + ".flavourTextCues[" + std::to_string(c) + "]";
            FlavourText cue;
            cue._tableEntry = Text(cues[c], "tableEntry", cueAt);
            const auto& range = List(cues[c], "availableLevelRange", cueAt);
            // A number written as 3.0 is refused too, since JSON parsing makes it a float.
            if (range.size() != 2 || !range[0].is_number_integer() || !range[1].is_number_integer())
                throw std::invalid_argument(cueAt + ".availableLevelRange must be two whole numbers");
            cue._availableLevelRange = {range[0].get<int>(), range[1].get<int>()};
            // The -1 has to be let through first, or an open range such as 5 to -1 would count as
            // reversed; 5 to 5 is a valid single level.
            if (cue._availableLevelRange.Max != -1 &&
                cue._availableLevelRange.Max < cue._availableLevelRange.Min)
                throw std::invalid_argument(cueAt + ".availableLevelRange ends before it starts");
            group._flavourTextCues.push_back(std::move(cue));
        }
        out._flavourTextGroup.push_back(std::move(group));
    }
    return out;
}

std::shared_ptr<const FlavourTextData> FlavourTextData::Load() {
    auto asset = ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAsset<engine::JsonAsset>(
        BundleName, AssetName);
    if (!asset) {
        engine::Log::Error(std::string("[FlavourTextData] No asset ") + AssetName + " in bundle " +
                           BundleName);
        // An empty object instead of null, so callers can ask it for lines without a test.
        return std::make_shared<FlavourTextData>();
    }
    // One wrong field costs all the lines: a half-read result is dropped with the exception.
    try {
        return std::make_shared<FlavourTextData>(FromJson(asset->Data()));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[FlavourTextData] ") + e.what() + "; the map shows no flavour texts");
        return std::make_shared<FlavourTextData>();
    }
}

}  // namespace Voredude::Idle
