#pragma once
// Settings for a whole subtree: alpha multiplies down the tree, `interactable` false switches off
// the controls below, `blocksRaycasts` false lets pointers pass through everything below.
// `ignoreParentGroups` makes the group start afresh instead of combining with groups above.
#include "engine/scene/Behaviour.h"

namespace engine::ui {

class CanvasGroup : public Behaviour {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// The combined effect of the groups on an object and above it.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
// Groups on `object` and its ancestors (stopping after one that ignores its parents).
GroupState GroupStateOf(const GameObject* object);

}  // namespace engine::ui
