/*
 * Stores a rectangle as a corner and a size and derives the far edges on demand, so changing x
 * moves xMax as well. Negative sizes are kept as given, and Contains is then false for every
 * point.
 */
#pragma once

#include "engine/math/Vector.h"

namespace engine {

// An axis-aligned rectangle: x, y is the minimum corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        // Corners (1, 2) and (4, 6) give width 3 and height 4.
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    // Lower edges inclusive, upper edges exclusive.
    constexpr bool Contains(const Vector2& p) const {
        // Of two rectangles side by side, a point on the shared edge belongs to just one.
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    constexpr bool Overlaps(const Rect& o) const {
        // Strict comparisons, so rectangles that merely touch do not overlap.
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

// Integer rectangle with fields and equality only.
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const RectInt&) const = default;
};

}  // namespace engine
