/*
 * Turns a patch of a curved surface into a grid of points with picture coordinates, then draws
 * that grid flat into the surface's own texture. SetupMesh sizes the arrays, SetFrame places the
 * tangent plane, Project and FillMisses find the points, and arc lengths between them become
 * picture coordinates. ApplyDecal then works out texel positions and renders them. The steps share
 * their results through members, so their order matters, and a right-to-left pass also reads what
 * the last left-to-right pass stored.
 */
#include "src/paint/DecalProjection.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Renderer.h"
#include "engine/math/Matrix.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "src/shared/Game.h"

namespace tiko {

using engine::Vector2;
using engine::Vector3;

namespace {
const Vector3 kInvalidVertex(DecalProjection::kInvalid, DecalProjection::kInvalid,
                             DecalProjection::kInvalid);
// A row whose first point jumps this far in u against the row before has crossed the seam.
constexpr float kRowJump = 0.4f;
}  // namespace

// The grid is as large as the decal, so when ComputeStampUv gets the same scale, a flat surface
// yields coordinates from 0 to 1. At scale 0.06 with 20 quads the points lie 0.003 apart.
DecalProjection::Settings DecalProjection::StampSettings(float decalScale, int wide) {
    Settings s;
    s.quadsWide = s.quadsHigh = wide;
    s.width = s.height = decalScale;
    return s;
}

// A 20 x 20 grid gets 441 points and 2400 indices. leftToRight_ is cleared because its size tells
// a right-to-left pass whether there is anything to pin to.
void DecalProjection::SetupMesh(int wide, int high) {
    quadsWide = wide;
    quadsHigh = high;
    const size_t n = static_cast<size_t>(pointCount());
    vertices.assign(n, kInvalidVertex);
    normals.assign(n, kInvalidVertex);
    uv.assign(n, Vector2(0, 0));
    stampPaintTexCoords.assign(n, Vector2(0, 0));
    stampVertices.assign(n, Vector3(0, 0, 0));
    leftToRight_.clear();
    triangles.assign(static_cast<size_t>(6 * wide * high), 0);
    const int r = wide + 1;
    for (int j = 0; j < high; ++j)
        for (int i = 0; i < wide; ++i) {
            // Rows run downwards, so both triangles are clockwise seen from the front. In a grid 2
            // quads wide, r is 3 and the first quad gives 0, 1, 3 and 1, 4, 3.
            const int a = i + j * r;
            int* t = &triangles[static_cast<size_t>(6 * (i + j * wide))];
            t[0] = a;
            t[1] = a + 1;
            t[2] = a + r;
            t[3] = a + 1;
            t[4] = a + r + 1;
            t[5] = a + r;
        }
}

void DecalProjection::SetFrame(const Vector3& hitPoint, const Vector3& hitNormal,
                               const Settings& settings) {
    const Vector3 n = engine::Vec3::Normalize(hitNormal);
    raycastOrigin = hitPoint + n * settings.originDistance;
    // For a surface facing -z this gives right = +x and up = +y, so the picture stands upright for
    // a viewer looking along +z.
    right = engine::Vec3::Normalize(engine::Vec3::Cross(n, engine::Vec3::up));
    up = -engine::Vec3::Normalize(engine::Vec3::Cross(n, right));
    w = settings.width;
    ul = hitPoint - right * (settings.width * 0.5f) + up * (settings.height * 0.5f);
}

int DecalProjection::Project(const engine::Collider* target, int layer,
                             const engine::Matrix4x4& worldToLocal, const Settings& settings) {
    const int n = pointCount();
    const float cx = settings.width / static_cast<float>(quadsWide);
    const float cy = settings.height / static_cast<float>(quadsHigh);
    rays_.resize(static_cast<size_t>(n));
    hits_.resize(static_cast<size_t>(n));
    for (int j = 0; j <= quadsHigh; ++j)
        for (int i = 0; i <= quadsWide; ++i) {
            const Vector3 offset =
                right * (cx * static_cast<float>(i)) - up * (cy * static_cast<float>(j));
            const Vector3 targetPoint = ul + offset;
            // Spread three times as wide, the origins put the fan's crossing point behind the
            // surface: every grid ray passes raycastOrigin + 1.5 (ul - raycastOrigin).
            const Vector3 origin =
                settings.spreadOrigins ? raycastOrigin + offset * 3.0f : raycastOrigin;
            rays_[static_cast<size_t>(index(i, j))] = engine::Ray(origin, targetPoint - origin);
        }
    engine::Physics::RaycastMany(rays_.data(), n, hits_.data(), settings.gridRayLength, 1 << layer);
    int found = 0;
    for (int k = 0; k < n; ++k) {
        const engine::RayHit& hit = hits_[static_cast<size_t>(k)];
        // A nearer collider on the same layer makes the point a miss; otherwise the grid would
        // stretch across to another part.
        if (hit.collider && hit.collider == target) {
            vertices[k] = engine::Matrix::MultiplyPoint3x4(
                worldToLocal, hit.point + hit.normal * settings.meshOffset);
            normals[k] = hit.normal;
            stampPaintTexCoords[k] = settings.recordTexCoords ? hit.textureCoord : Vector2(0, 0);
            ++found;
        } else {
            // Misses are written out too, since the arrays may still hold the previous projection
            // and FillMisses looks for this marker.
            vertices[k] = kInvalidVertex;
            normals[k] = kInvalidVertex;
            stampPaintTexCoords[k] = Vector2(0, 0);
        }
    }
    return found;
}

// One pass reaches only points that share a row or column with a valid one. With a single hit at
// (5, 3), the first pass fills row 3 and column 5, and the second finds a filled point in every
// remaining row. With no hit at all, everything stays invalid.
void DecalProjection::FillMisses() {
    std::vector<Vector3> filled(vertices.size(), kInvalidVertex);
    for (int j = 0; j <= quadsHigh; ++j)
        for (int i = 0; i <= quadsWide; ++i) {
            if (!IsInvalid(vertices[index(i, j)])) continue;
            int best = -1, bestDistance = 0;
            // Right, left, down, up; a later direction wins only when strictly nearer.
            auto look = [&](int di, int dj) {
                for (int step = 1;; ++step) {
                    const int x = i + di * step, y = j + dj * step;
                    if (x < 0 || y < 0 || x > quadsWide || y > quadsHigh) return;
                    if (best >= 0 && step >= bestDistance) return;
                    if (!IsInvalid(vertices[index(x, y)])) {
                        best = index(x, y);
                        bestDistance = step;
                        return;
                    }
                }
            };
            look(1, 0);
            look(-1, 0);
            look(0, 1);
            look(0, -1);
            if (best < 0) continue;
            const int k = index(i, j);
            normals[k] = normals[best];
            stampPaintTexCoords[k] = stampPaintTexCoords[best];
            filled[k] = vertices[best];
        }
    // Vertices are copied back after the scan, so no point takes its value from one filled in the
    // same pass. Normals and coordinates can be written at once because validity is judged by the
    // vertices alone.
    for (size_t k = 0; k < filled.size(); ++k)
        if (!IsInvalid(filled[k])) vertices[k] = filled[k];
}

void DecalProjection::ArcLengths(std::vector<Vector2>& out) const {
    out.assign(vertices.size(), Vector2(0, 0));
    const int hi = quadsWide / 2, hj = quadsHigh / 2;
    auto distance = [&](int a, int b) { return engine::Vec3::Distance(vertices[a], vertices[b]); };
    for (int j = 0; j <= quadsHigh; ++j) {
        float length = 0;
        for (int i = hi + 1; i <= quadsWide; ++i)
            out[index(i, j)].x = length += distance(index(i - 1, j), index(i, j));
        length = 0;
        for (int i = hi - 1; i >= 0; --i)
            out[index(i, j)].x = length -= distance(index(i + 1, j), index(i, j));
    }
    for (int i = 0; i <= quadsWide; ++i) {
        float length = 0;
        for (int j = hj + 1; j <= quadsHigh; ++j)
            out[index(i, j)].y = length -= distance(index(i, j - 1), index(i, j));
        length = 0;
        for (int j = hj - 1; j >= 0; --j)
            out[index(i, j)].y = length += distance(index(i, j + 1), index(i, j));
    }
}

void DecalProjection::ComputeStampUv(float decalScale, bool flipX) {
    std::vector<Vector2> arcs;
    ArcLengths(arcs);
    // At scale 0.06 an arc of 0.015 gives u = 0.75, or 0.25 when flipped. Where the surface bends,
    // arcs can exceed half the scale and the coordinates leave 0 to 1. A scale of zero or less
    // puts every point at 0.5.
    const float k = decalScale > 0 ? 1.0f / decalScale : 0.0f;
    for (size_t p = 0; p < arcs.size(); ++p) {
        float u = 0.5f + arcs[p].x * k;
        uv[p] = {flipX ? 1.0f - u : u, 0.5f + arcs[p].y * k};
    }
}

bool DecalProjection::StampIsOnSeam() const {
    if (stampPaintTexCoords.empty()) return false;
    const int q = quadsWide, qh = quadsHigh;
    return TexCoord(0, 0).x > TexCoord(q, 0).x || TexCoord(0, qh).x > TexCoord(q, qh).x;
}

// Prefers the corner that has not crossed the seam yet. Walking right, a left corner that already
// wrapped has a small u, so the larger wins: 0.95 at the top and 0.02 at the bottom gives TopLeft.
// Walking left, the smaller wins for the same reason.
VKStartingPoint DecalProjection::StartingPoint(VKDirection direction) const {
    const int q = quadsWide, qh = quadsHigh;
    if (direction == VKDirection::RightToLeft)
        return TexCoord(q, 0).x <= TexCoord(q, qh).x ? VKStartingPoint::TopRight
                                                     : VKStartingPoint::BottomRight;
    return TexCoord(0, 0).x >= TexCoord(0, qh).x ? VKStartingPoint::TopLeft
                                                 : VKStartingPoint::BottomLeft;
}

// Each pass keeps the points on its side of the seam and squeezes the others onto the texture's
// edge, where quads lying wholly on it have no area. With width 1000 and a row of u = 0.8, 0.9,
// 0.05, 0.15, the left-to-right pass gives x = 800, 900, 1000, 1000; the other, walking back from
// the right, gives 150, 50, 0, 0. Without a seam both give the same positions.
void DecalProjection::CalculateVerticesForStamp(VKDirection direction, int width, int height) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const int q = quadsWide, qh = quadsHigh;
    const VKStartingPoint start = StartingPoint(direction);
    const bool fromTop = start == VKStartingPoint::TopLeft || start == VKStartingPoint::TopRight;
    const bool fromLeft = start == VKStartingPoint::TopLeft || start == VKStartingPoint::BottomLeft;
    const int startRow = fromTop ? 0 : qh, rowStep = fromTop ? 1 : -1;
    const int startCol = fromLeft ? 0 : q, colStep = fromLeft ? 1 : -1;
    const bool leftToRight = direction == VKDirection::LeftToRight;
    const bool seam = StampIsOnSeam();
    const bool haveLeftPass = leftToRight_.size() == vertices.size();

    std::vector<Vector3> P(vertices.size(), Vector3(0, 0, 0));
    float prev = TexCoord(startCol, startRow).x;
    // Set once a row begins beyond the seam and kept for the rest of the pass, so later rows are
    // pinned as well; cut lasts for one row.
    bool jumped = false;
    int previousRow = startRow;
    for (int walkedRows = 0; walkedRows <= qh; ++walkedRows) {
        const int j = startRow + rowStep * walkedRows;
        bool cut = false;
        // Where the left-to-right pass met the right edge in this row.
        const float pinnedY = haveLeftPass ? leftToRight_[index(q, j)].y : TexCoord(q, j).y * H;
        for (int n = 0; n <= q; ++n) {
            const int i = startCol + colStep * n;
            const Vector2 t = TexCoord(i, j);
            const float u = t.x, v = t.y;
            const float yBefore = n > 0 ? P[index(i - colStep, j)].y : v * H;
            Vector3 p;
            if (leftToRight && seam && n > 0 && (u < prev || cut)) {
                // Carries on the height of the last point before the seam, so the row runs level
                // along the edge.
                p = {W, yBefore, 0};
                cut = true;
            } else if (!leftToRight && seam && n > 0 && (u > prev || cut)) {
                // Takes the height the left-to-right pass reached at the right edge, so the two
                // halves meet at the same level.
                p = {0, pinnedY, 0};
                cut = true;
            } else if (seam &&
                       (jumped || (j != startRow && n == 0 &&
                                   std::fabs(u - TexCoord(startCol, previousRow).x) > kRowJump))) {
                p = leftToRight ? Vector3(W, n > 0 && cut ? yBefore : v * H, 0)
                                : Vector3(0, pinnedY, 0);
                cut = jumped = true;
            } else {
                p = {u * W, v * H, 0};
            }
            P[index(i, j)] = p;
            prev = u;
        }
        previousRow = j;
    }
    if (leftToRight) leftToRight_ = P;
    stampVertices = std::move(P);
}

bool DecalProjection::RenderInto(engine::RenderTexture* target, engine::Material* material) const {
    engine::RenderTexture::SetActive(target);
    engine::GL::PushMatrix();
    if (!material->SetPass(0)) {
        engine::GL::PopMatrix();
        engine::RenderTexture::SetActive(nullptr);
        return false;
    }
    engine::GL::LoadPixelMatrix(0, static_cast<float>(target->width()), 0,
                                static_cast<float>(target->height()));
    engine::GL::Begin(engine::GL::TRIANGLES);
    for (int t : triangles) {
        engine::GL::TexCoord2(uv[t].x, uv[t].y);
        engine::GL::Vertex(stampVertices[t]);
    }
    engine::GL::End();
    engine::GL::PopMatrix();
    engine::RenderTexture::SetActive(nullptr);
    return true;
}

bool DecalProjection::ApplyDecal(VKDirection direction, const engine::Collider* hitCollider,
                                 engine::Material* decalMaterial,
                                 const std::shared_ptr<engine::Texture>& picture,
                                 const engine::Color& color, float decalRotation, bool flipX) {
    engine::Renderer* renderer =
        hitCollider ? hitCollider->gameObject()->GetComponent<engine::Renderer>() : nullptr;
    std::shared_ptr<engine::Material> partMaterial =
        renderer ? renderer->sharedMaterial() : nullptr;
    auto surface =
        partMaterial ? partMaterial->GetTexture<engine::RenderTexture>("_Current") : nullptr;
    // A null collider, renderer or material also ends up here. The size check is needed because
    // TexCoord reads the array without checking its bounds.
    if (!surface || stampPaintTexCoords.size() != static_cast<size_t>(pointCount())) {
        engine::Log::Error("Couldn't calculate vertices");
        return false;
    }
    CalculateVerticesForStamp(direction, surface->width(), surface->height());
    if (!decalMaterial) {
        engine::Log::Error("No material");
        return false;
    }
    constexpr float kDegreesToRadians = 0.017453292f;
    decalMaterial->SetTexture("_MainTex", picture);
    decalMaterial->SetColor("_Color", color);
    // 90 degrees becomes about -1.571, or +1.571 when mirrored.
    decalMaterial->SetFloat("_RotationValue",
                            decalRotation * (flipX ? -1.0f : 1.0f) * -kDegreesToRadians);
    if (!RenderInto(surface.get(), decalMaterial)) {
        engine::Log::Error("Set pass failed");
        return false;
    }
    Game::editedBodyPart = hitCollider->gameObject()->name();
    return true;
}

DecalProjection::FlatMesh DecalProjection::FlatSquare(float side, bool flipX) {
    return FlatRect(side * 0.5f, side * 0.5f, {0, 0}, {1, 1}, flipX);
}

// Corners are ordered top left, top right, bottom left, bottom right, wound like the grid's quads.
// flipX swaps u alone, so the positions and the facing do not change.
DecalProjection::FlatMesh DecalProjection::FlatRect(float halfWidth, float halfHeight,
                                                    Vector2 uvMin, Vector2 uvMax, bool flipX) {
    const float w = halfWidth, h = halfHeight;
    float uL = uvMin.x, uR = uvMax.x;
    if (flipX) std::swap(uL, uR);
    const float vB = uvMin.y, vT = uvMax.y;
    FlatMesh m;
    m.vertices = {{-w, h, 0}, {w, h, 0}, {-w, -h, 0}, {w, -h, 0}};
    m.uv = {{uL, vT}, {uR, vT}, {uL, vB}, {uR, vB}};
    m.normals.assign(4, Vector3(0, 0, -1));
    m.triangles = {0, 1, 2, 1, 3, 2};
    return m;
}

}  // namespace tiko
