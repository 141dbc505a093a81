#pragma once
// What start-up needs of a loading screen: report progress without knowing its class.
namespace Voredude::UI {

class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;
    // The last progress reported, 0 to 1.
    virtual float Progress() const = 0;
    virtual void SetProgress(float progress) = 0;
};

}  // namespace Voredude::UI
