#pragma once
// A dialogue: a designer asset holding an ordered list of steps. Each step (`ViewData`) names
// the view template the sequencer instantiates for it and says whether it is ready to show,
// whether the back key completes it and whether the back key's return stays enabled while it
// is shown. The run-time state of a step (its target, its string table) lives in the step
// itself between the dialogue's set-up and its dispose; only one dialogue runs at a time.
//
// Derived kinds (level tutorials) extend the set-up and the dispose.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/TaskFwd.h"

namespace engine {
class GameObject;
}

namespace Voredude::Dialogues {

class DialogueData;
class DialogueView;
class DialogueReadContext;

// A dialogue file or step that cannot be read; the text names the file and the field.
class DialogueDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A view template: makes the view object of a step under the given parent. Registered by name
// (DialogueLibrary::RegisterView); step data name their view.
struct DialogueViewTemplate {
    std::string Name;
    DialogueView* (*Instantiate)(engine::GameObject& parent) = nullptr;
};

// Steps that show localized text receive the dialogue's string table at its set-up.
class ILocalizedViewData {
public:
    virtual ~ILocalizedViewData() = default;
    // The table's name; empty when none was given.
    virtual const std::string& TableReference() const = 0;
    virtual void SetLocalizedTableReference(const std::string& table) = 0;
};

class ViewData {
public:
    virtual ~ViewData() = default;

    // The step asset's name (also the name of its view object).
    const std::string& Name() const { return _name; }
    const DialogueViewTemplate* View() const { return _view; }
    bool MusicOverride() const { return _musicOverride; }
    bool StopMusic() const { return _stopMusic; }
    const std::string& MusicName() const { return _musicName; }
    const std::string& AnalyticsName() const { return _analyticsName; }
    // The dialogue the step belongs to (set when the dialogue takes it).
    DialogueData* Owner() const { return _owner; }
    void SetOwner(DialogueData* owner) { _owner = owner; }

    // Whether the step has what it needs to be shown.
    virtual bool Initialized() const { return false; }
    // Whether the back-key skip completes the step.
    virtual bool Skippable() const { return false; }
    // Whether the back key's return action stays enabled while the step is shown.
    virtual bool AllowReturnInput() const { return false; }

    // Reads the kind's designer fields (the base reads the common ones); throws
    // DialogueDataError naming the field.
    virtual void Read(const nlohmann::json& json, DialogueReadContext& context);

    // Designer fields.
    std::string _name;
    const DialogueViewTemplate* _view = nullptr;
    bool _musicOverride = false;
    bool _stopMusic = false;
    std::string _musicName;
    std::string _analyticsName;

private:
    DialogueData* _owner = nullptr;
};

class DialogueData {
public:
    DialogueData();
    virtual ~DialogueData();
    DialogueData(const DialogueData&) = delete;
    DialogueData& operator=(const DialogueData&) = delete;

    const std::string& Id() const { return _id; }
    const std::string& AnalyticsName() const { return _analyticsName; }
    const std::string& TableReference() const { return _tableReference; }
    bool Skippable() const { return _skippable; }
    const std::string& BackgroundMusicName() const { return _backgroundMusicName; }
    bool ShouldSwapSnapshot() const { return _shouldSwapSnapshot; }
    const std::vector<ViewData*>& ViewDatas() const { return _viewDatas; }

    // The step on screen; written by the sequencer, cleared by Dispose.
    ViewData* CurrentView() const { return _currentView; }
    void SetCurrentView(ViewData* view) { _currentView = view; }

    // Whether the last play came to its end by itself (its last step completed or its skip
    // button pressed) rather than being closed from outside; set by the sequencer, cleared
    // when a play starts.
    bool ReachedEnd() const { return _reachedEnd; }
    void SetReachedEnd(bool reached) { _reachedEnd = reached; }

    // Hands the dialogue's string table to every localized step, in order.
    virtual engine::Task<> SetupAsync();
    virtual void Dispose();
    virtual bool ShouldPlay() { return true; }

    // Reads the dialogue from its file's JSON: the fields, the step definitions ("steps") and
    // the step order ("_viewDatas", by step name). Derived kinds read their own fields after.
    virtual void Read(const nlohmann::json& json, DialogueReadContext& context);

    // The step of that name, none when the dialogue has none.
    ViewData* FindStep(const std::string& name) const;
    // Takes a step into the dialogue (tests and the reader build dialogues with it).
    ViewData* AddStep(std::unique_ptr<ViewData> step);
    // Every step the dialogue holds, listed or not.
    const std::vector<std::unique_ptr<ViewData>>& Steps() const { return _steps; }

    // Designer fields.
    std::string _id;
    std::string _analyticsName;
    std::string _tableReference;
    bool _skippable = false;
    std::string _backgroundMusicName;
    bool _shouldSwapSnapshot = false;
    std::vector<ViewData*> _viewDatas;

private:
    std::vector<std::unique_ptr<ViewData>> _steps;
    ViewData* _currentView = nullptr;
    bool _reachedEnd = false;
};

}  // namespace Voredude::Dialogues
