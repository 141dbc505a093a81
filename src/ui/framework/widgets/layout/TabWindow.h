#pragma once
// Panels switched by a row of tab buttons, one panel shown at a time. The shown tab's button
// wears the pressed sprite of its sprite-swap settings. A tab's index is its place in
// `_tabLinks`; the list is fixed once the window has started.
#include <cstdint>
#include <deque>

#include "engine/core/Signal.h"
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace Voredude::UI {

class TabWindow : public engine::Behaviour {
public:
    class TabLink {
    public:
        engine::Signal<int> OnButtonPressed;

        // Remembers the index and the button image's sprite, and hooks the button's click.
        void Setup(int index);
        void Show();
        void Hide();
        // The button image back to its sprite from the set-up.
        void Reset();
        void SetLink(engine::GameObject* panel, engine::ui::Button* button);
        void Unhook();

        engine::ui::Button* _button = nullptr;
        engine::GameObject* _panel = nullptr;

    private:
        void Hook();
        int _index = 0;
        engine::ui::Image* _buttonImage = nullptr;
        engine::SpritePtr _normalSprite;
        engine::ui::Button* hooked_ = nullptr;
        uint64_t listener_ = 0;
    };

    engine::Signal<int> OnTabChanged;

    // Shows tab i (nothing for an index outside the list).
    void ShowTab(int index);
    int CurrentTabIndex() const;

    // Designer fields.
    std::deque<TabLink> _tabLinks;
    int _defaultSelected = 0;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    TabLink* _currentTab = nullptr;
};

}  // namespace Voredude::UI
