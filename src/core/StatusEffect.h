#pragma once
// Base of every timed or conditional effect on a subject (moods, services received, speed
// and performance bonuses, patience modifiers). Effects are shared objects: the component
// holds them by shared_ptr while they are active, and their makers may keep them too.
#include <functional>
#include <memory>
#include <string>

#include "core/TypeName.h"
#include "engine/core/Signal.h"

namespace Voredude {
class IHasStatusEffects;
}

namespace Voredude::StatusEffects {

class StatusEffect : public std::enable_shared_from_this<StatusEffect> {
public:
    // Handler signature of the effect events: a callback taking the effect.
    using Handler = std::function<void(StatusEffect*)>;

    engine::Signal<StatusEffect*> OnExpired;

    virtual ~StatusEffect() = default;

    // The subject the effect was applied to, or nullptr before that.
    IHasStatusEffects* Subject() const { return _subject; }

    // Base version remembers the subject.
    virtual void Apply(IHasStatusEffects* subject) { _subject = subject; }
    // Undoes the effect; base version does nothing.
    virtual void Remove() {}
    // One frame of the effect; base version does nothing.
    virtual void Tick(float deltaTime) { (void)deltaTime; }
    // Whether the effect may be added to that subject.
    virtual bool CanApply(IHasStatusEffects* subject) = 0;
    // The effect ends by itself: raises OnExpired with the effect.
    virtual void Expire() {
        // The holder usually drops its reference while handling the expiry; stay alive until
        // the event has been delivered.
        auto keepAlive = weak_from_this().lock();
        OnExpired.Emit(this);
    }

    // The effect's text in log lines: its full class name unless a class gives its own.
    virtual std::string ToString() const { return TypeFullNameOf(*this); }

private:
    IHasStatusEffects* _subject = nullptr;
};

}  // namespace Voredude::StatusEffects
