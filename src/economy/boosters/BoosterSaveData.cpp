/*
 * Moves booster values between the rows of a save, the entries of a module and the shared booster
 * assets. Deserialize fills entries from library defaults and rows; the first access through
 * Boosters() pushes them into the assets, and from then on Snapshot reads the assets instead.
 * gInUse names the one module holding the assets, so a second module taking over first makes the
 * holder store their values back.
 */
#include "economy/boosters/BoosterSaveData.h"

#include "economy/boosters/BoosterLibrary.h"
#include "engine/core/Log.h"
#include "persistence/save/SaveDataModuleSerializers.h"

namespace Voredude::Boosters::Save {

namespace {

// The module whose values the booster assets carry now.
BoosterSaveData* gInUse = nullptr;

}  // namespace

BoosterSaveData::BoosterSaveData(std::vector<Entry> entries) : _entries(std::move(entries)) {
    // These raw pointers stay valid because _entries owns the same boosters, also after Release
    // replaces the entries.
    for (const auto& e : _entries) _boosters.push_back(e.booster.get());
}

BoosterSaveData::BoosterSaveData(const std::vector<std::shared_ptr<Booster>>& boosters) {
    for (const auto& b : boosters) {
        if (b) _entries.push_back({b, b->Amount(), b->Fragments(), b->IsAvailable()});
    }
    for (const auto& e : _entries) _boosters.push_back(e.booster.get());
}

BoosterSaveData::~BoosterSaveData() {
    Release();
}

void BoosterSaveData::TakeOver() {
    if (_inUse) return;
    // The previous holder must copy its values out before the Setup calls below overwrite them.
    if (gInUse && gInUse != this) gInUse->Release();
    gInUse = this;
    _inUse = true;
    for (const auto& e : _entries) {
        e.booster->Setup(e.amount, e.fragments, e.isAvailable);
        // Connected after Setup, so giving a booster its loaded values does not mark this module
        // changed.
        _connections.emplace_back(e.booster->OnChanged.Connect([this](Booster*) { InvokeChanged(); }));
    }
}

void BoosterSaveData::Release() {
    if (!_inUse) return;
    // Must run while _inUse is still true; otherwise Snapshot would return the old entries and the
    // play since TakeOver would be lost.
    _entries = Snapshot();
    _connections.clear();
    _inUse = false;
    if (gInUse == this) gInUse = nullptr;
}

const std::vector<Booster*>& BoosterSaveData::Boosters() {
    TakeOver();
    return _boosters;
}

Booster* BoosterSaveData::GetBooster(const std::string& id) {
    for (auto* booster : Boosters()) {
        if (booster->ID() == id) return booster;
    }
    return nullptr;
}

std::vector<BoosterSaveData::Entry> BoosterSaveData::Snapshot() const {
    if (!_inUse) return _entries;
    std::vector<Entry> entries;
    for (const auto& e : _entries) {
        const auto& b = e.booster;
        entries.push_back({b, b->Amount(), b->Fragments(), b->IsAvailable()});
    }
    return entries;
}

BoosterDataSerializer::BoosterDataSerializer() {
    if (auto library = BoosterLibrary::Load()) {
        _boosters = library->Boosters();
    }
}

std::unique_ptr<BoosterSaveData> BoosterDataSerializer::Deserialize(const std::vector<BoosterDao>& daos) {
    std::vector<BoosterSaveData::Entry> entries;
    // Starting from the library fixes the order and gives every booster an entry, whatever rows
    // exist.
    for (const auto& booster : _boosters)
        entries.push_back({booster, booster->DefaultAmount(), 0, booster->DesignerAvailability()});
    for (const auto& row : daos) {
        BoosterSaveData::Entry* entry = nullptr;
        for (auto& e : entries) {
            if (e.booster->ID() == row.BoosterId) entry = &e;
        }
        if (!entry) {
            engine::Log::Error("Couldn't find booster with id " + row.BoosterId);
            continue;
        }
        entry->amount = row.Amount;
        entry->fragments = row.Fragments;
        entry->isAvailable = row.IsAvailable;
    }
    return std::make_unique<BoosterSaveData>(std::move(entries));
}

void BoosterDataSerializer::Serialize(const BoosterSaveData& module, std::vector<BoosterDao>& rows) {
    for (const auto& e : module.Snapshot())
        rows.push_back({e.booster->ID(), e.amount, e.fragments, e.isAvailable});
}

REGISTER_SAVE_MODULE_SERIALIZER(BoosterDataSerializer);

}  // namespace Voredude::Boosters::Save
