#pragma once
// The active status effects of one subject, in the order they were added. Failures inside
// an effect are logged and the effect leaves, so one faulty effect never stops the frame.
#include <cstdint>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/IHasStatusEffects.h"
#include "core/StatusEffect.h"
#include "engine/core/Signal.h"

namespace Voredude::StatusEffects {

class StatusEffectsComponent {
public:
    engine::Signal<StatusEffect*> OnEffectAdded;
    engine::Signal<StatusEffect*> OnEffectRemoved;

    explicit StatusEffectsComponent(IHasStatusEffects* subject) : _subject(subject) {}
    StatusEffectsComponent(const StatusEffectsComponent&) = delete;
    StatusEffectsComponent& operator=(const StatusEffectsComponent&) = delete;

    // Adds and applies the effect when it accepts the subject. An effect whose Apply fails
    // is taken out again at once and never counts as added.
    void Add(std::shared_ptr<StatusEffect> effect);
    // Removes the first occurrence of that object, calling its Remove.
    void Remove(StatusEffect* effect);
    // Removes the first effect whose class is exactly T.
    template <typename T>
    void Remove() {
        for (const auto& entry : _statusEffects) {
            if (typeid(*entry.effect) == typeid(T)) {
                Remove(entry.effect.get());
                return;
            }
        }
    }

    // Whether an effect of exactly that class is present.
    bool HasEffect(std::type_index type) const;
    // Whether an effect that is a T (that class or a subclass) is present.
    template <typename T>
    bool HasEffect() const {
        for (const auto& entry : _statusEffects) {
            if (dynamic_cast<const T*>(entry.effect.get()) != nullptr) return true;
        }
        return false;
    }

    // Ticks every effect present when the tick starts and still present when its turn
    // comes, once each; an effect whose tick fails is logged and removed.
    void Tick(float deltaTime);

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<StatusEffect> effect;
        engine::ScopedConnection expired;
    };

    void OnEffectExpired(StatusEffect* effect);
    void HandleRemoval(const std::shared_ptr<StatusEffect>& effect);

    IHasStatusEffects* _subject;
    std::vector<Entry> _statusEffects;
    std::uint64_t _nextId = 1;
};

}  // namespace Voredude::StatusEffects
