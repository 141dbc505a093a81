#pragma once
// A renderer that draws nothing and sums up everything it is asked to draw into one number:
// two frames with the same fingerprint put the same pixels on the screen. The window draws a
// frame through it first and skips the real drawing when nothing changed, so a static screen
// costs no pixel work.
#include <cstdint>

#include "engine/render/IRenderer.h"

namespace engine {

class FingerprintRenderer : public IRenderer {
public:
    void BeginFrame(Color clear) override;
    void EndFrame() override {}
    void SetClipRect(const Rect* rect) override;
    void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount) override;

    // Of everything since the last BeginFrame.
    uint64_t Fingerprint() const { return hash_; }

private:
    void Mix(const void* data, size_t size);
    template <typename T>
    void MixValue(const T& value) {
        Mix(&value, sizeof value);
    }
    uint64_t hash_ = 0;
};

}  // namespace engine
