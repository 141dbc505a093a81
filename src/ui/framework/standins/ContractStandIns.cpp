/*
 * Writes a cost as text, either as plain amounts with currency ids or as label markup with an
 * inline sprite before each amount. Both forms join the entries with one space and accept an entry
 * without a currency.
 */
#include "ui/framework/standins/ContractStandIns.h"

#include "economy/currencies/CurrencyType.h"
#include "engine/render/EmojiSprites.h"
#include "engine/ui/Text.h"

namespace Voredude::ViewKitStandIns {

std::string CurrencyStringExtensions::ToStringLiteral(const Currencies::Cost& cost) {
    std::string out;
    for (auto& d : cost.CostData()) {
        if (!out.empty()) out += " ";
        out += std::to_string(d.Cost) + " " + (d.Currency ? d.Currency->Id() : std::string());
    }
    return out;
}

namespace {

// The inline sprite of a currency icon: a sprite name, or the emoji glyph of one.
std::string SpriteNameOf(const std::string& icon) {
    // A known sprite name passes unchanged; otherwise the glyphs are searched for the name behind
    // the icon, and an icon that matches none is returned as it came.
    if (icon.empty() || engine::EmojiSprites::Has(icon)) return icon;
    for (const auto& name : engine::EmojiSprites::Names()) {
        if (engine::EmojiSprites::Glyph(name) == icon) return name;
    }
    return icon;
}

}  // namespace

void CostLabel::Set(const Currencies::Cost& cost) {
    if (!_text) return;
    // Tested first, so a free cost shows a word instead of its entries.
    if (cost.IsFree()) {
        _text->SetText("Free");
        return;
    }
    std::string out;
    for (auto& d : cost.CostData()) {
        if (!out.empty()) out += " ";
        out += "<sprite name=\"" + (d.Currency ? SpriteNameOf(d.Currency->Icon()) : std::string()) + "\"> " +
               std::to_string(d.Cost);
    }
    _text->SetText(out);
}

}  // namespace Voredude::ViewKitStandIns
