#pragma once
// A text asset: a named text read from the data folder.
#include <optional>
#include <string>

namespace ZizivodiVuruv::RoduvoLocalization {

struct TextAsset {
    std::string name;
    std::string text;
    const std::string& bytes() const { return text; }

    // Reads "<data>/<relative>"; nothing when the path is unsafe or the file cannot be read.
    static std::optional<TextAsset> Load(const std::string& relative, std::string name);
};

}  // namespace ZizivodiVuruv::RoduvoLocalization
