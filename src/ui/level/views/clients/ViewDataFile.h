#pragma once
// Reads one designer data file of the level views: data/views/<file> from the streaming assets,
// else from the source tree (tests point the streaming assets at their fixtures). A missing or
// unreadable file logs an error naming it and gives null JSON, so the caller keeps its defaults.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "BuildPaths.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Voredude::Gameplay::ViewData {

inline nlohmann::json ReadViewData(const std::string& file) {
    auto path = engine::Folders::StreamingAssetsPath() / "views" / file;
    if (!std::filesystem::exists(path))
        path = std::filesystem::path(PETSHOP_SOURCE_DATA_DIR) / "views" / file;
    std::ifstream in(path);
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Error("[ViewData] Cannot read " + path.string() + "; the defaults are used");
        return nullptr;
    }
    return json;
}

// Copies a text field when the file has one; a field of another kind is logged and skipped.
inline void ReadText(const nlohmann::json& json, const char* key, std::string& into,
                     const std::string& file) {
    if (!json.is_object() || !json.contains(key)) return;
    if (json[key].is_string())
        into = json[key].get<std::string>();
    else
        engine::Log::Error("[ViewData] " + file + ": '" + key + "' must be text; the default is kept");
}

inline void ReadNumber(const nlohmann::json& json, const char* key, float& into, const std::string& file) {
    if (!json.is_object() || !json.contains(key)) return;
    if (json[key].is_number())
        into = json[key].get<float>();
    else
        engine::Log::Error("[ViewData] " + file + ": '" + key + "' must be a number; the default is kept");
}

// "#RRGGBB" or "#RRGGBBAA"; none for anything else.
inline std::optional<engine::Color> ParseHexColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float parts[4] = {0, 0, 0, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int value = 0;
        for (size_t k = 1 + i * 2; k < 3 + i * 2; ++k) {
            const char c = text[k];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        parts[i] = static_cast<float>(value) / 255.f;
    }
    return engine::Color{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace Voredude::Gameplay::ViewData
