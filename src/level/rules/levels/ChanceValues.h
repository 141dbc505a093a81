#pragma once
// Level-definition helpers shared with the rules that read a level: a pair of values for the
// first and the second chance, and the hooks of a second chance.
namespace Voredude::Gameplay::Levels {

template <typename T>
class ChanceValues {
public:
    ChanceValues() = default;
    ChanceValues(T firstChance, T secondChance) : FirstChance(firstChance), SecondChance(secondChance) {}
    virtual ~ChanceValues() = default;

    T FirstChance{};
    T SecondChance{};
};

class ISecondChanceHandler {
public:
    virtual ~ISecondChanceHandler() = default;
    // A second chance is about to be offered.
    virtual void SetupSecondChance() = 0;
    // It was accepted.
    virtual void HandleSecondChance() = 0;
};

}  // namespace Voredude::Gameplay::Levels
