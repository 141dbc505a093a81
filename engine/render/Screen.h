#pragma once
// The design screen: every screen is laid out for the application's design size (AppIdentity),
// and the renderer scales that to whatever it draws
// into, with bars where the aspect ratio differs (letterboxing).
//
// Two coordinate conventions meet here:
// - screen points (UI layout, pointer input, cameras): origin at the bottom-left of the design
//   screen, y up, in design pixels, as the engine the game was written for has them;
// - render coordinates (IRenderer): origin at the top-left, y down, also in design pixels.
#include "engine/core/AppIdentity.h"
#include "engine/core/Math.h"

namespace engine {

// Read where used: they follow the application's identity once it is set.
inline const int& kDesignWidth = GetAppIdentity().designWidth;
inline const int& kDesignHeight = GetAppIdentity().designHeight;

inline Vector2 DesignSize() {
    return {static_cast<float>(kDesignWidth), static_cast<float>(kDesignHeight)};
}

// Screen point (y up) to render coordinates (y down) and back; the same formula both ways.
inline Vector2 ScreenToRender(Vector2 p) {
    return {p.x, static_cast<float>(kDesignHeight) - p.y};
}
inline Vector2 RenderToScreen(Vector2 p) {
    return {p.x, static_cast<float>(kDesignHeight) - p.y};
}

// Where the design screen lands in an output of a given pixel size.
struct Viewport {
    float x = 0, y = 0;  // top-left of the design area in output pixels
    float scale = 1;     // output pixels per design pixel
    int outputWidth = kDesignWidth, outputHeight = kDesignHeight;

    Vector2 DesignToOutput(Vector2 p) const { return {x + p.x * scale, y + p.y * scale}; }
    Vector2 OutputToDesign(Vector2 p) const {
        return scale > 0 ? Vector2{(p.x - x) / scale, (p.y - y) / scale} : Vector2{};
    }
    // The design area in output pixels.
    Rect DesignRect() const { return {x, y, kDesignWidth * scale, kDesignHeight * scale}; }

    // Scales the design screen to fit the output, centred.
    static Viewport Fit(int outputWidth, int outputHeight) {
        Viewport v;
        v.outputWidth = outputWidth;
        v.outputHeight = outputHeight;
        if (outputWidth <= 0 || outputHeight <= 0) {
            v.scale = 0;
            return v;
        }
        float sx = static_cast<float>(outputWidth) / kDesignWidth;
        float sy = static_cast<float>(outputHeight) / kDesignHeight;
        v.scale = std::min(sx, sy);
        v.x = (outputWidth - kDesignWidth * v.scale) * 0.5f;
        v.y = (outputHeight - kDesignHeight * v.scale) * 0.5f;
        return v;
    }
};

}  // namespace engine
