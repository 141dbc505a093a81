/*
 * Reads the looks from JSON and dresses a skeleton in one of them. FromJson resolves part and
 * category names into shared objects, and the look getters hand out pointers into the set. Setup
 * merges the look's skins, then draws one colour per category into _tints. Tints and the fade's
 * _currentAlpha meet in RefreshColors, which Setup calls once and Update calls while a fade runs.
 * The skeleton must be initialized before Setup, or no look is applied.
 */
#include "ui/level/views/clients/ClientAppearance.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Voredude::Gameplay::Clients::View {

namespace {
// Each channel is two hex digits divided by 255: "#FF8000" gives 1, 0.502, 0 and, with no alpha
// pair, alpha 1. A pair in which stoi finds no number throws, and the catch turns that into
// nullopt for FromJson to log.
std::optional<engine::Color> ParseColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    try {
        auto byte = [&](size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.f; };
        return engine::Color{byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 1.f};
    } catch (...) {
        return std::nullopt;
    }
}

// The looks follow the game's seed (`--seed`) without drawing from the game's own numbers: a
// stream of their own, seeded from a copy of the game's generator when the first look is made.
std::mt19937& EngineRandom() {
    // Built once, on the first call, so reseeding the game's generator later does not change this
    // stream.
    static std::mt19937 random{[] {
        engine::Random copy = engine::Random::Default();
        return static_cast<std::mt19937::result_type>(copy.NextUInt64());
    }()};
    return random;
}
}  // namespace

std::string PartVariation::Get() const {
    if (!PartAsset) return {};
    const int count = static_cast<int>(PartAsset->Variations.size());
    if (Variation < 0 || Variation >= count) {
        engine::Log::Error("Tried to get variation '" + std::to_string(Variation) + "/" +
                           std::to_string(count) + "' of '" + PartAsset->Name +
                           "'. Default will be returned instead");
        return count > 0 ? PartAsset->Variations.front() : std::string();
    }
    return PartAsset->Variations[static_cast<size_t>(Variation)];
}

AppearanceDataSet AppearanceDataSet::FromJson(const nlohmann::json& json) {
    AppearanceDataSet set;
    auto fail = [](const std::string& what) { engine::Log::Error("AppearanceDataSet: " + what); };
    std::map<std::string, std::shared_ptr<Part>> parts;
    std::map<std::string, std::shared_ptr<SlotCategory>> categories;
    if (!json.is_object()) {
        fail("the file is not an object");
        return set;
    }
    // Named before iterating: items() of a temporary would outlive it.
    const auto partsJson = json.value("parts", nlohmann::json::object());
    const auto categoriesJson = json.value("slotCategories", nlohmann::json::object());
    for (auto& [name, list] : partsJson.items()) {
        auto part = std::make_shared<Part>(Part{name, {}});
        for (auto& v : list)
            if (v.is_string()) part->Variations.push_back(v.get<std::string>());
        parts[name] = part;
    }
    for (auto& [name, list] : categoriesJson.items()) {
        auto category = std::make_shared<SlotCategory>(SlotCategory{name, {}});
        for (auto& v : list)
            if (v.is_string()) category->SlotNames.push_back(v.get<std::string>());
        categories[name] = category;
    }
    // Looks come last because they refer to the maps filled above. The shared pointers they copy
    // keep parts and categories alive once the maps are gone.
    for (auto& look : json.value("appearances", nlohmann::json::array())) {
        AppearanceData data;
        for (auto& p : look.value("parts", nlohmann::json::array())) {
            auto it = parts.find(p.value("part", std::string()));
            if (it == parts.end()) {
                fail("unknown part '" + p.value("part", std::string()) + "'");
                continue;
            }
            // Clamped at load so that Get finds a valid index: with 3 variations, -1 becomes 0 and
            // 5 becomes 2. A part without variations keeps its number, and Get then logs and
            // returns an empty name.
            int variation = std::max(0, p.value("variation", 0));
            const int count = static_cast<int>(it->second->Variations.size());
            if (count > 0 && variation >= count) {
                engine::Log::Error("Out of bounds variation '" + std::to_string(variation) + "/" +
                                   std::to_string(count) + "' detected for part '" + it->first +
                                   "'. Changing to max value");
                variation = count - 1;
            }
            data.Parts.push_back({it->second, variation});
        }
        for (auto& c : look.value("colors", nlohmann::json::array())) {
            auto it = categories.find(c.value("category", std::string()));
            if (it == categories.end()) {
                fail("unknown slot category '" + c.value("category", std::string()) + "'");
                continue;
            }
            CategoryColor color{it->second, {}};
            for (auto& text : c.value("colors", nlohmann::json::array())) {
                auto parsed = text.is_string() ? ParseColor(text.get<std::string>()) : std::nullopt;
                if (parsed)
                    color.Colors.push_back(*parsed);
                else
                    fail("a colour of '" + it->first + "' is not \"#RRGGBB[AA]\"");
            }
            // Kept even when no colour could be read: Setup then gives the category's slots alpha
            // 0.
            data.Colors.push_back(std::move(color));
        }
        set._appearances.push_back(std::move(data));
    }
    return set;
}

const AppearanceDataSet& AppearanceDataSet::Clients() {
    // Read once and kept until the program ends, so pointers to its looks stay valid between
    // clients.
    static const AppearanceDataSet set = [] {
        // The installed data, else the source tree's (tests point the streaming assets elsewhere).
        auto path = engine::Folders::StreamingAssetsPath() / "views" / "ClientAppearanceDataSet.json";
        if (!std::filesystem::exists(path))
            path = std::filesystem::path(PETSHOP_SOURCE_DATA_DIR) / "views" / "ClientAppearanceDataSet.json";
        std::ifstream in(path);
        // With exceptions turned off, bad JSON comes back as a discarded value; so does a file
        // that could not be opened, as its stream yields nothing.
        auto json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_discarded()) {
            engine::Log::Error("AppearanceDataSet: cannot read " + path.string());
            return AppearanceDataSet{};
        }
        return FromJson(json);
    }();
    return set;
}

const AppearanceData* AppearanceDataSet::GetAppearance(Random& random) const {
    if (_appearances.empty()) return nullptr;
    return &_appearances[static_cast<size_t>(random.Next(0, static_cast<int>(_appearances.size())))];
}

const AppearanceData* AppearanceDataSet::GetRandomAppearance() const {
    if (_appearances.empty()) return nullptr;
    // This range includes its upper end, unlike Random::Next, hence the -1; the empty check above
    // keeps it from wrapping around.
    std::uniform_int_distribution<size_t> pick(0, _appearances.size() - 1);
    return &_appearances[pick(EngineRandom())];
}

void ClientAppearance::Setup(const AppearanceData& appearance) {
    std::uniform_int_distribution<unsigned> seed;
    // A fresh seed for each call, so two clients given the same look can still differ in colours.
    Random random(seed(EngineRandom()));
    Setup(appearance, random);
}

void ClientAppearance::Setup(const AppearanceData& appearance, Random& random) {
    // Clears the previous look's tints, or slots that the new look does not name would keep them.
    // The fade is left alone, so a hidden client stays hidden when dressed again.
    Dispose();
    _appearanceData = &appearance;
    if (_skeleton == nullptr || !_skeleton->IsInitialized()) return;
    auto& skeleton = _skeleton->GetSkeleton();
    // Taken from EngineRandom rather than from random, so that the colours depend on the caller's
    // generator alone.
    std::uniform_int_distribution<int> skinNumber;
    engine::animation::Skin skin("Skin " + std::to_string(skinNumber(EngineRandom())));
    for (const auto& part : appearance.Parts) {
        auto name = part.Get();
        if (const auto* found = skeleton.Data().FindSkin(name))
            skin.AddSkin(*found);
        else
            engine::Log::Error("Couldn't find skin '" + name + "' in " + GetGameObject().Name());
    }
    skeleton.SetSkin(skin);
    // The reset follows the skin change and the animation is applied again on top of it; in the
    // reverse order the reset would undo the animation's slot changes. The tints are written after
    // both.
    skeleton.SetSlotsToSetupPose();
    _skeleton->GetAnimationState().Apply(skeleton);
    for (const auto& category : appearance.Colors) {
        // One draw serves the whole category, so its slots match. An empty list draws nothing and
        // leaves alpha 0, which RefreshColors treats as invisible. A slot named by two categories
        // takes the later one's colour.
        engine::Color color{0, 0, 0, 0};
        if (!category.Colors.empty())
            color =
                category
                    .Colors[static_cast<size_t>(random.Next(0, static_cast<int>(category.Colors.size())))];
        for (const auto& slot : category.Category->SlotNames) {
            if (skeleton.FindSlot(slot) == nullptr) {
                engine::Log::Error("Couldn't find slot '" + slot + "' in " + GetGameObject().Name());
                continue;
            }
            _tints[slot] = color;
        }
    }
    RefreshColors();
}

// Only forgets the tints; the slots keep their drawn colours until the next RefreshColors.
void ClientAppearance::Dispose() {
    _appearanceData = nullptr;
    _tints.clear();
}

// Starts from the present alpha, so Hide in the middle of a Show does not jump, though it still
// takes the full _fadeDuration.
void ClientAppearance::StartFade(float to) {
    _fading = true;
    _fadeFrom = _currentAlpha;
    _fadeTo = to;
    _fadeTime = 0;
}

void ClientAppearance::Update(float deltaTime) {
    if (!_fading) return;
    // With a duration of 0.5 and a fade from 1 to 0, 0.2 seconds give t = 0.4 and alpha 0.6. A
    // zero duration skips this block, and the next one ends the fade in the same Update.
    if (_fadeTime < _fadeDuration) {
        _fadeTime += deltaTime;
        const float t = _fadeDuration > 0 ? std::clamp(_fadeTime / _fadeDuration, 0.f, 1.f) : 1.f;
        _currentAlpha = _fadeFrom + (_fadeTo - _fadeFrom) * t;
    }
    if (_fadeTime >= _fadeDuration) {
        _currentAlpha = _fadeTo;
        _fading = false;
    }
    RefreshColors();
}

void ClientAppearance::RefreshColors() {
    if (_skeleton == nullptr || !_skeleton->IsInitialized()) return;
    auto& skeleton = _skeleton->GetSkeleton();
    for (auto& slot : skeleton.Slots()) {
        if (slot.data == nullptr) continue;
        auto it = _tints.find(slot.data->name);
        // An untinted slot starts from its setup colour, not from the one drawn last.
        engine::Color color = it != _tints.end() ? it->second : slot.data->color;
        // A category without colours stays invisible whatever the fade.
        const bool invisible = it != _tints.end() && it->second.a == 0;
        color.a = invisible ? 0.f : _currentAlpha;
        skeleton.SetSlotColor(slot.data->name, color);
    }
}

}  // namespace Voredude::Gameplay::Clients::View
