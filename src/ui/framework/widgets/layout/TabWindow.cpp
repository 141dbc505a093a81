/*
 * Start sets up and hides each tab, connects its press signal to ShowTab and opens the default
 * one. A click then passes the tab's index through OnButtonPressed to ShowTab, which hides the old
 * tab, shows the new one and emits OnTabChanged last, when CurrentTabIndex already gives the new
 * tab.
 */
#include "ui/framework/widgets/layout/TabWindow.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Voredude::UI {

void TabWindow::TabLink::Setup(int index) {
    _index = index;
    _buttonImage = _button ? dynamic_cast<engine::ui::Image*>(_button->TargetGraphic()) : nullptr;
    // Read before Show first swaps the sprite, because Reset later puts back whatever was found
    // here.
    _normalSprite = _buttonImage ? _buttonImage->GetSprite() : nullptr;
    Hook();
}

void TabWindow::TabLink::SetLink(engine::GameObject* panel, engine::ui::Button* button) {
    _panel = panel;
    _button = button;
    Hook();
}

void TabWindow::TabLink::Hook() {
    Unhook();
    if (!_button) return;
    hooked_ = _button;
    listener_ = hooked_->OnClick().AddListener([this] { OnButtonPressed.Emit(_index); });
}

void TabWindow::TabLink::Unhook() {
    // hooked_ remembers which button holds the listener, so it is removed from that one even after
    // SetLink has replaced _button.
    if (hooked_ && !hooked_->IsDestroyed()) hooked_->OnClick().RemoveListener(listener_);
    hooked_ = nullptr;
}

void TabWindow::TabLink::Show() {
    if (_buttonImage && _button) _buttonImage->SetSprite(_button->GetSpriteState().pressedSprite);
    if (_panel) _panel->SetActive(true);
}

void TabWindow::TabLink::Hide() {
    Reset();
    if (_panel) _panel->SetActive(false);
}

void TabWindow::TabLink::Reset() {
    if (_buttonImage) _buttonImage->SetSprite(_normalSprite);
}

void TabWindow::Start() {
    for (size_t i = 0; i < _tabLinks.size(); ++i) {
        TabLink& tab = _tabLinks[i];
        tab.Setup(static_cast<int>(i));
        tab.Hide();
        tab.OnButtonPressed.Connect([this](int index) { ShowTab(index); });
    }
    ShowTab(_defaultSelected);
}

void TabWindow::OnDestroy() {
    for (auto& tab : _tabLinks) tab.Unhook();
}

void TabWindow::ShowTab(int index) {
    if (index < 0 || index >= static_cast<int>(_tabLinks.size())) return;
    // Choosing the open tab again hides and reshows it, and OnTabChanged is emitted again.
    if (_currentTab) _currentTab->Hide();
    _currentTab = &_tabLinks[static_cast<size_t>(index)];
    _currentTab->Show();
    OnTabChanged.Emit(index);
}

int TabWindow::CurrentTabIndex() const {
    for (size_t i = 0; i < _tabLinks.size(); ++i) {
        if (&_tabLinks[i] == _currentTab) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace Voredude::UI
