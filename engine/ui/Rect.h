// An axis-aligned rectangle of the interface: position of its bottom-left corner and its size,
// in whatever units the caller works in (canvas units for layout, pixels for sprites).
#pragma once

#include "engine/math/Types.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float left, float bottom, float w, float h)
        : x(left), y(bottom), width(w), height(h) {}
    static Rect MinMax(const Vector2& min, const Vector2& max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool empty() const { return width <= 0.0f || height <= 0.0f; }

    // The point at normalised coordinates (0,0) bottom-left to (1,1) top-right.
    Vector2 PointAt(const Vector2& normalized) const { return min() + size() * normalized; }
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.y >= y && p.x <= xMax() && p.y <= yMax();
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

} // namespace engine
