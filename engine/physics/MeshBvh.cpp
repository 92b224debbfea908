/*
 * Sorts triangles into a tree of axis-aligned boxes and walks it to find the nearest triangle a
 * ray meets. Build splits ranges of an index list in place, then copies the triangles in that
 * final order, so each leaf is one contiguous run of tris_. Raycast follows one ray, nearer child
 * first, and drops boxes beyond the best hit. RaycastPacket sends up to eight rays through
 * RaycastWide where the processor allows it, and otherwise calls Raycast for each. Queries change
 * no member and keep their stacks local, while Build replaces the whole tree.
 */
#include "engine/physics/MeshBvh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr int kBins = 12;
constexpr int kMaxLeaf = 4;
constexpr float kInf = std::numeric_limits<float>::infinity();

// Starts inside out, so the first Grow sets both corners and growing by an empty box changes
// nothing.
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
    // Half the surface area, enough for comparing costs: a 1 x 2 x 3 box gives 2 + 6 + 3 = 11. An
    // empty box gives 0 rather than a product of infinities.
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

// Indices are used unchecked, so each must lie within vertices. Indices after the last full triple
// are ignored: 7 indices make 2 triangles.
void MeshBvh::Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
    Clear();
    const int n = static_cast<int>(triangles.size() / 3);
    if (n == 0) return;
    std::vector<BuildTri> info(n);
    // Only this permutation is rearranged while splitting; info stays in the caller's triangle
    // order.
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) {
        Box b;
        for (int k = 0; k < 3; ++k) b.Grow(vertices[triangles[3 * i + k]]);
        info[i].box = b;
        // The middle of the triangle's box, not the mean of its corners.
        info[i].centroid = (b.mn + b.mx) * 0.5f;
        order[i] = i;
    }

    // Both sides of a split are non-empty, so n triangles make at most n leaves and n - 1 inner
    // nodes.
    nodes_.reserve(2 * n);
    nodes_.push_back({});
    struct Task {
        int node, first, count, depth;
    };
    // An explicit stack replaces recursion, so a deep tree cannot exhaust the call stack.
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
        // Each node is first written as a leaf. If it is split below, these two fields are
        // overwritten.
        node.leftOrFirst = task.first;
        node.count = task.count;
        if (task.count <= kMaxLeaf) continue;

        // Best split over the bins of every axis.
        float bestCost = kInf;
        int bestAxis = -1, bestSplit = 0;
        for (int axis = 0; axis < 3; ++axis) {
            float lo = centroids.mn[axis], hi = centroids.mx[axis];
            // An axis along which the centroids do not spread cannot separate them, and would make
            // scale infinite.
            if (!(hi > lo)) continue;
            Box binBox[kBins];
            int binCount[kBins] = {};
            float scale = kBins / (hi - lo);
            for (int i = task.first; i < task.first + task.count; ++i) {
                const BuildTri& t = info[order[i]];
                // The centroid at hi lands on kBins itself and is pulled into the last bin. With
                // lo 0 and hi 6, scale is 2: 2.6 goes to bin 5, and 6 gives 12, cut to 11.
                int b = std::min(kBins - 1, static_cast<int>((t.centroid[axis] - lo) * scale));
                binBox[b].Grow(t.box);
                ++binCount[b];
            }
            float leftArea[kBins - 1];
            int leftCount[kBins - 1];
            Box acc;
            int count = 0;
            // The first sweep stores area and count for bins 0 to b. The second gathers bins b to
            // the end and pairs them with entry b - 1, so every split of the axis is costed in two
            // passes.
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
                // A split with nothing on one side separates nothing.
                if (leftCount[b - 1] == 0 || count == 0) continue;
                // Area times count estimates the work on each side: areas 2 and 5 with 3 and 4
                // triangles cost 26. The parent's area is left out because it scales every
                // candidate here alike.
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
                // This must stay the same formula as in the binning loop, or triangles would fall
                // on another side than the one costed.
                int b = std::min(kBins - 1,
                                 static_cast<int>((info[i].centroid[bestAxis] - lo) * scale));
                return b < bestSplit;
            });
            mid = static_cast<int>(it - order.begin());
            // Neither side may be empty, or a child would hold the parent's whole range and
            // splitting might never end.
            if (mid == task.first || mid == task.first + task.count)
                mid = task.first + task.count / 2;
        }
        // The children sit next to each other, so the parent stores only the left index.
        int left = static_cast<int>(nodes_.size());
        nodes_.push_back({});
        nodes_.push_back({});
        Node& parent = nodes_[task.node];  // the push may have moved it
        parent.leftOrFirst = left;
        // Packets visit the child on their side of the split first.
        parent.count = -1 - (bestAxis < 0 ? 0 : bestAxis);
        stack.push_back({left + 1, mid, task.first + task.count - mid, task.depth + 1});
        stack.push_back({left, task.first, mid - task.first, task.depth + 1});
    }

    tris_.resize(n);
    for (int i = 0; i < n; ++i) {
        int t = order[i];
        const Vector3& a = vertices[triangles[3 * t]];
        const Vector3& b = vertices[triangles[3 * t + 1]];
        const Vector3& c = vertices[triangles[3 * t + 2]];
        // The tree keeps its own corner and edges, so queries do not need the input lists. The
        // original triangle number travels along for the caller.
        tris_[i] = {a, b - a, c - a, t};
    }
}

// Writes hit only when it returns true. The distance t counts in lengths of direction: with a
// direction of length 2, a point 6 units away has t = 3.
bool MeshBvh::Raycast(const Vector3& origin, const Vector3& direction, float maxT, float faceSign,
                      Hit& hit) const {
    if (nodes_.empty()) return false;
    // A zero component becomes a tiny one: its inverse stays finite, so no slab test sees
    // 0 * infinity.
    auto safeInverse = [](float d) {
        constexpr float kTiny = 1e-30f;
        // copysign keeps the sign of a zero, so the slab choice below agrees with the inverse.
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
        // For a box from x = 2 to 4, origin 0 and direction 2, the ray enters at 1 and leaves at
        // 2. Running down the axis instead, the max side becomes the near one.
        float nx = (node.box[sx][0] - ox) * ix, fx = (node.box[1 - sx][0] - ox) * ix;
        float ny = (node.box[sy][1] - oy) * iy, fy = (node.box[1 - sy][1] - oy) * iy;
        float nz = (node.box[sz][2] - oz) * iz, fz = (node.box[1 - sz][2] - oz) * iz;
        float t0 = nx > ny ? nx : ny;
        t0 = nz > t0 ? nz : t0;
        // An origin inside the box enters at 0, not at a distance behind it.
        t0 = t0 > 0 ? t0 : 0;
        float t1 = fx < fy ? fx : fy;
        t1 = fz < t1 ? fz : t1;
        t1 = best < t1 ? best : t1;
        // Equality counts, since a triangle lying flat along an axis has a box without thickness.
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
                // det is positive when Cross(e1, e2) points against the ray. This form also drops
                // rays parallel to the triangle, and NaN, before the division.
                if (!(det * faceSign > 0)) continue;
                float invDet = 1.0f / det;
                Vector3 s = origin - tri.v0;
                float u = glm::dot(s, p) * invDet;
                if (u < 0 || u > 1) continue;
                Vector3 q = glm::cross(s, tri.e1);
                float v = glm::dot(direction, q) * invDet;
                if (v < 0 || u + v > 1) continue;
                float t = glm::dot(tri.e2, q) * invDet;
                // A hit exactly at maxT counts, and of two equally distant triangles the one
                // tested later wins.
                if (t < 0 || t > best) continue;
                best = t;
                bestTri = tri.index;
                bestU = u;
                bestV = v;
            }
        } else {
            int l = node.leftOrFirst, r = l + 1;
            float tl = enter(nodes_[l]), tr = enter(nodes_[r]);
            // After the swap l is the nearer child, so an infinite tl means both were missed.
            // Going near first shrinks best early and lets more boxes be skipped.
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
            // best may have shrunk since this node was put aside; the stored distance spares a
            // second box test.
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

namespace {

// Eight lanes in the compiler's vector types, compiled for AVX2 where the processor has it (one
// register a lane set); elsewhere the packet falls back to one ray at a time, which is faster
// than eight lanes emulated.
#if defined(__x86_64__) || defined(__i386__)
#define TIKO_WIDE __attribute__((target("avx2,fma")))
#else
#define TIKO_WIDE
#endif
// Comparing two F8 values gives an I8 lane of -1 where true and 0 where false, the masks Select
// and Any work with.
typedef float F8 __attribute__((vector_size(32)));
typedef int32_t I8 __attribute__((vector_size(32)));

TIKO_WIDE inline F8 Splat(float x) {
    return F8{x, x, x, x, x, x, x, x};
}
// Takes a where the mask lane is all ones and b where it is zero.
TIKO_WIDE inline F8 Select(I8 mask, F8 a, F8 b) {
    // The builtin, not std::bit_cast: clang refuses a function without AVX passing these.
    return __builtin_bit_cast(
        F8, (mask & __builtin_bit_cast(I8, a)) | (~mask & __builtin_bit_cast(I8, b)));
}
TIKO_WIDE inline F8 Min(F8 a, F8 b) {
    return Select(a < b, a, b);
}
TIKO_WIDE inline F8 Max(F8 a, F8 b) {
    return Select(a > b, a, b);
}
TIKO_WIDE inline bool Any(I8 m) {
    int32_t r = 0;
    for (int i = 0; i < 8; ++i) r |= m[i];
    return r != 0;
}

// One field per component, with lane k belonging to ray k. Only best changes during the walk,
// shrinking as hits are found.
struct Lanes {
    F8 ox, oy, oz, dx, dy, dz, ix, iy, iz, best;
};

// Whether any lane still wants the box: entered before its best hit and not behind it.
TIKO_WIDE inline bool Enters(const float (&box)[2][3], const Lanes& r) {
    const F8 zero = Splat(0);
    // Lanes may run in opposite directions, so near and far are sorted per lane instead of being
    // picked by sign as in Raycast.
    F8 ax = (Splat(box[0][0]) - r.ox) * r.ix, bx = (Splat(box[1][0]) - r.ox) * r.ix;
    F8 ay = (Splat(box[0][1]) - r.oy) * r.iy, by = (Splat(box[1][1]) - r.oy) * r.iy;
    F8 az = (Splat(box[0][2]) - r.oz) * r.iz, bz = (Splat(box[1][2]) - r.oz) * r.iz;
    F8 t0 = Max(Max(Min(ax, bx), Min(ay, by)), Max(Min(az, bz), zero));
    F8 t1 = Min(Min(Max(ax, bx), Max(ay, by)), Min(Max(az, bz), r.best));
    return Any(t0 <= t1);
}

// The same rule as in Raycast, so both paths treat zero components alike.
float SafeInverse(float d) {
    constexpr float kTiny = 1e-30f;
    return 1.0f / (std::abs(d) > kTiny ? d : std::copysign(kTiny, d));
}

// Must be true before a TIKO_WIDE function runs on x86, since a processor without these
// instructions would fault. The answer is worked out once and kept.
bool WideLanes() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return wide;
#else
    return false;
#endif
}

}  // namespace

// Rays past kPacket are ignored and their hits left untouched. The others are reset first, so a
// miss reads as triangle -1 on either path.
void MeshBvh::RaycastPacket(const Vector3* origins, const Vector3* directions, int count,
                            const float* maxT, float faceSign, Hit* hits) const {
    count = std::min(count, kPacket);
    for (int i = 0; i < count; ++i) hits[i] = Hit{};
    if (nodes_.empty() || count <= 0) return;
    if (WideLanes()) {
        RaycastWide(origins, directions, count, maxT, faceSign, hits);
        return;
    }
    for (int i = 0; i < count; ++i)
        if (!Raycast(origins[i], directions[i], maxT[i], faceSign, hits[i])) hits[i] = Hit{};
}

// Needs a non-empty tree and a count from 1 to 8, which RaycastPacket ensures.
TIKO_WIDE void MeshBvh::RaycastWide(const Vector3* origins, const Vector3* directions, int count,
                                    const float* maxT, float faceSign, Hit* hits) const {
    // Lanes past `count` repeat the last ray with a negative limit, so they never hit.
    Lanes r;
    for (int k = 0; k < 8; ++k) {
        int i = std::min(k, count - 1);
        r.ox[k] = origins[i].x;
        r.oy[k] = origins[i].y;
        r.oz[k] = origins[i].z;
        r.dx[k] = directions[i].x;
        r.dy[k] = directions[i].y;
        r.dz[k] = directions[i].z;
        r.ix[k] = SafeInverse(r.dx[k]);
        r.iy[k] = SafeInverse(r.dy[k]);
        r.iz[k] = SafeInverse(r.dz[k]);
        // With 5 rays, lanes 5 to 7 copy ray 4 with limit -1. Entry distances are never below 0,
        // so those lanes open no box.
        r.best[k] = k < count ? maxT[i] : -1.0f;
    }
    I8 bestTri = I8{-1, -1, -1, -1, -1, -1, -1, -1};
    F8 bestU = Splat(0), bestV = Splat(0);
    const F8 zero = Splat(0), one = Splat(1), sign = Splat(faceSign);
    // Only the first ray's signs are used. They steer the visiting order, not which hits are
    // accepted, so a mixed packet costs time rather than correctness.
    const bool negative[3] = {r.dx[0] < 0, r.dy[0] < 0, r.dz[0] < 0};

    int localStack[64];
    std::vector<int> deepStack;
    int* stack = localStack;
    if (depth_ + 1 > 64) {
        deepStack.resize(depth_ + 1);
        stack = deepStack.data();
    }
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = nodes_[stack[--top]];
        // The box is tested when popped, so it meets the newest best of every lane.
        if (!Enters(node.box, r)) continue;
        if (node.count <= 0) {
            // The child on the packet's side of the split first.
            int axis = -1 - node.count;
            // The last pushed is popped first, so the far child goes in first. When the packet
            // runs down the axis, the right child is the near one.
            stack[top++] = node.leftOrFirst + (negative[axis] ? 0 : 1);
            stack[top++] = node.leftOrFirst + (negative[axis] ? 1 : 0);
            continue;
        }
        for (int t = node.leftOrFirst; t < node.leftOrFirst + node.count; ++t) {
            const Tri& tri = tris_[t];
            const F8 e1x = Splat(tri.e1.x), e1y = Splat(tri.e1.y), e1z = Splat(tri.e1.z);
            const F8 e2x = Splat(tri.e2.x), e2y = Splat(tri.e2.y), e2z = Splat(tri.e2.z);
            // p = d x e2; det = e1 . p
            F8 px = r.dy * e2z - r.dz * e2y, py = r.dz * e2x - r.dx * e2z,
               pz = r.dx * e2y - r.dy * e2x;
            F8 det = e1x * px + e1y * py + e1z * pz;
            // Lanes with det 0 divide to infinity or NaN here; the det test in the mask below
            // discards them.
            F8 invDet = one / det;
            F8 sx = r.ox - Splat(tri.v0.x), sy = r.oy - Splat(tri.v0.y),
               sz = r.oz - Splat(tri.v0.z);
            F8 u = (sx * px + sy * py + sz * pz) * invDet;
            // q = s x e1
            F8 qx = sy * e1z - sz * e1y, qy = sz * e1x - sx * e1z, qz = sx * e1y - sy * e1x;
            F8 v = (r.dx * qx + r.dy * qy + r.dz * qz) * invDet;
            F8 tt = (e2x * qx + e2y * qy + e2z * qz) * invDet;
            // The same conditions as in Raycast, ties included, evaluated for all lanes without
            // branching.
            I8 ok = (det * sign > zero) & (u >= zero) & (u <= one) & (v >= zero) & (u + v <= one) &
                    (tt >= zero) & (tt <= r.best);
            if (!Any(ok)) continue;
            r.best = Select(ok, tt, r.best);
            bestU = Select(ok, u, bestU);
            bestV = Select(ok, v, bestV);
            I8 index = I8{tri.index, tri.index, tri.index, tri.index,
                          tri.index, tri.index, tri.index, tri.index};
            bestTri = (ok & index) | (~ok & bestTri);
        }
    }
    // Lanes without a hit keep the empty Hit that RaycastPacket wrote.
    for (int i = 0; i < count; ++i) {
        if (bestTri[i] < 0) continue;
        hits[i].t = r.best[i];
        hits[i].triangle = bestTri[i];
        hits[i].u = bestU[i];
        hits[i].v = bestV[i];
    }
}

}  // namespace engine
