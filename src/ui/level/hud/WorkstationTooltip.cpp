/*
 * Builds the floating card of a workstation and keeps its contents in step with the station's
 * level. Create makes the widgets and installs two callbacks, one that makes a stat row and one
 * that sizes the card. Setup takes the data set and makes the rows, SetLevel fills icon, markers
 * and rows, and Interact writes the name. Setup has to come before SetLevel, which does nothing
 * without a data set. Changes of content end in a layout rebuild, because the card's height
 * depends on the parts it shows.
 */
#include "ui/level/hud/WorkstationTooltip.h"

#include <map>

#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "engine/render/EmojiSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/workstations/WorkstationDataSet.h"
#include "level/workstations/WorkstationStat.h"
#include "ui/framework/localization/ILocalizationService.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/level/screens/LevelScreens.h"
#include "ui/level/views/clients/ClientView.h"

namespace Voredude::Gameplay {

namespace {

// Stats whose kind names no icon of its own still get one, so no number stands unexplained.
std::string StatSprite(const Workstations::WorkstationStatData* data) {
    if (!data) return {};
    if (auto sprite = StationIconSprite(data->Icon()); !sprite.empty()) return sprite;
    // Covers every key that the WorkstationTooltip constructor lists; a key added there without an
    // icon in its data needs an entry here too, or its row shows no picture.
    static const std::map<std::string, std::string> kByKey = {
        {"slots", "basket"},
        {"service_cost", "coins"},
        {"service_duration", "clock"},
        {"cleaning_duration", "broom"},
        {"recuperation", "bed"},
        {"stock", "box"},
        {"supply_duration", "hourglass"},
        {"equipping_duration", "wrench"},
        {"client_patience", "hearts"},
        {"smile_pay", "smiles"},
        {"default_slots", "dog"},
        {"rodent_slots", "hamster"},
        {"bird_slots", "bird"},
    };
    auto it = kByKey.find(data->Key());
    return it != kByKey.end() ? it->second : std::string();
}

}  // namespace

std::string StationSprite(const Workstations::WorkstationDataSet& dataSet) {
    if (auto sprite = StationIconSprite(dataSet.Icon()); !sprite.empty()) return sprite;
    // Stations whose data names no icon are told by their kind.
    static const std::map<std::string, std::string> kById = {
        {"reception", "cash-register"}, {"play_pen", "bone"},         {"shop", "gift"},
        {"biscuit_station", "bowl"},    {"birdseed_station", "bird"}, {"cushion", "bed"},
        {"utility_locker", "box"},      {"surgery", "syringe"},
    };
    auto it = kById.find(dataSet.Id());
    // A station with neither an icon in its data nor an entry in the table gives an empty name.
    return it != kById.end() ? it->second : std::string();
}

void StatUI::Setup(const Workstations::WorkstationStat* stat) {
    // Only the pointer is kept, so the stat has to stay alive for as long as this row may refresh.
    _stat = stat;
    Refresh();
}

void StatUI::Refresh() {
    // Without a stat the labels keep the text they had.
    if (!_stat) return;
    if (_icon) _icon->SetText(UI::SpriteTag(StatSprite(_stat->Data())));
    if (_valueText) _valueText->SetText(_stat->ToString());
}

}  // namespace Voredude::Gameplay

namespace Voredude::Gameplay::UI {

using Kit = Voredude::UI::ScreenLayoutKit;

// ---- TooltipLevelMarkers ----

void TooltipLevelMarkers::Setup(const Workstations::WorkstationDataSet& dataSet, bool isUpgrading,
                                int currentLevel, int maxLevel) {
    // Refuses before it touches a marker, so the row stays as it was. With the five markers that
    // Create makes, a maximum of 5 passes and 6 is logged.
    if (static_cast<int>(_markers.size()) < maxLevel) {
        engine::Log::Error("Cannot show all upgrade markers for '" + dataSet.Id() +
                           "', because there are too many levels");
        return;
    }
    for (size_t i = 0; i < _markers.size(); ++i) {
        // Marker i stands for level i + 1: with a maximum of 3, markers 0 to 2 are shown and 3 and
        // 4 are hidden.
        if (_markers[i]) _markers[i]->GetGameObject().SetActive(static_cast<int>(i) + 1 <= maxLevel);
    }
    // The level doubles as the index of the next step: at level 2 of 5 the clock goes on marker 2,
    // the third one. At the maximum there is no next step, and the bound also keeps the index
    // inside the list.
    if (isUpgrading && currentLevel >= 0 && currentLevel < maxLevel) {
        if (auto* marker = _markers[static_cast<size_t>(currentLevel)])
            marker->SetText(SpriteTag(_clockIcon));
    }
    // Writes only to markers below the level, so the clock just set on the next step survives.
    SetLevel(currentLevel, maxLevel, dataSet);
}

void TooltipLevelMarkers::SetLevel(int level, int, const Workstations::WorkstationDataSet&) {
    for (size_t i = 0; i < _markers.size(); ++i) {
        // Markers from the level upward are left alone and keep the lock or clock they carry.
        if (static_cast<int>(i) < level && _markers[i]) _markers[i]->SetText(SpriteTag(_defaultReachedIcon));
    }
}

std::string TooltipLevelMarkers::MarkerSprite(size_t index) const {
    if (index >= _markers.size() || !_markers[index]) return {};
    const std::string& text = _markers[index]->GetText();
    const std::string open = "<sprite name=\"";
    auto at = text.find(open);
    if (at == std::string::npos) return {};
    // The opening is 14 characters long, so for a tag at the start of the text that names star,
    // the name runs from 14 up to the quote at 18.
    auto from = at + open.size();
    auto to = text.find('"', from);
    return to == std::string::npos ? std::string() : text.substr(from, to - from);
}

// ---- WorkstationTooltip ----

WorkstationTooltip::WorkstationTooltip() {
    // The stat kinds a station tooltip shows, in this order; a station lists those it has.
    for (const char* key : {"slots", "default_slots", "rodent_slots", "bird_slots", "service_cost",
                            "service_duration", "recuperation", "cleaning_duration", "stock",
                            "supply_duration", "equipping_duration", "client_patience", "smile_pay"}) {
        // The kinds are made once and owned here, because QueryStats hands out raw pointers to
        // them.
        _tooltipStatData.push_back(std::make_shared<Workstations::WorkstationStatData>(key, false, ""));
    }
    _stats.reserve(4);
}

void WorkstationTooltip::Setup(std::shared_ptr<const Workstations::WorkstationDataSet> dataSet, int level) {
    _dataSet = std::move(dataSet);
    _localization = ServiceLocator::GameServices::GetService<Localization::ILocalizationService>();
    // A null data set is still stored; SetLevel then returns at once and Interact leaves the name
    // alone.
    if (!_dataSet) return;
    // A station with a single level has nothing to upgrade, and the layout callback gives a hidden
    // upgrade row no space.
    if (_upgradesRoot) _upgradesRoot->SetActive(_dataSet->MaxLevel() > 1);
    // Queried before the rows are made, since the number of stats decides how many rows there are
    // and whether their block shows at all.
    QueryStats(level);
    if (_bottomRoot) _bottomRoot->SetActive(!_stats.empty());
    // Rows of an earlier Setup go first, so that setting up the same tooltip again does not pile
    // up rows.
    for (auto* row : _statUIs) {
        if (row) engine::GameObject::Destroy(&row->GetGameObject());
    }
    _statUIs.clear();
    if (_statTemplate) {
        for (size_t i = 0; i < _stats.size(); ++i) {
            if (auto* row = _statTemplate(_statsLayoutGroup, static_cast<int>(i))) _statUIs.push_back(row);
        }
    }
    SetLevel(level);
}

void WorkstationTooltip::QueryStats(int level) {
    // Starts from an empty list so that stats of the previous level do not linger. Both callers
    // have checked the data set before they get here.
    _stats.clear();
    std::vector<const Workstations::WorkstationStatData*> kinds;
    kinds.reserve(_tooltipStatData.size());
    for (const auto& kind : _tooltipStatData) kinds.push_back(kind.get());
    _dataSet->GetWorkstationStats(level, kinds, _stats);
}

void WorkstationTooltip::SetLevel(int level) {
    if (!_dataSet) return;
    if (_serviceIcon) _serviceIcon->SetText(SpriteTag(StationSprite(*_dataSet)));
    // Passes false for upgrading, so this path never draws the clock.
    _levelMarkers.Setup(*_dataSet, false, level, _dataSet->MaxLevel());
    QueryStats(level);
    // Rows are made in Setup alone; a level change only points them at the freshly queried stats,
    // and the shorter list ends the loop.
    for (size_t i = 0; i < _statUIs.size() && i < _stats.size(); ++i) _statUIs[i]->Setup(_stats[i]);
    RebuildLayout();
}

void WorkstationTooltip::Interact() {
    Tooltip::Interact();
    if (_nameText && _dataSet && _localization) {
        // The name is looked up at each interaction and not in Setup, so the label is empty until
        // the first one.
        _nameText->SetText(_localization->GetLocalizedString(CatalogScreenTableReference, _dataSet->Id()));
    }
    RebuildLayout();
}

void WorkstationTooltip::RebuildLayout() {
    // The callback sets the sizes first; the forced pass after it then works with the new ones.
    if (_rebuildLayout) _rebuildLayout(*this);
    if (auto* rect = GetGameObject().GetComponent<engine::ui::RectTransform>())
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

WorkstationTooltip* WorkstationTooltip::Create(engine::GameObject* parent, engine::GameObject* target) {
    // Both callbacks below read these without capturing them, which works because they are
    // constexpr.
    constexpr float kWidth = 760, kHeader = 150, kUpgrades = 110, kRow = 84, kPad = 30;
    auto* rect = engine::ui::CreateRect("WorkstationTooltip", parent);
    // The height is only a start value; the layout callback replaces it.
    rect->SetSizeDelta({kWidth, 400});
    // Placed by screen point from the bottom left (the anchor over the station), its bottom at
    // the point.
    rect->SetAnchors({0, 0}, {0, 0});
    // With the pivot in the middle of the bottom edge, a taller card grows upward and stays
    // centred on its point.
    rect->SetPivot({0.5f, 0});
    auto* go = &rect->GetGameObject();
    go->SetActive(false);
    Kit::Panel(rect, Kit::kPaper, 44);
    auto* group = go->AddComponent<engine::ui::CanvasGroup>();
    // Lets taps pass through the card to whatever lies under it.
    group->SetBlocksRaycasts(false);
    auto* fader = go->AddComponent<View::UIFader>();
    fader->_canvasGroup = group;
    fader->_fadeDuration = 0.2f;
    auto* tooltip = go->AddComponent<WorkstationTooltip>();
    tooltip->_uiFader = fader;

    tooltip->_serviceIcon = Kit::Label(
        Kit::Place(go, "ServiceIcon", {0, 1}, {120, 120}, {kPad + 60, -kPad - 55}), "", 96, Kit::kInk);
    // Icons are written as sprite tags inside the text, so these labels need rich text.
    tooltip->_serviceIcon->SetRichText(true);
    tooltip->_nameText = Kit::Label(
        Kit::Place(go, "Name", {0, 1}, {kWidth - 200, 120}, {190 + (kWidth - 200) / 2, -kPad - 55}), "", 56,
        Kit::kDeepTeal, true, engine::ui::TextAnchor::MiddleLeft);

    auto* upgrades = Kit::Place(go, "Upgrades", {0.5f, 1}, {kWidth - 2 * kPad, kUpgrades - 10});
    Kit::Panel(upgrades, Kit::kMist, 30);
    auto* u = &upgrades->GetGameObject();
    tooltip->_upgradesRoot = u;
    tooltip->_upgradesText = Kit::Label(Kit::Place(u, "Label", {0, 0.5f}, {270, 80}, {160, 0}),
                                        LocalizedText(CatalogScreenTableReference, "upgrades", "Upgrades"),
                                        42, Kit::kInk, false, engine::ui::TextAnchor::MiddleLeft);
    // This count is the highest maximum level the tooltip can show. The last marker sits at 340 +
    // 4 * 78 = 652 and ends at 690, inside the 700 wide panel.
    for (int i = 0; i < 5; ++i) {
        auto* marker = Kit::Label(Kit::Place(u, "Marker" + std::to_string(i), {0, 0.5f}, {76, 76},
                                             {340.0f + 78.0f * static_cast<float>(i), 0}),
                                  SpriteTag(tooltip->_levelMarkers._defaultIcon), 60, Kit::kInk);
        marker->SetRichText(true);
        marker->GetGameObject().SetActive(false);
        tooltip->_levelMarkers._markers.push_back(marker);
    }

    auto* stats = Kit::Place(go, "Stats", {0.5f, 1}, {kWidth - 2 * kPad, 0});
    tooltip->_bottomRoot = &stats->GetGameObject();
    // The same object as the bottom root, so hiding that root hides the rows as well.
    tooltip->_statsLayoutGroup = &stats->GetGameObject();
    tooltip->_statTemplate = [](engine::GameObject* statsRoot, int index) -> StatUI* {
        // Rows are placed by index from the top: row 0 is centred at -42 and row 1 at -126. Each
        // is 76 high in a step of 84, which leaves a gap of 8.
        auto* row =
            Kit::Place(statsRoot, "Stat" + std::to_string(index), {0.5f, 1}, {kWidth - 2 * kPad, kRow - 8},
                       {0, -kRow / 2 - kRow * static_cast<float>(index)});
        auto* r = &row->GetGameObject();
        auto* stat = r->AddComponent<StatUI>();
        stat->_icon = Kit::Label(Kit::Place(r, "Icon", {0, 0.5f}, {76, 76}, {50, 0}), "", 60, Kit::kInk);
        stat->_icon->SetRichText(true);
        stat->_valueText = Kit::Label(Kit::Place(r, "Value", {0, 0.5f}, {500, 76}, {370, 0}), "", 48,
                                      Kit::kInk, true, engine::ui::TextAnchor::MiddleLeft);
        stat->_valueText->SetRichText(true);
        return stat;
    };
    // The card stacks its header, the upgrade row and the stat rows, and grows with them.
    tooltip->_rebuildLayout = [](WorkstationTooltip& t) {
        // y is the depth used so far. With the upgrade row and two stats it goes from 180 to 290,
        // the stats block is 168 high and centred at -374, and the card ends up 488 high.
        float y = kPad + kHeader;
        auto* upgradesRect =
            t._upgradesRoot ? t._upgradesRoot->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (upgradesRect && t._upgradesRoot->ActiveSelf()) {
            upgradesRect->SetAnchoredPosition({0, -y - (kUpgrades - 10) / 2});
            y += kUpgrades;
        }
        // Counts the rows that exist, not the stats queried, and none while their block is hidden.
        const float rows =
            t._bottomRoot && t._bottomRoot->ActiveSelf() ? static_cast<float>(t.Stats().size()) : 0;
        if (auto* statsRect = t._statsLayoutGroup
                                  ? t._statsLayoutGroup->GetComponent<engine::ui::RectTransform>()
                                  : nullptr) {
            statsRect->SetSizeDelta({kWidth - 2 * kPad, rows * kRow});
            statsRect->SetAnchoredPosition({0, -y - rows * kRow / 2});
        }
        y += rows * kRow + kPad;
        if (auto* card = t.GetGameObject().GetComponent<engine::ui::RectTransform>())
            card->SetSizeDelta({kWidth, y});
    };
    // Without a target no anchor is added, and placing the card is left to the caller.
    if (target) {
        auto* anchor = go->AddComponent<Clients::View::PopupAnchor>();
        anchor->_target = target;
        anchor->_offset = {0, 2.6f, 0};
        anchor->KeepBetweenTheHudBars();
        anchor->_keepAfterTarget = false;
    }
    go->SetActive(true);
    // The card is handed back inactive and fully transparent.
    group->SetAlpha(0);
    go->SetActive(false);
    return tooltip;
}

}  // namespace Voredude::Gameplay::UI
