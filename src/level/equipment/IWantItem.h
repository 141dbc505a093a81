#pragma once
// Something that accepts food items (the pet).
namespace Voredude::Gameplay {

class Item;

class IWantItem {
public:
    virtual ~IWantItem() = default;
    virtual bool WantsItem(Item* item) = 0;
    // Takes the item; the receiver destroys it.
    virtual void GiveItem(Item* item) = 0;
};

}  // namespace Voredude::Gameplay
