#pragma once
// The shipped look of the patience meters and service popups: data/views/PopupViewData.json =
// {"colorSets": [{"background": "#RRGGBB[AA]", "foreground": ..., "fill": picture}],
//  "customColorSet": {...}, "playPenIcon": picture, "shakeDuration": s, "shakeStrength": n,
//  "shakeVibration": n}. A missing file or a bad entry is logged and the defaults stay.
#include "ui/framework/widgets/meters/PopupViewData.h"

namespace Voredude::Gameplay::Pets::View {

const PopupViewData& ShippedPopupViewData();

}  // namespace Voredude::Gameplay::Pets::View
