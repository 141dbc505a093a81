/*
 * Runs dialogues made of scripted steps through the real DialogueSystem and records the order of
 * what happens. A list of StepSpec goes through MakeDialogue() into a dialogue whose steps all use
 * RecordingTemplate(); the system then creates a RecordingView for a step, and views, dialogue and
 * system signals append lines to one shared Journal(). DialogueTest registers the services,
 * creates the system, and offers Start() and Close(), which run frames until the matching task is
 * complete. The journal is shared by the whole process, so the fixture clears it before each test.
 */
#pragma once
// A running headless engine with an event bus, the game's input service (the back key), the
// real dialogue service on a persistent object and the real scene "Dialogue", plus a recording
// step kind ("RecordingViewData" / "RecordingView") that writes what happens to it into a
// journal, for the dialogue tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreEvents.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/KVEventManager.h"
#include "core/input/IInputService.h"
#include "core/input/InputService.h"
#include "core/input/VoredudeInputProcessors.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "narrative/dialogue/DialogueData.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/DialogueManager.h"
#include "narrative/dialogue/DialogueSystem.h"
#include "narrative/dialogue/DialogueView.h"
#include "narrative/dialogue/DialogueViewTemplates.h"

namespace dialoguetest {

using Voredude::Dialogues::DialogueData;
using Voredude::Dialogues::DialogueManager;
using Voredude::Dialogues::DialogueSystem;
using Voredude::Dialogues::DialogueView;
using Voredude::Dialogues::ViewData;
using Strings = std::vector<std::string>;

// The static inside an inline function is one object for every source file that includes this
// header, so views and tests write to and read from the same list.
inline Strings& Journal() {
    static Strings journal;
    return journal;
}

// How a recording step becomes ready and completes.
enum class Readiness { Now, AfterFrames, Never };
// Instant steps skip themselves while they are being entered; OnCommand steps stay until something
// ends them, such as a test calling Complete().
enum class Completion { Instant, OnCommand };

// The step's side of the recording kind: it decides when the step counts as ready and whether it
// may be skipped, while RecordingView reads `completion` from it.
class RecordingViewData : public ViewData {
public:
    Readiness readiness = Readiness::Now;
    // Counted in calls of Initialized(), not in frames or seconds, and read only for AfterFrames.
    int readyAfterAsks = 0;
    Completion completion = Completion::OnCommand;
    bool skippable = false;
    // Mutable because Initialized() is const yet has to count its own calls. The count is not
    // reset here, so a step used twice goes on from where it was.
    mutable int asks = 0;

    bool Initialized() const override {
        ++asks;
        switch (readiness) {
            case Readiness::Now:
                return true;
            case Readiness::AfterFrames:
                // With readyAfterAsks = 2 the first and second ask give false and the third gives
                // true; with 0 the first ask is already ready.
                return asks > readyAfterAsks;
            case Readiness::Never:
                return false;
        }
        // Reached only by a value outside the three enumerators, which then counts as not ready.
        return false;
    }
    bool Skippable() const override { return skippable; }
};

class RecordingView : public DialogueView {
public:
    // Lets a test end an OnCommand step by the same Skip() an Instant step calls on itself.
    void Complete() { Skip(); }

protected:
    void Enter() override {
        Journal().push_back("enter " + Data()->Name());
        // The cast is unchecked: it holds because MakeDialogue() pairs this view with
        // RecordingViewData only. The entry is journalled first, so "enter" stands before whatever
        // the skip sets off.
        if (static_cast<RecordingViewData*>(Data())->completion == Completion::Instant) Skip();
    }
    void Exit() override {
        // A view can be left without having been given data, so the name is read only when there
        // is some.
        Journal().push_back("exit " + (Data() ? Data()->Name() : std::string("(not set up)")));
    }
};

// A dialogue that notes its set-up and dispose.
class RecordingDialogue : public DialogueData {
public:
    engine::Task<> SetupAsync() override {
        // Written before the base set-up is awaited, so the line marks its beginning, not its
        // completion.
        Journal().push_back("setup " + Id());
        co_await DialogueData::SetupAsync();
    }
    void Dispose() override {
        // Noted before the base class disposes, so the line precedes anything that disposal itself
        // journals.
        Journal().push_back("dispose " + Id());
        DialogueData::Dispose();
    }
};

inline DialogueView* MakeRecordingView(engine::GameObject& parent) {
    return Voredude::Dialogues::DialogueViewTemplates::CreateViewObject(parent, "RecordingView")
        ->AddComponent<RecordingView>();
}

// Steps keep the address of this template, so it is a static that outlives them rather than a
// temporary.
inline const Voredude::Dialogues::DialogueViewTemplate& RecordingTemplate() {
    static const Voredude::Dialogues::DialogueViewTemplate view{"RecordingView", &MakeRecordingView};
    return view;
}

// A step of the recording kind.
struct StepSpec {
    std::string name;
    Readiness readiness = Readiness::Now;
    Completion completion = Completion::OnCommand;
    int readyAfterAsks = 0;
    bool skippable = false;
};

// Steps are added in the order of the specs, and that is also the playing order in _viewDatas.
// AddStep() takes over the step and hands back the pointer that goes into the list.
inline std::unique_ptr<RecordingDialogue> MakeDialogue(const std::string& id,
                                                       const std::vector<StepSpec>& steps,
                                                       bool skippable = true) {
    auto dialogue = std::make_unique<RecordingDialogue>();
    dialogue->_id = id;
    dialogue->_analyticsName = id;
    dialogue->_skippable = skippable;
    for (const auto& spec : steps) {
        auto step = std::make_unique<RecordingViewData>();
        step->_name = spec.name;
        step->_analyticsName = spec.name;
        step->_view = &RecordingTemplate();
        step->readiness = spec.readiness;
        step->completion = spec.completion;
        step->readyAfterAsks = spec.readyAfterAsks;
        step->skippable = spec.skippable;
        dialogue->_viewDatas.push_back(dialogue->AddStep(std::move(step)));
    }
    return dialogue;
}

class DialogueTest : public ::testing::Test {
public:
    // Runs once before the first fixture of the suite is constructed, so the custom processors are
    // there before any inputService member is created.
    static void SetUpTestSuite() { Voredude::Input::VoredudeInputProcessors::RegisterCustomProcessors(); }

    // Both services are registered before the DialogueSystem component is added, so whatever it
    // looks up on creation is already in place.
    DialogueTest() {
        Journal().clear();
        engine::ui::EventSystem::Current().Reset();
        Voredude::Dialogues::RegisterDialogueKinds();
        Voredude::Dialogues::DialogueViewTemplates::RegisterScene();
        ServiceLocator::GameServices::RegisterService<Voredude::IEventManager>(&bus);
        ServiceLocator::GameServices::RegisterService<Voredude::Input::IInputService>(&inputService);
        auto* object = engine::GameObject::Create("DialogueSystem");
        system = object->AddComponent<DialogueSystem>();
        system->OnDialogueStarted().Connect([] { Journal().push_back("started"); });
        system->OnDialogueFinished().Connect([] { Journal().push_back("finished"); });
    }
    ~DialogueTest() override {
        // A test may have destroyed the system itself, hence the check before destroying it here.
        if (system && !system->IsDestroyed()) engine::GameObject::Destroy(&system->GetGameObject());
        // This frame runs while both services are still registered, so clean-up left to a frame
        // can still reach them.
        engine.RunFrame();
        ServiceLocator::GameServices::DeregisterService<Voredude::Input::IInputService>();
        ServiceLocator::GameServices::DeregisterService<Voredude::IEventManager>();
        engine::ui::EventSystem::Current().Reset();
    }

    // Starts and runs frames until the start has completed.
    void Start(DialogueData& data) {
        // The task stays in this scope because the condition refers to it. A start that takes more
        // than 120 frames fails the assertion, which leaves this helper but not the calling test.
        auto task = system->StartDialogueAsync(&data);
        ASSERT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); }, 120));
    }
    void Close() {
        auto task = system->CloseDialogueAsync();
        ASSERT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); }, 120));
    }
    // A dialogue that lives as long as the test (assets outlive the service).
    RecordingDialogue* Make(const std::string& id, const std::vector<StepSpec>& steps,
                            bool skippable = true) {
        dialogues.push_back(MakeDialogue(id, steps, skippable));
        return dialogues.back().get();
    }
    // Null without a sequencer, without a current view, or when the view is of another kind.
    RecordingView* Current() const {
        auto* sequencer = system->Sequencer();
        return sequencer ? dynamic_cast<RecordingView*>(sequencer->CurrentView()) : nullptr;
    }
    int DialogueScenes() {
        int count = 0;
        for (auto* scene : engine.Scenes().LoadedScenes())
            if (scene->Name() == DialogueSystem::DialogueSceneName) ++count;
        return count;
    }

    // Declared before the engine and therefore destroyed after it, so steps and dialogues remain
    // valid while the engine goes down.
    std::vector<std::unique_ptr<RecordingDialogue>> dialogues;
    engine::Engine engine;
    engine::input::InputSystem input{&engine};
    engine::input::InputInjector inject;
    Voredude::Input::InputService inputService;
    Voredude::KVEventManager bus;
    // Not owned: the component belongs to its game object, which the destructor destroys.
    DialogueSystem* system = nullptr;
    engine::LogCapture log;
};

}  // namespace dialoguetest
