/*
 * Start counts the listeners already on active objects and connects to all of them. After that
 * each signal moves the count by one and passes it to the subclass's Apply.
 */
#include "ui/framework/widgets/layout/ActiveChildrenSwitch.h"

#include "engine/scene/GameObject.h"
#include "ui/framework/widgets/layout/ActivityListener.h"

namespace Voredude::UI {

void ActiveChildrenSwitch::Start() {
    std::vector<ActivityListener*> listeners;
    GetGameObject().GetComponentsInChildren<ActivityListener>(listeners, true);
    for (auto* listener : listeners) {
        connections_.emplace_back(
            listener->OnActivityChanged.Connect([this](bool active) { Changed(active); }));
        // The signals report only later changes, so a listener active now is counted here.
        if (listener->GetGameObject().ActiveInHierarchy()) ++_numActiveChildren;
    }
    Apply(_numActiveChildren);
}

void ActiveChildrenSwitch::OnDestroy() {
    connections_.clear();
}

void ActiveChildrenSwitch::Changed(bool active) {
    _numActiveChildren += active ? 1 : -1;
    Apply(_numActiveChildren);
}

}  // namespace Voredude::UI
