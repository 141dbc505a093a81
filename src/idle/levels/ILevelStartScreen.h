#pragma once
// What the openers of the level start screen hand it once the open has completed: the level
// progression it shows and begins (the screen itself is the interface's).
namespace Voredude::Idle::Levels {

class ILevelStarter;

class ILevelStartScreen {
public:
    virtual ~ILevelStartScreen() = default;
    virtual void Setup(ILevelStarter& levelStarter) = 0;
};

}  // namespace Voredude::Idle::Levels
