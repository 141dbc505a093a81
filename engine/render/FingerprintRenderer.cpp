#include "engine/render/FingerprintRenderer.h"

#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr uint64_t kOffset = 1469598103934665603ull;
constexpr uint64_t kPrime = 1099511628211ull;
}  // namespace

void FingerprintRenderer::Mix(const void* data, size_t size) {
    // FNV-1a, eight bytes at a time: the input is mostly floats, and speed matters more here
    // than the spread of a byte-wise hash.
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint64_t h = hash_;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        __builtin_memcpy(&word, bytes + i, 8);
        h = (h ^ word) * kPrime;
    }
    for (; i < size; ++i) h = (h ^ bytes[i]) * kPrime;
    hash_ = h;
}

void FingerprintRenderer::BeginFrame(Color clear) {
    ResetCounts();
    hash_ = kOffset;
    MixValue(clear);
}

void FingerprintRenderer::SetClipRect(const Rect* rect) {
    if (rect) {
        MixValue(*rect);
    } else {
        MixValue(uint32_t{0xC11Bu});
    }
}

void FingerprintRenderer::DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount,
                                       const int* indices, int indexCount) {
    CountDraw(indexCount);
    // A texture is known by its id (never reused) and the version of its pixels.
    MixValue(texture ? texture->Id() : uint64_t{0});
    MixValue(texture ? texture->Version() : uint32_t{0});
    MixValue(vertexCount);
    MixValue(indexCount);
    if (vertexCount > 0) Mix(vertices, sizeof(Vertex) * static_cast<size_t>(vertexCount));
    if (indexCount > 0) Mix(indices, sizeof(int) * static_cast<size_t>(indexCount));
}

}  // namespace engine
