#pragma once
// A tap target that stands for another one: a client being served is tapped to reach the
// station serving it.
namespace Voredude::Gameplay {

class IInteractable;

class IInteractableComposite {
public:
    virtual ~IInteractableComposite() = default;
    // What a tap on it orders instead; none while it stands for nothing.
    virtual IInteractable* OtherInteractable() = 0;
};

}  // namespace Voredude::Gameplay
