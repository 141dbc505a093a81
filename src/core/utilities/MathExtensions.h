/*
 * Small stateless helpers: tolerance tests, path length, random points in a rectangle, date
 * comparisons and conversions between orthographic size and visible width.
 */
#pragma once
// Numeric helpers on floats, vectors, rectangles, date-times and orthographic cameras.
#include <cmath>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace Voredude::Utilities {

struct FloatExtensions {
    // The bound is inclusive, and a NaN value gives false.
    static bool IsAlmostZero(float value, float tolerance) { return std::fabs(value) <= tolerance; }
};

struct VectorExtensions {
    static bool IsAlmostZero(engine::Vector3 v, float tolerance) {
        // Comparing squares avoids a square root. The tolerance should not be negative, since
        // squaring drops its sign.
        return v.SqrMagnitude() <= tolerance * tolerance;
    }
    static bool IsNear(engine::Vector3 a, engine::Vector3 b, float tolerance) {
        return (a - b).SqrMagnitude() <= tolerance * tolerance;
    }
    // Sum of the straight distances between consecutive points; 0 for fewer than two.
    static float CalculatePathLength(const std::vector<engine::Vector3>& points) {
        float total = 0;
        // Starting at 1 pairs each point with its predecessor and skips the loop for empty or
        // single-point lists. Points (0,0,0), (3,4,0), (3,4,5) give 5 + 5 = 10.
        for (size_t i = 1; i < points.size(); ++i)
            total += engine::Vector3::Distance(points[i - 1], points[i]);
        return total;
    }
};

struct RectExtensions {
    static engine::Vector2 GetRandomPositionWithin(const engine::Rect& rect, engine::Random& random) {
        // Braced initialisation evaluates left to right, so x is drawn before y; swapping them
        // would change the points a seeded generator yields.
        return {rect.x + random.Range(0.0f, rect.width), rect.y + random.Range(0.0f, rect.height)};
    }
    static engine::Vector2 GetRandomPositionWithin(const engine::Rect& rect) {
        return GetRandomPositionWithin(rect, engine::Random::Default());
    }
};

struct DateTimeExtensions {
    static bool IsBefore(const engine::DateTime& a, const engine::DateTime& b) { return a < b; }
    static bool IsAfter(const engine::DateTime& a, const engine::DateTime& b) { return a > b; }
};

struct CameraExtensions {
    static float GetOrtographicWidth(float height, float aspect) { return height * aspect; }
    // Orthographic size is half the visible height: width 10 at aspect 2 means height 5, so size
    // 2.5. The aspect must not be zero.
    static float GetOrthographicSizeToMatchWidth(float width, float aspect) { return width * 0.5f / aspect; }
    // Overloads for the engine camera: 2 × orthographic size × aspect, and its inverse.
    template <typename Camera>
    requires requires(const Camera& c) { c.Aspect(); }
    static float GetOrtographicWidth(const Camera& camera) {
        return 2.0f * camera.OrthographicSize() * camera.Aspect();
    }
    template <typename Camera>
    requires requires(const Camera& c) { c.Aspect(); }
    // Only the camera's aspect is read; its current size is neither used nor changed.
    static float GetOrthographicSizeToMatchWidth(const Camera& camera, float width) {
        return width * 0.5f / camera.Aspect();
    }
};

}  // namespace Voredude::Utilities
