/*
 * Translates an icon name through a fixed table, and lets a name outside the table through only if
 * the sprite set has it.
 */
#include "ui/level/views/StationIcons.h"

#include <map>

#include "engine/render/EmojiSprites.h"

namespace Voredude::Gameplay {

std::string StationIconSprite(const std::string& dataIcon) {
    // The station data names its icons as the art did; each stands for the nearest glyph.
    static const std::map<std::string, std::string> kIcons = {
        {"icon_bed", "bed"},           {"icon_bird", "bird"},
        {"icon_broom", "broom"},       {"icon_clinic", "stethoscope"},
        {"icon_clock", "clock"},       {"icon_coin", "coins"},
        {"icon_dog", "dog"},           {"icon_esthetics", "ribbon"},
        {"icon_grooming", "scissors"}, {"icon_heart", "hearts"},
        {"icon_lizard", "lizard"},     {"icon_mouse", "hamster"},
        {"icon_random", "question"},   {"icon_shower", "shower"},
        {"icon_slots", "basket"},      {"icon_surgery", "syringe"},
        {"icon_wish", "star"},
    };
    // A table hit is returned without asking the sprite set, so "icon_mouse" gives "hamster"
    // unchecked and every value in the table has to be an existing sprite name.
    if (auto it = kIcons.find(dataIcon); it != kIcons.end()) return it->second;
    return engine::EmojiSprites::Has(dataIcon) ? dataIcon : std::string();
}

}  // namespace Voredude::Gameplay
