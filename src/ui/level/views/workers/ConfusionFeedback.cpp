/*
 * Chooses two icons that explain a failed order, shows them for a moment, and moves worker figures
 * between sorting layers. The icon data is built once from built-in defaults and a JSON file,
 * though a view may carry its own record. Showing picks a station icon and a block mark from the
 * order's target and block type, sets both pictures, then fades in and starts the timer that fades
 * out again. The sorting part remembers its starting layer so that it can go back to it.
 */
#include "ui/level/views/workers/ConfusionFeedback.h"

#include <typeindex>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/ui/Image.h"
#include "level/pets/ServiceType.h"
#include "level/stations/services/PetServiceStation.h"
#include "level/workers/BlockTypes.h"
#include "level/workers/IInteractable.h"
#include "level/workstations/StationInterfaces.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/level/views/StationIcons.h"
#include "ui/level/views/clients/ViewDataFile.h"

namespace Voredude::Gameplay::Workers::View {

namespace {
// The station behind a tap target: the target itself, or a part of the target's object.
template <typename T>
T* Find(IInteractable* target) {
    // A null target finds nothing, so Show ends at the generic icon unless gloves are the cause.
    if (target == nullptr) return nullptr;
    if (auto* direct = dynamic_cast<T*>(target)) return direct;
    return target->Transform().GetComponent<T>();
}
}  // namespace

// Built on the first call and kept for the whole run, so the returned reference stays valid and a
// changed file is not read again.
const ActionBlockVisualData& ActionBlockVisualData::Shipped() {
    static const ActionBlockVisualData data = [] {
        constexpr const char* kFile = "ActionBlockVisualData.json";
        ActionBlockVisualData out;
        // These are set before the file is read, so they remain when it is missing or its entry is
        // not text.
        out._genericIcon = engine::EmojiSprites::Get("question");
        out._glovesIcon = engine::EmojiSprites::Get("hand");
        auto json = ViewData::ReadViewData(kFile);
        if (json.is_null()) return out;
        auto picture = [&](const nlohmann::json& j, const char* key, engine::SpritePtr& into) {
            if (j.contains(key) && j[key].is_string())
                into = engine::EmojiSprites::Get(j[key].get<std::string>());
        };
        picture(json, "genericIcon", out._genericIcon);
        picture(json, "glovesIcon", out._glovesIcon);
        const auto blocks = json.value("blockIcons", nlohmann::json::array());
        for (const auto& entry : blocks) {
            // A missing "blockType" comes back as a null value, fails the text test like a number
            // would, and costs only this entry.
            if (!entry.is_object() || !entry.value("blockType", nlohmann::json()).is_string()) {
                engine::Log::Error(std::string("[ViewData] ") + kFile +
                                   ": a block icon needs a text \"blockType\"");
                continue;
            }
            // The icon starts null and stays so without a text "icon"; the entry is still kept and
            // can still match in Show.
            BlockIcon icon{entry["blockType"].get<std::string>(), nullptr};
            picture(entry, "icon", icon.Icon);
            out._blockIcons.push_back(icon);
        }
        const auto stations = json.value("stationIcons", nlohmann::json::array());
        for (const auto& entry : stations) {
            if (!entry.is_object() || !entry.value("station", nlohmann::json()).is_string()) {
                engine::Log::Error(std::string("[ViewData] ") + kFile +
                                   ": a station icon needs a text \"station\"");
                continue;
            }
            StationIcon icon{entry["station"].get<std::string>(), nullptr};
            picture(entry, "icon", icon.Icon);
            out._stationIcons.push_back(icon);
        }
        return out;
    }();
    return data;
}

void ConfusionFeedback::Show(IInteractable* orderTarget, const std::string& actionBlockType) {
    const auto* data = _data ? _data : &ActionBlockVisualData::Shipped();
    engine::SpritePtr addon;
    // The first match wins, so a later entry with the same block type has no effect.
    for (const auto& block : data->_blockIcons)
        if (block.BlockType == actionBlockType) {
            addon = block.Icon;
            break;
        }
    engine::SpritePtr icon;
    // Tested before the target is looked at, so missing gloves show the same icon at every kind of
    // station.
    if (actionBlockType == BlockTypes::WithoutGloves) {
        icon = data->_glovesIcon;
        addon = nullptr;
    } else if (auto* station = Find<Stations::PetServiceStation>(orderTarget)) {
        const auto* service = station->ServiceType();
        icon = service ? engine::EmojiSprites::Get(StationIconSprite(service->Icon())) : nullptr;
    } else if (auto* desk = Find<Workstations::ICheckInStation>(orderTarget)) {
        // The station the checked-in pet would go to, by its exact class; a desk with no
        // drop-off chosen (nobody checking in) shows the block's mark alone.
        icon = nullptr;
        if (auto* dropOff = desk->CurrentDropOff()) {
            // typeid on the dereferenced pointer gives the object's real class, so a subclass does
            // not match an entry written for its base. With no match the icon stays null and only
            // the mark is shown.
            const std::string name = engine::TypeRegistry::Global().NameOf(std::type_index(typeid(*dropOff)));
            for (const auto& station : data->_stationIcons)
                if (!name.empty() && station.StationClass == name) {
                    icon = station.Icon;
                    break;
                }
        }
    } else {
        icon = data->_genericIcon;
        addon = nullptr;
    }
    SetIcons(icon, addon);
    if (_fader) _fader->Show();
    // Drops the timer of an earlier Show; otherwise a second call 0.6 s after the first would fade
    // at 1.0 s instead of 1.6 s.
    _sequence.Kill();
    _sequence =
        engine::tween::NewSequence().AppendInterval(ShowSeconds).AppendCallback([this] { FadeOut(); });
    _sequence.SetLink(&GetGameObject());
}

void ConfusionFeedback::SetIcons(engine::SpritePtr icon, engine::SpritePtr addon) {
    const auto* data = _data ? _data : &ActionBlockVisualData::Shipped();
    // A block whose mark is the generic picture shows it once, in the main slot. The null test
    // matters because a null mark would equal a generic icon that is null too.
    if (addon && addon == data->_genericIcon) {
        if (_icon) _icon->SetSprite(data->_genericIcon);
        if (_addon) _addon->GetGameObject().SetActive(false);
        return;
    }
    if (_icon) _icon->SetSprite(std::move(icon));
    if (_addon) {
        // Has to come before the move below, which gives the pointer away.
        _addon->GetGameObject().SetActive(addon != nullptr);
        _addon->SetSprite(std::move(addon));
    }
}

void ConfusionFeedback::FadeOut() {
    if (_fader) _fader->Hide();
}

void WorkerSorting::Awake() {
    if (_sortingGroup == nullptr) _sortingGroup = GetComponent<engine::SortingGroup>();
    // Read once here, so later SetLayer calls cannot change which layer counts as the default.
    if (_sortingGroup) _defaultLayer = _sortingGroup->SortingLayerName();
}

// An empty name means back to the remembered layer.
void WorkerSorting::SetLayer(const std::string& sortingLayer) {
    if (_sortingGroup == nullptr) return;
    _sortingGroup->SetSortingLayerName(sortingLayer.empty() ? _defaultLayer : sortingLayer);
}

}  // namespace Voredude::Gameplay::Workers::View
