#pragma once
// A tapped explanation that the tooltip selector can show. Lower sort orders win.
namespace Voredude::UI {

class ITooltip {
public:
    virtual ~ITooltip() = default;
    virtual int SortOrder() const = 0;
    virtual bool IsInteractable() const = 0;
    virtual void Interact() = 0;
    virtual void Freeze() = 0;
    virtual void Hide() = 0;
};

}  // namespace Voredude::UI
