#pragma once
// Shows the second-chance offer. Exactly one of the two callbacks comes per offer: accepted
// once the offer screen has taken the price, refused once the player confirmed giving it up
// (or the offer could not be shown at all, so the level never waits for an answer that cannot
// come).
#include <functional>

namespace Voredude::Gameplay::Goals {

class IPostDefeatOfferDisplayer {
public:
    virtual ~IPostDefeatOfferDisplayer() = default;
    virtual void Display(std::function<void()> onAccepted, std::function<void()> onRefused) = 0;
    virtual void CloseScreen() = 0;
};

}  // namespace Voredude::Gameplay::Goals
