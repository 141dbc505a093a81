#pragma once
// The view of one step: instantiated by the sequencer from the step's template, set up with the
// step (which enters it), completed by Skip() and left by Dispose (its Exit, then its object
// goes). Exit runs exactly once, also for a view that was never set up (the dialogue closed
// while the step was not ready) and for one whose object goes without Dispose; it does not
// assume Enter ran.
//
// A view's own waits and timers run through StartViewTask: they end at Exit, so none of them
// reaches the dialogue after its step was left.
#include <type_traits>

#include "engine/core/Cancellation.h"
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::Dialogues {

class ViewData;

class DialogueView : public engine::Behaviour {
public:
    // The step is complete.
    engine::Signal<> OnSkip;

    ViewData* Data() const { return _data; }
    bool IsSetUp() const { return _setUp; }
    bool HasExited() const { return _exited; }

    // Stores the data, then enters.
    virtual void Setup(ViewData* data);
    // Completes the step; each call moves the dialogue on by one step.
    void Skip() { OnSkip(); }
    // Exit (once), then the view's object goes.
    void Dispose();

protected:
    virtual void Enter() {}
    virtual void Exit() {}

    // Runs a coroutine whose waits end (cancelled) when the view is left or goes.
    template <typename F>
    auto StartViewTask(F start) -> std::invoke_result_t<F&> {
        engine::CancellationScope scope(_exitSource.Token());
        return engine::RunHeld(std::move(start));
    }
    engine::CancellationToken ExitToken() const { return _exitSource.Token(); }

    void OnDestroy() override;

private:
    void ExitOnce();
    ViewData* _data = nullptr;
    bool _setUp = false;
    bool _exited = false;
    engine::CancellationTokenSource _exitSource;
};

}  // namespace Voredude::Dialogues
