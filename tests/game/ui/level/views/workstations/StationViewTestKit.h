#pragma once
// The station views over real level stations: the stations' headless level (engine at quarter
// second frames, event bus, fixture data, real pets), the recording audio device with every
// station sound, and small scene pieces (effects, add-ons) as a level scene holds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/EmojiSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/level/stations/StationTestSupport.h"
#include "game/ui/level/views/ViewAudio.h"
#include "level/workstations/GameplayTask.h"
#include "ui/level/views/workstations/EmojiParticles.h"
#include "ui/level/views/workstations/WorkstationAddons.h"

namespace stationviews_test {

using namespace stations_test;
using namespace Voredude::Gameplay::Workstations::View;
using Voredude::Gameplay::Workstations::GameplayTask;
using Voredude::Gameplay::Workstations::WorkstationAddons;

inline const std::vector<std::string>& StationSoundNames() {
    static const std::vector<std::string> names = {"workstation_cleaning_blink",
                                                   "workstation_aesthetics",
                                                   "workstation_shower_bath",
                                                   "workstation_shower_dryer",
                                                   "workstation_clinic_cirurgy",
                                                   "workstation_terrarium_openingdoor",
                                                   "workstation_terrarium_closingdoor",
                                                   "workstation_gloves_cabinet",
                                                   "courier_gloves",
                                                   "workstation_playpen",
                                                   "workstation_counter",
                                                   "workstation_cushion",
                                                   "task_finished",
                                                   "other_sound"};
    return names;
}

// Signals without an event object, counted.
template <typename TEvent>
struct SignalCounter {
    explicit SignalCounter(Voredude::KVEventManager& bus) : bus(bus) {
        bus.AddEventListener<TEvent>(this, &SignalCounter::On);
    }
    ~SignalCounter() { bus.RemoveEventListener<TEvent>(this, &SignalCounter::On); }
    void On(TEvent*) { ++count; }
    Voredude::KVEventManager& bus;
    int count = 0;
};

class StationViewWorld : public StationWorld {
protected:
    void Frames(int n) { engine_.RunFrames(n); }
    size_t Played(const std::string& name) { return audio.Played(name); }
    size_t Live(const std::string& name) { return audio.Live(name); }

    // A station of kind T on its object (as MakeStation), not set up yet.
    template <typename T, typename TCleanable = Voredude::Gameplay::Workstations::Cleanable>
    T* MakeUnsetStation(const std::string& dataSet, const ServiceType* service) {
        auto* object = engine::GameObject::Create(dataSet);
        object->AddComponent<TCleanable>();
        object->AddComponent<ServicingStationPetContainer>();
        auto* station = object->AddComponent<T>();
        station->SetDataSet(bundle_.Set(dataSet));
        station->SetServiceType(service);
        return station;
    }

    template <typename TView>
    TView* MakeView(const std::string& name) {
        return engine::GameObject::Create(name + "View")->template AddComponent<TView>();
    }

    // An effect of one emoji under the parent.
    static EmojiParticles* Effect(engine::GameObject* parent, const std::string& name,
                                  const std::string& emoji) {
        auto* object = engine::GameObject::Create(name, parent);
        auto* sprite = engine::GameObject::Create(emoji, object)->AddComponent<engine::SpriteRenderer>();
        sprite->SetSprite(engine::EmojiSprites::Get(emoji));
        sprite->SetSize({0.5f, 0.5f});
        return object->AddComponent<EmojiParticles>();
    }

    // Add-on lists of one rounded block each, under the view's object.
    static WorkstationAddons* Addons(engine::GameObject* view, int levels) {
        auto* object = engine::GameObject::Create("Addons", view);
        auto* addons = object->AddComponent<WorkstationAddons>();
        for (int i = 0; i < levels; ++i) {
            auto* addon = engine::GameObject::Create("Addon" + std::to_string(i), object);
            auto* block = addon->AddComponent<engine::SpriteRenderer>();
            block->SetShape(engine::SpriteShape::RoundedRectangle);
            block->SetColor({0.4f, 0.6f, 0.7f, 1});
            addons->_addonList.push_back({{addon}});
        }
        return addons;
    }

    // The station's first task that can be done now, begun; null when there is none.
    static GameplayTask* BeginTask(Voredude::Gameplay::Workstations::Workstation& station) {
        std::vector<GameplayTask*> tasks;
        station.GetAvailableTasks(tasks);
        if (tasks.empty()) return nullptr;
        tasks.front()->Begin();
        return tasks.front();
    }
    // A worker's effort of one frame, then the frame.
    void WorkFrame(GameplayTask* task) {
        if (task->InProgress()) task->Perform(0.25f);
        Frames(1);
    }

    viewtest::ViewAudio audio{engine_, StationSoundNames()};
};

}  // namespace stationviews_test
