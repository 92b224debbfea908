/*
 * Packs rectangles by tracking a skyline, the lower outline of what is already placed, as segments
 * from left to right with y growing downwards. Pack tries power-of-two sizes from the smallest
 * area up and hands each to PackInto, which asks FitAt about every segment and records the chosen
 * spot with Place. The segments must stay sorted and cover the inner width without gaps.
 */
#include "tools/assetbake/AtlasPacker.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace assetbake {

namespace {

struct Segment {
    int x, y, width;
};

// Lowest y at which a rectangle of width w can sit when its left edge is at segment i.
int FitAt(const std::vector<Segment>& sky, size_t i, int w, int texWidth) {
    // -1 means no fit. Otherwise the result is the largest y among the segments under the
    // rectangle, since it has to clear them all.
    if (sky[i].x + w > texWidth) return -1;
    int y = 0, left = w;
    for (size_t j = i; left > 0; ++j) {
        if (j >= sky.size()) return -1;
        y = std::max(y, sky[j].y);
        left -= sky[j].width;
    }
    return y;
}

// Lays a segment of width w at height top, cuts away what it covers and joins neighbours of equal
// height. From {0, 0, 100}, w = 30 and top = 20 give {0, 20, 30}, {30, 0, 70}.
void Place(std::vector<Segment>& sky, size_t i, int w, int top) {
    Segment added{sky[i].x, top, w};
    int end = added.x + w;
    sky.insert(sky.begin() + static_cast<long>(i), added);
    for (size_t j = i + 1; j < sky.size();) {
        if (sky[j].x >= end) break;
        int segEnd = sky[j].x + sky[j].width;
        if (segEnd <= end) {
            sky.erase(sky.begin() + static_cast<long>(j));
        } else {
            sky[j].width = segEnd - end;
            sky[j].x = end;
            break;
        }
    }
    for (size_t j = 0; j + 1 < sky.size();) {
        if (sky[j].y == sky[j + 1].y) {
            sky[j].width += sky[j + 1].width;
            sky.erase(sky.begin() + static_cast<long>(j) + 1);
        } else {
            ++j;
        }
    }
}

}  // namespace

std::optional<AtlasPacker::Result> AtlasPacker::PackInto(
    const std::vector<std::pair<int, int>>& sizes, int padding, int width, int height) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        // Tallest first, then widest. The stable sort keeps equal sizes in input order, so the
        // layout is repeatable.
        if (sizes[a].second != sizes[b].second) return sizes[a].second > sizes[b].second;
        return sizes[a].first > sizes[b].first;
    });
    // Packing happens in a space shrunk by the border padding; each rectangle takes its own size
    // plus padding on its right and bottom.
    const int innerW = width - padding, innerH = height - padding;
    std::vector<Segment> sky{{0, 0, innerW}};
    Result result{width, height, std::vector<PixelRect>(sizes.size())};
    for (size_t index : order) {
        int w = sizes[index].first + padding, h = sizes[index].second + padding;
        int bestY = INT_MAX, bestX = INT_MAX;
        size_t best = sky.size();
        for (size_t i = 0; i < sky.size(); ++i) {
            int y = FitAt(sky, i, w, innerW);
            if (y < 0 || y + h > innerH) continue;
            if (y + h < bestY || (y + h == bestY && sky[i].x < bestX)) {
                bestY = y + h;
                bestX = sky[i].x;
                best = i;
            }
        }
        if (best == sky.size()) return std::nullopt;
        // bestY is the padded bottom edge, so taking h off gives the top. With padding 2, a first
        // 10 x 10 rectangle lands at (2, 2) and a neighbour on its right at x = 14.
        result.places[index] = {sky[best].x + padding, bestY - h + padding, sizes[index].first,
                                sizes[index].second};
        Place(sky, best, w, bestY);
    }
    return result;
}

std::optional<AtlasPacker::Result> AtlasPacker::Pack(const std::vector<std::pair<int, int>>& sizes,
                                                     int padding, int maxSize) {
    std::vector<std::pair<int, int>> candidates;
    for (int w = 1; w <= maxSize; w *= 2) {
        for (int h = 1; h <= maxSize; h *= 2) {
            // Keep textures no more than 2:1, which every GPU handles well.
            if (w > 2 * h || h > 2 * w) continue;
            candidates.push_back({w, h});
        }
    }
    long long area = 0;
    for (auto [w, h] : sizes) area += static_cast<long long>(w + padding) * (h + padding);
    std::sort(candidates.begin(), candidates.end(), [](auto a, auto b) {
        long long aa = 1LL * a.first * a.second, bb = 1LL * b.first * b.second;
        if (aa != bb) return aa < bb;
        return a.first > b.first;  // wide before tall at equal area
    });
    for (auto [w, h] : candidates) {
        // The padded area is a lower bound: smaller textures are skipped without a trial, larger
        // ones can still fail on shape.
        if (1LL * w * h < area) continue;
        if (auto r = PackInto(sizes, padding, w, h)) return r;
    }
    return std::nullopt;
}

}  // namespace assetbake
