#pragma once
// Why a worker's order failed, shown over the worker for a second: the station's icon (its
// service, or the drop-off it lacks) with the block's own mark beside it, the gloves for a
// courier without them, a generic mark for anything else. Also the sorting of a worker figure.
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class SortingGroup;
namespace ui {
class Image;
}
}  // namespace engine
namespace Voredude::View {
class UIFader;
}
namespace Voredude::Gameplay {
class IInteractable;
}

namespace Voredude::Gameplay::Workers::View {

// data/views/ActionBlockVisualData.json = {"genericIcon": picture, "glovesIcon": picture,
// "blockIcons": [{"blockType", "icon"}], "stationIcons": [{"station": class name, "icon"}]}.
class ActionBlockVisualData {
public:
    struct BlockIcon {
        std::string BlockType;
        engine::SpritePtr Icon;
    };
    struct StationIcon {
        std::string StationClass;  // the exact class name of a drop-off station
        engine::SpritePtr Icon;
    };

    engine::SpritePtr _genericIcon, _glovesIcon;
    std::vector<BlockIcon> _blockIcons;
    std::vector<StationIcon> _stationIcons;

    static const ActionBlockVisualData& Shipped();
};

class ConfusionFeedback : public engine::Behaviour {
public:
    static constexpr float ShowSeconds = 1.f;

    // Designer fields.
    const ActionBlockVisualData* _data = nullptr;
    engine::ui::Image* _icon = nullptr;
    engine::ui::Image* _addon = nullptr;
    Voredude::View::UIFader* _fader = nullptr;

    void Show(IInteractable* orderTarget, const std::string& actionBlockType);
    void SetIcons(engine::SpritePtr icon, engine::SpritePtr addon);
    void FadeOut();

protected:
    void OnDestroy() override { _sequence.Kill(); }

private:
    engine::tween::Sequence _sequence;
};

// Puts a worker figure on a sorting layer, or back on the one it had when made.
class WorkerSorting : public engine::Behaviour {
public:
    engine::SortingGroup* _sortingGroup = nullptr;
    void SetLayer(const std::string& sortingLayer);
    const std::string& DefaultLayer() const { return _defaultLayer; }

protected:
    void Awake() override;

private:
    std::string _defaultLayer = "Default";
};

}  // namespace Voredude::Gameplay::Workers::View
