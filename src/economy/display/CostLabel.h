#pragma once
// A label that shows a cost: each currency's sprite followed by its amount, three blanks
// between entries; a free cost shows the sprites and the localized "free" (its table, key
// "free"). Each Set writes its own text, so two labels set at once never share a buffer.
#include <string>

#include "economy/currencies/Cost.h"
#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Text;
}

namespace Voredude::Currencies::UI {

class CostLabel : public engine::Behaviour {
public:
    void Set(const Cost& cost);
    // The text Set made for a cost (what the label shows).
    static std::string TextFor(const Cost& cost, const std::string& tableName);

    // Designer fields.
    engine::ui::Text* _text = nullptr;
    std::string TableName = "Common";
};

}  // namespace Voredude::Currencies::UI
