/*
 * Runs the life of a subject's effects, from being applied, through ticking, to leaving the list.
 * Effects and listeners may change that list while they are being called, so Add and Tick give or
 * remember an id for each entry and look it up again instead of holding an iterator. An effect
 * leaves through Remove, through its own expiry or after a failed tick, and it is off the list
 * before OnEffectRemoved is raised.
 */
#include "core/StatusEffectsComponent.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace Voredude::StatusEffects {

void StatusEffectsComponent::Add(std::shared_ptr<StatusEffect> effect) {
    if (!effect || !effect->CanApply(_subject)) return;
    const std::uint64_t id = _nextId++;
    // Listed before Apply runs, so HasEffect already finds the effect from inside its own Apply.
    _statusEffects.push_back({id, effect, {}});
    try {
        effect->Apply(_subject);
        engine::Connection expired =
            effect->OnExpired.Connect([this](StatusEffect* expiring) { OnEffectExpired(expiring); });
        // Apply may have added or removed entries, which can invalidate iterators, and the same
        // object may be listed twice; only the id still points to this entry.
        auto entry = std::find_if(_statusEffects.begin(), _statusEffects.end(),
                                  [id](const Entry& e) { return e.id == id; });
        if (entry != _statusEffects.end()) {
            entry->expired = std::move(expired);
        } else {
            expired.Disconnect();  // Apply itself took the effect out again
        }
    } catch (...) {
        engine::Log::Error("Failed applying effect '" + effect->ToString() + "'. Reason:\n\n" +
                           engine::DescribeCurrentException());
        // A half-applied effect must not stay: its Remove would undo what was never done
        // (a bonus removed without having been added).
        std::erase_if(_statusEffects, [id](const Entry& e) { return e.id == id; });
        return;
    }
    OnEffectAdded.Emit(effect.get());
}

void StatusEffectsComponent::Remove(StatusEffect* effect) {
    auto entry = std::find_if(_statusEffects.begin(), _statusEffects.end(),
                              [effect](const Entry& e) { return e.effect.get() == effect; });
    if (entry == _statusEffects.end()) return;
    // This copy keeps the effect alive once erase drops the entry's reference.
    std::shared_ptr<StatusEffect> removed = entry->effect;
    _statusEffects.erase(entry);  // also stops listening to its expiry
    HandleRemoval(removed);
}

// If the effect's Remove throws, OnEffectRemoved is not raised, but the effect has already left
// the list.
void StatusEffectsComponent::HandleRemoval(const std::shared_ptr<StatusEffect>& effect) {
    try {
        effect->Remove();
        OnEffectRemoved.Emit(effect.get());
    } catch (...) {
        engine::Log::Error("Failed removing status effect '" + effect->ToString() + "'. Reason:\n\n" +
                           engine::DescribeCurrentException());
    }
}

void StatusEffectsComponent::OnEffectExpired(StatusEffect* effect) {
    auto entry = std::find_if(_statusEffects.begin(), _statusEffects.end(),
                              [effect](const Entry& e) { return e.effect.get() == effect; });
    if (entry == _statusEffects.end()) return;
    // The effect's own Remove is not called on expiry.
    std::shared_ptr<StatusEffect> expired = entry->effect;
    _statusEffects.erase(entry);
    OnEffectRemoved.Emit(expired.get());
}

bool StatusEffectsComponent::HasEffect(std::type_index type) const {
    return std::any_of(_statusEffects.begin(), _statusEffects.end(),
                       [type](const Entry& e) { return std::type_index(typeid(*e.effect)) == type; });
}

void StatusEffectsComponent::Tick(float deltaTime) {
    // With ids 1, 2 and 3 listed, if effect 1 removes 2 and adds 4 while ticking, 2 is skipped, 3
    // is ticked and 4 waits for the next Tick.
    std::vector<std::uint64_t> ids;
    ids.reserve(_statusEffects.size());
    for (const auto& entry : _statusEffects) ids.push_back(entry.id);

    for (std::uint64_t id : ids) {
        auto entry = std::find_if(_statusEffects.begin(), _statusEffects.end(),
                                  [id](const Entry& e) { return e.id == id; });
        if (entry == _statusEffects.end()) continue;  // left during an earlier effect's tick
        // Holds the effect through its own tick, which may expire it and erase the entry; the
        // catch block still needs it.
        std::shared_ptr<StatusEffect> effect = entry->effect;
        try {
            effect->Tick(deltaTime);
        } catch (...) {
            engine::Log::Error("Failed to update effect '" + effect->ToString() + "'. Reason:\n\n" +
                               engine::DescribeCurrentException());
            Remove(effect.get());
        }
    }
}

}  // namespace Voredude::StatusEffects
