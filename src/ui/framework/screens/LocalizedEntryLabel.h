#pragma once
// Shows one localization entry (table, entry) on the text of its object, through the
// ILocalizedTextSource registered in GameServices; follows locale changes. Without a source,
// or for a missing entry, the text keeps what it shows (the designer's wording).
#include <string>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Text;
}

namespace Voredude::UI {

class LocalizedEntryLabel : public engine::Behaviour {
public:
    void SetTableReference(const std::string& table, const std::string& entry);
    const std::string& Table() const { return table_; }
    const std::string& Entry() const { return entry_; }

    // Designer field: the text it fills (the text on its own object when unset).
    engine::ui::Text* _text = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh();
    std::string table_, entry_;
    engine::ScopedConnection localeChanged_;
};

}  // namespace Voredude::UI
