#include "engine/physics/MeshBvh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr int kBins = 12;
constexpr int kMaxLeaf = 4;
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Box {
    Vector3 mn{kInf, kInf, kInf};
    Vector3 mx{-kInf, -kInf, -kInf};
    void Grow(const Vector3& p) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    void Grow(const Box& b) {
        mn = glm::min(mn, b.mn);
        mx = glm::max(mx, b.mx);
    }
    float Area() const {
        Vector3 e = mx - mn;
        if (e.x < 0) return 0;
        return e.x * e.y + e.y * e.z + e.z * e.x;
    }
};

struct BuildTri {
    Box box;
    Vector3 centroid;
};

}  // namespace

void MeshBvh::Clear() {
    nodes_.clear();
    tris_.clear();
    depth_ = 0;
}

void MeshBvh::Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
    Clear();
    const int n = static_cast<int>(triangles.size() / 3);
    if (n == 0) return;
    std::vector<BuildTri> info(n);
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) {
        Box b;
        for (int k = 0; k < 3; ++k) b.Grow(vertices[triangles[3 * i + k]]);
        info[i].box = b;
        info[i].centroid = (b.mn + b.mx) * 0.5f;
        order[i] = i;
    }

    nodes_.reserve(2 * n);
    nodes_.push_back({});
    struct Task {
        int node, first, count, depth;
    };
    std::vector<Task> stack{{0, 0, n, 1}};
    while (!stack.empty()) {
        Task task = stack.back();
        stack.pop_back();
        depth_ = std::max(depth_, task.depth);
        Box bounds, centroids;
        for (int i = task.first; i < task.first + task.count; ++i) {
            bounds.Grow(info[order[i]].box);
            centroids.Grow(info[order[i]].centroid);
        }
        Node& node = nodes_[task.node];
        for (int a = 0; a < 3; ++a) {
            node.box[0][a] = bounds.mn[a];
            node.box[1][a] = bounds.mx[a];
        }
        node.leftOrFirst = task.first;
        node.count = task.count;
        if (task.count <= kMaxLeaf) continue;

        // Best split over the bins of every axis.
        float bestCost = kInf;
        int bestAxis = -1, bestSplit = 0;
        for (int axis = 0; axis < 3; ++axis) {
            float lo = centroids.mn[axis], hi = centroids.mx[axis];
            if (!(hi > lo)) continue;
            Box binBox[kBins];
            int binCount[kBins] = {};
            float scale = kBins / (hi - lo);
            for (int i = task.first; i < task.first + task.count; ++i) {
                const BuildTri& t = info[order[i]];
                int b = std::min(kBins - 1, static_cast<int>((t.centroid[axis] - lo) * scale));
                binBox[b].Grow(t.box);
                ++binCount[b];
            }
            float leftArea[kBins - 1];
            int leftCount[kBins - 1];
            Box acc;
            int count = 0;
            for (int b = 0; b < kBins - 1; ++b) {
                acc.Grow(binBox[b]);
                count += binCount[b];
                leftArea[b] = acc.Area();
                leftCount[b] = count;
            }
            acc = Box{};
            count = 0;
            for (int b = kBins - 1; b > 0; --b) {
                acc.Grow(binBox[b]);
                count += binCount[b];
                if (leftCount[b - 1] == 0 || count == 0) continue;
                float cost = leftArea[b - 1] * leftCount[b - 1] + acc.Area() * count;
                if (cost < bestCost) {
                    bestCost = cost;
                    bestAxis = axis;
                    bestSplit = b;
                }
            }
        }

        int mid;
        if (bestAxis < 0) {
            // Every centroid in one spot: halve the list so leaves stay small.
            mid = task.first + task.count / 2;
        } else {
            float lo = centroids.mn[bestAxis];
            float scale = kBins / (centroids.mx[bestAxis] - lo);
            auto begin = order.begin() + task.first, end = begin + task.count;
            auto it = std::partition(begin, end, [&](int i) {
                int b = std::min(kBins - 1,
                                 static_cast<int>((info[i].centroid[bestAxis] - lo) * scale));
                return b < bestSplit;
            });
            mid = static_cast<int>(it - order.begin());
            if (mid == task.first || mid == task.first + task.count)
                mid = task.first + task.count / 2;
        }
        int left = static_cast<int>(nodes_.size());
        nodes_.push_back({});
        nodes_.push_back({});
        Node& parent = nodes_[task.node];  // the push may have moved it
        parent.leftOrFirst = left;
        parent.count = 0;
        stack.push_back({left + 1, mid, task.first + task.count - mid, task.depth + 1});
        stack.push_back({left, task.first, mid - task.first, task.depth + 1});
    }

    tris_.resize(n);
    for (int i = 0; i < n; ++i) {
        int t = order[i];
        const Vector3& a = vertices[triangles[3 * t]];
        const Vector3& b = vertices[triangles[3 * t + 1]];
        const Vector3& c = vertices[triangles[3 * t + 2]];
        tris_[i] = {a, b - a, c - a, t};
    }
}

bool MeshBvh::Raycast(const Vector3& origin, const Vector3& direction, float maxT, float faceSign,
                      Hit& hit) const {
    if (nodes_.empty()) return false;
    // A zero component becomes a tiny one: its inverse stays finite, so no slab test sees
    // 0 * infinity.
    auto safeInverse = [](float d) {
        constexpr float kTiny = 1e-30f;
        return 1.0f / (std::abs(d) > kTiny ? d : std::copysign(kTiny, d));
    };
    const float ix = safeInverse(direction.x), iy = safeInverse(direction.y),
                iz = safeInverse(direction.z);
    const float ox = origin.x, oy = origin.y, oz = origin.z;
    // The near slab of each axis: the box's min when the ray runs up that axis, else its max.
    const int sx = ix < 0, sy = iy < 0, sz = iz < 0;
    float best = maxT;
    int bestTri = -1;
    float bestU = 0, bestV = 0;

    // Distance to a node's box within the best hit so far, or infinity.
    auto enter = [&](const Node& node) {
        float nx = (node.box[sx][0] - ox) * ix, fx = (node.box[1 - sx][0] - ox) * ix;
        float ny = (node.box[sy][1] - oy) * iy, fy = (node.box[1 - sy][1] - oy) * iy;
        float nz = (node.box[sz][2] - oz) * iz, fz = (node.box[1 - sz][2] - oz) * iz;
        float t0 = nx > ny ? nx : ny;
        t0 = nz > t0 ? nz : t0;
        t0 = t0 > 0 ? t0 : 0;
        float t1 = fx < fy ? fx : fy;
        t1 = fz < t1 ? fz : t1;
        t1 = best < t1 ? best : t1;
        return t0 <= t1 ? t0 : kInf;
    };

    // Each level down leaves at most one node waiting, so the depth bounds the stack.
    struct Pending {
        int node;
        float t;
    };
    Pending localStack[64];
    std::vector<Pending> deepStack;
    Pending* stack = localStack;
    if (depth_ + 1 > 64) {
        deepStack.resize(depth_ + 1);
        stack = deepStack.data();
    }
    int top = 0;
    if (enter(nodes_[0]) == kInf) return false;
    int current = 0;
    while (true) {
        const Node& node = nodes_[current];
        if (node.count > 0) {
            for (int i = node.leftOrFirst; i < node.leftOrFirst + node.count; ++i) {
                const Tri& tri = tris_[i];
                const Vector3 p = glm::cross(direction, tri.e2);
                float det = glm::dot(tri.e1, p);
                if (!(det * faceSign > 0)) continue;
                float invDet = 1.0f / det;
                Vector3 s = origin - tri.v0;
                float u = glm::dot(s, p) * invDet;
                if (u < 0 || u > 1) continue;
                Vector3 q = glm::cross(s, tri.e1);
                float v = glm::dot(direction, q) * invDet;
                if (v < 0 || u + v > 1) continue;
                float t = glm::dot(tri.e2, q) * invDet;
                if (t < 0 || t > best) continue;
                best = t;
                bestTri = tri.index;
                bestU = u;
                bestV = v;
            }
        } else {
            int l = node.leftOrFirst, r = l + 1;
            float tl = enter(nodes_[l]), tr = enter(nodes_[r]);
            if (tl > tr) {
                std::swap(tl, tr);
                std::swap(l, r);
            }
            if (tl != kInf) {
                if (tr != kInf) stack[top++] = {r, tr};
                current = l;
                continue;
            }
        }
        // The next waiting node that is still nearer than the best hit.
        bool found = false;
        while (top > 0) {
            const Pending& p = stack[--top];
            if (p.t <= best) {
                current = p.node;
                found = true;
                break;
            }
        }
        if (!found) break;
    }
    if (bestTri < 0) return false;
    hit.t = best;
    hit.triangle = bestTri;
    hit.u = bestU;
    hit.v = bestV;
    return true;
}

}  // namespace engine
