#pragma once
// How much of a screen shows: on view and taking input, on view only, or not at all.
namespace Voredude::UI {

enum class VisibilityState { Interactable = 0, Visible = 1, Hidden = 2 };

}  // namespace Voredude::UI
