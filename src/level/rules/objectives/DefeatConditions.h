#pragma once
// Defeat conditions: each waits for one event class on the bus and, while armed (between Setup
// and Dispose), reports every such event as a defeat. What the event carries is not looked at.
#include <string>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/bundles/Asset.h"
#include "engine/core/Signal.h"

namespace Voredude::Gameplay::Goals {

// The presentation of one condition kind, an asset of the bundle "level-data";
// DefeatConditionType is the condition's class name (also the analytics "condition").
struct DefeatConditionData : engine::Asset {
    std::string DefeatConditionType;
    std::string Icon;
    std::string Description;
    bool ShowDefeatCondition = false;
    std::string TooltipLocalizationKey;
};

class IDefeatCondition {
public:
    virtual ~IDefeatCondition() = default;
    virtual engine::Signal<IDefeatCondition*>& OnDefeat() = 0;
    virtual const DefeatConditionData* Data() const = 0;
    virtual void Initialize(const DefeatConditionData* data) = 0;
    virtual void Setup() = 0;
    virtual void Dispose() = 0;
    // The class name, as level records name it.
    virtual std::string TypeName() const = 0;
};

template <typename T>
class DefeatCondition : public IDefeatCondition {
public:
    ~DefeatCondition() override { Dispose(); }

    engine::Signal<IDefeatCondition*>& OnDefeat() override { return _onDefeat; }
    const DefeatConditionData* Data() const override { return _data; }
    void Initialize(const DefeatConditionData* data) override { _data = data; }

    void Setup() override {
        if (_isActive) return;
        _isActive = true;
        if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>())
            events->template AddEventListener<T>(this, &DefeatCondition::HandleEvent);
    }
    void Dispose() override {
        if (!_isActive) return;
        _isActive = false;
        if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>())
            events->template RemoveEventListener<T>(this, &DefeatCondition::HandleEvent);
    }
    bool IsActive() const { return _isActive; }

private:
    void HandleEvent(T*) {
        if (_isActive) _onDefeat(this);
    }

    engine::Signal<IDefeatCondition*> _onDefeat;
    bool _isActive = false;
    const DefeatConditionData* _data = nullptr;
};

}  // namespace Voredude::Gameplay::Goals
