#include "narrative/dialogue/DialogueView.h"

#include "engine/scene/GameObject.h"

namespace Voredude::Dialogues {

void DialogueView::Setup(ViewData* data) {
    _data = data;
    _setUp = true;
    Enter();
}

void DialogueView::ExitOnce() {
    if (_exited) return;
    _exited = true;
    _exitSource.Cancel();
    Exit();
}

void DialogueView::Dispose() {
    ExitOnce();
    if (!GetGameObject().IsDestroyed()) engine::GameObject::Destroy(&GetGameObject());
}

// A view whose object goes without Dispose (its scene unloaded) still undoes what it did.
void DialogueView::OnDestroy() {
    ExitOnce();
    OnSkip.Clear();
}

}  // namespace Voredude::Dialogues
