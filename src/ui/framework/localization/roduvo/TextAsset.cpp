/*
 * Loads a whole file into memory in binary mode, so line ends reach the parsers unchanged. A
 * rejected path and a file that does not open both give an empty optional.
 */
#include "ui/framework/localization/roduvo/TextAsset.h"

#include <fstream>
#include <sstream>

#include "engine/core/Folders.h"

namespace ZizivodiVuruv::RoduvoLocalization {

std::optional<TextAsset> TextAsset::Load(const std::string& relative, std::string name) {
    auto path = engine::SafeJoin(engine::Folders::StreamingAssetsPath(), relative);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return TextAsset{std::move(name), s.str()};
}

}  // namespace ZizivodiVuruv::RoduvoLocalization
