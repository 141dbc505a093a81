#pragma once
// The name prompt (scene "PlayerNameScreen"): asks the player for a name. The done button takes
// taps only while the field holds a character; done sends PlayerNameSetEvent with the typed
// text (the idle player manager saves it) and returns. A name given before shows in the field.
// Its four texts are entries of its string table, looked up again when the language changes.
#include <memory>
#include <string>

#include "engine/core/Signal.h"
#include "engine/ui/UiEvent.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui
namespace Voredude::Localization {
class ILocalizationService;
}
namespace Voredude::SaveService {
class ISaveService;
}
namespace Voredude {
class IEventManager;
}

namespace Voredude::Idle::UI {

class PlayerNameScreen : public ::Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "PlayerNameScreen";
    static constexpr const char* TableName = "PlayerNameScreen";
    void Setup() override;
    void Dispose() override;
    static void Build(engine::Scene& scene);

    // Designer fields.
    std::string _tableReference = TableName;
    engine::ui::Button* _doneButton = nullptr;
    engine::ui::InputField* _nameInputField = nullptr;
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _descriptionText = nullptr;
    engine::ui::Text* _nameHolderLabelText = nullptr;
    engine::ui::Text* _doneButtonText = nullptr;

private:
    void HandleDone();
    void HandleInput(const std::string& text);
    void LocalizeTexts();

    Localization::ILocalizationService* _localizationService = nullptr;
    SaveService::ISaveService* _saveService = nullptr;
    IEventManager* _eventManager = nullptr;
    std::string _titleKey, _descriptionKey, _nameHolderKey, _doneKey;
    Gameplay::UI::ClickBindings _handlers;
    engine::ui::UiEvent<std::string>::ListenerId _inputListener = 0;
    engine::ScopedConnection _localeChanged;
    // Cleared on dispose: a lookup that ends after it touches nothing.
    std::shared_ptr<bool> _alive;
};

}  // namespace Voredude::Idle::UI
