#pragma once
// The game's languages as buttons, each labelled in its own language. Every button but the
// selected language's is pressable; a check mark sits in the selected one. A press switches the
// game's language (saved, restored at the next start), and every localized text follows.
#include <string>
#include <vector>

#include "ui/framework/screens/UIScreen.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace Voredude::Localization {
class ILocalizationService;
}

namespace Voredude::Idle::UI {

class LanguageScreen : public Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "LanguageScreen";

    struct LocaleButton {
        engine::ui::Button* _button = nullptr;
        engine::ui::Text* _label = nullptr;
        std::string _locale;  // the locale's code
        engine::ui::Button* Button() const { return _button; }
        const std::string& Locale() const { return _locale; }
    };

    void Setup() override;
    void Dispose() override;

    // Designer fields.
    std::vector<LocaleButton> _localeButtons;
    engine::GameObject* _checkmark = nullptr;

protected:
    void OnDestroy() override;

private:
    void Unwire();
    void UpdateButtons();
    void ChangeLanguage(const std::string& code);

    Localization::ILocalizationService* _localizationService = nullptr;
    std::vector<uint64_t> listeners_;
};

}  // namespace Voredude::Idle::UI
