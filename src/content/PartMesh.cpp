/*
 * Builds the meshes of the character, its box and its dish from a few measurements. Rounded parts
 * take two steps: a profile function lists rings from the bottom pole to the top pole, then Lathe
 * sweeps them around the y axis into vertices, normals, two texture channels and triangles. Discs
 * and cylinders are built directly from the same ring formula, while boxes are put together by
 * appending flat panels to an existing mesh. Triangles wind clockwise as seen from the side their
 * normals point to, and every generator has to keep to that. Nothing is shared between calls; all
 * state lives in the mesh being built.
 */
#include "src/content/PartMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace tiko::content {

using engine::Color;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Ring directions: u = 0 at the back (-z), a quarter turn later +x, 0.5 the front (+z).
Vector3 RingPoint(float u, float radius, float y, const Section& s) {
    float theta = u * 2 * kPi;
    float c = std::cos(theta);
    // Front and back halves may differ in depth and still join, because z is 0 where they meet at
    // u = 0.25 and 0.75. With radius 2, front 0.8 and back 0.5, the ring reaches z = 1.6 in front
    // and -1.0 behind.
    float depth = c > 0 ? s.back : s.front;
    return {radius * s.width * std::sin(theta), y, -radius * depth * c};
}

// Profile samples bunch up near the poles, where the curvature is.
float PoleEase(int i, int n) {
    // For n = 4 this gives 0, 0.146, 0.5, 0.854 and 1.
    return 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(n));
}

// Both triangles share the diagonal a-c and wind clockwise. The first collapses when b and c
// coincide, the second when a and d do, which is why each can be skipped on its own.
void PushQuad(std::vector<int>& tris, int a, int b, int c, int d, bool skipFirst, bool skipSecond) {
    // a bottom-left, b top-left, c top-right, d bottom-right as seen from outside.
    if (!skipFirst) tris.insert(tris.end(), {a, b, c});
    if (!skipSecond) tris.insert(tris.end(), {a, c, d});
}

}  // namespace

// Makes one row of vertices per profile point and joins neighbouring rows with quads. The profile
// has to run from bottom to top: the winding depends on that order, and the first ring is the one
// whose pole normal points down.
std::shared_ptr<Mesh> PartMesh::Lathe(std::string name, const std::vector<ProfilePoint>& profile,
                                      int segments, const Section& section) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    const int rings = static_cast<int>(profile.size());
    // Too few rings or segments give a named but empty mesh, not null.
    if (rings < 2 || segments < 3) return mesh;

    // The range is taken over all points, not just the two ends, because a profile need not rise
    // steadily.
    float yMin = profile.front().y, yMax = profile.front().y;
    for (const auto& p : profile) {
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    // Distance along the front meridian, for channel 1's v.
    std::vector<float> arc(rings, 0.0f);
    for (int r = 1; r < rings; ++r) {
        float dy = profile[r].y - profile[r - 1].y;
        // Measured where the front of the ring really lies, so a foot pushed forward counts
        // towards the distance. The resulting v is used for every angle of the ring, though the
        // true distance differs at the sides and back.
        float dr = (profile[r].radius - profile[r - 1].radius) * section.front +
                   profile[r].forward - profile[r - 1].forward;
        arc[r] = arc[r - 1] + std::sqrt(dy * dy + dr * dr);
    }
    auto ring = [&section](const ProfilePoint& p, float u, float radius) {
        return RingPoint(u, radius, p.y, section) + Vector3(0, 0, p.forward);
    };
    // The floors prevent a division by zero: a completely flat profile gets v = 0 in channel 2.
    const float arcLength = std::max(arc.back(), 1e-6f);
    const float height = std::max(yMax - yMin, 1e-6f);

    std::vector<Vector3> verts, norms;
    std::vector<Vector2> uv1, uv2;
    // The seam needs two vertices at the same place, one with u = 0 and one with u = 1; sharing
    // one would squeeze the whole texture backwards into the last segment. 24 segments therefore
    // make rows of 25.
    const int row = segments + 1;
    verts.reserve(rings * row);
    for (int r = 0; r < rings; ++r) {
        const ProfilePoint& p = profile[r];
        // Clamping the neighbours makes the slope one-sided at the first and last ring and central
        // elsewhere.
        const ProfilePoint& below = profile[std::max(r - 1, 0)];
        const ProfilePoint& above = profile[std::min(r + 1, rings - 1)];
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            Vector3 pos = ring(p, u, p.radius);
            // Normal from the two tangents of the surface; at a pole it is the axis.
            const float du = 1e-3f;
            // The radius floor keeps this tangent from vanishing on very small rings. At the seam,
            // u - du or u + du leaves the range 0 to 1, but sine and cosine repeat, so both seam
            // vertices get matching normals and no crease shows.
            Vector3 tu = ring(p, u + du, std::max(p.radius, 1e-3f)) -
                         ring(p, u - du, std::max(p.radius, 1e-3f));
            Vector3 tv = ring(above, u, above.radius) - ring(below, u, below.radius);
            Vector3 n = glm::cross(tv, tu);
            Vector3 radial = RingPoint(u, 1.0f, 0.0f, section);
            // Turns a normal that points towards the axis back outwards.
            if (glm::dot(n, radial) < 0 && p.radius > 1e-4f) n = -n;
            // The radius limit is the same 1e-4 that decides below which triangles are dropped;
            // keep the two equal so that a ring counts as a pole in both places.
            if (p.radius <= 1e-4f || glm::length(n) < 1e-9f)
                n = Vector3(0, r == 0 ? -1.0f : 1.0f, 0);
            verts.push_back(pos);
            norms.push_back(glm::normalize(n));
            uv1.push_back({u, arc[r] / arcLength});
            uv2.push_back({u, (p.y - yMin) / height});
        }
    }
    std::vector<int> tris;
    for (int r = 0; r + 1 < rings; ++r) {
        // A pole ring still has a full row of vertices at one point, each with its own u. At the
        // bottom a and d coincide, at the top b and c do.
        bool bottomPole = profile[r].radius <= 1e-4f;
        bool topPole = profile[r + 1].radius <= 1e-4f;
        for (int s = 0; s < segments; ++s) {
            int a = r * row + s, b = a + row, c = b + 1, d = a + 1;
            // At a pole one triangle of the quad collapses to a line.
            PushQuad(tris, a, b, c, d, topPole, bottomPole);
        }
    }
    mesh->SetVertices(std::move(verts));
    mesh->SetNormals(std::move(norms));
    mesh->SetUV(std::move(uv1));
    mesh->SetUV2(std::move(uv2));
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

// Gives rings + 1 points at equal angles, so rings has to be at least 1. With 4 rings the radii
// are 0, 0.707, 1, 0.707 and 0; the real width and depth come from the Section passed to Lathe.
std::vector<ProfilePoint> PartMesh::Ellipsoid(float centerY, float halfHeight, int rings) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= rings; ++i) {
        float phi = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
        out.push_back({centerY + halfHeight * std::sin(phi), std::max(std::cos(phi), 0.0f)});
    }
    // Rounding leaves the cosine at the ends slightly off zero, so the poles are closed exactly.
    out.front().radius = out.back().radius = 0;
    return out;
}

// The heights rise steadily only if top - bottom is at least the sum of the two radii; otherwise
// the upper cap starts below the end of the lower one.
std::vector<ProfilePoint> PartMesh::Capsule(float bottom, float top, float bottomRadius,
                                            float topRadius, int rings) {
    // Two caps joined by a cone; the caps take a third of the rings each.
    std::vector<ProfilePoint> out;
    // With rings = 12, cap and body are both 4, giving 5 + 3 + 5 = 13 points. The minimums mean
    // that small values still give at least 8 points.
    int cap = std::max(rings / 3, 3);
    int body = std::max(rings - 2 * cap, 1);
    float c0 = bottom + bottomRadius, c1 = top - topRadius;
    for (int i = 0; i <= cap; ++i) {
        float a = -kPi / 2 + (kPi / 2) * static_cast<float>(i) / static_cast<float>(cap);
        out.push_back({c0 + bottomRadius * std::sin(a), bottomRadius * std::cos(a)});
    }
    // Starts at 1 and stops before body because the caps already supply the rings at c0 and c1.
    for (int i = 1; i < body; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(body);
        out.push_back({c0 + (c1 - c0) * t, bottomRadius + (topRadius - bottomRadius) * t});
    }
    for (int i = 0; i <= cap; ++i) {
        float a = (kPi / 2) * static_cast<float>(i) / static_cast<float>(cap);
        out.push_back({c1 + topRadius * std::sin(a), topRadius * std::cos(a)});
    }
    out.front().radius = out.back().radius = 0;
    return out;
}

// The weights scale the radius and are not the exact widths at the ends. A larger bottomWeight
// moves the widest ring below the middle.
std::vector<ProfilePoint> PartMesh::Pear(float bottom, float top, float bottomWeight,
                                         float topWeight, int rings) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= rings; ++i) {
        float s = PoleEase(i, rings);
        // The root term alone traces a circle's profile, 0 at both ends and 1 at s = 0.5. With
        // weights 1 and 0.5 the middle ring gets radius 0.75.
        float r = 2.0f * std::sqrt(std::max(s * (1 - s), 0.0f)) *
                  (bottomWeight * (1 - s) + topWeight * s);
        out.push_back({bottom + (top - bottom) * s, r});
    }
    out.front().radius = out.back().radius = 0;
    return out;
}

// Stacks four stretches, foot, ankle, shin and rounded top, each starting where the one before
// ended. For the heights to keep rising, top - topRadius has to lie above bottom + footHeight +
// 0.4 * radius.
std::vector<ProfilePoint> PartMesh::Leg(float bottom, float top, float radius, float topRadius,
                                        float footRadius, float footHeight, float footForward,
                                        int rings) {
    // The foot takes the lower third of the rings: a flattened ball from the sole up to its
    // widest ring, then a waist that narrows to the ankle while the toe's lean fades out.
    std::vector<ProfilePoint> out;
    // With rings = 24 the split is foot 8, ankle 4, cap 6 and shin 6, which gives 9 + 4 + 5 + 7 =
    // 25 points. For small values the minimums win, so the result can have more points than asked
    // for.
    const int foot = std::max(rings / 3, 4);
    const int ankle = std::max(rings / 6, 2);
    const int cap = std::max(rings / 4, 3);
    const int shin = std::max(rings - foot - ankle - cap, 1);
    const float half = footHeight * 0.5f;
    for (int i = 0; i <= foot; ++i) {
        float a = -kPi / 2 + (kPi / 2) * static_cast<float>(i) / static_cast<float>(foot);
        out.push_back({bottom + half + half * std::sin(a), footRadius * std::cos(a), footForward});
    }
    // The extra 0.4 * radius leaves the waist room to narrow above the foot's nominal height.
    const float ankleY = bottom + footHeight + radius * 0.4f;
    for (int i = 1; i <= ankle; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(ankle);
        float ease = 0.5f - 0.5f * std::cos(kPi * t);
        // Height moves evenly while radius and lean follow the cosine ease, whose slope is 0 at
        // both ends, so the outline has no kink at the foot or the shin. At t = 1 the lean is
        // exactly 0 and the ring is centred on the leg's axis.
        out.push_back({bottom + half + (ankleY - bottom - half) * t,
                       footRadius + (radius - footRadius) * ease, footForward * (1 - ease)});
    }
    const float capStart = top - topRadius;
    // With shin = 1 this adds nothing, and the ankle joins the first ring of the cap directly.
    for (int i = 1; i < shin; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(shin);
        out.push_back({ankleY + (capStart - ankleY) * t, radius + (topRadius - radius) * t});
    }
    for (int i = 0; i <= cap; ++i) {
        float a = (kPi / 2) * static_cast<float>(i) / static_cast<float>(cap);
        out.push_back({capStart + topRadius * std::sin(a), topRadius * std::cos(a)});
    }
    out.front().radius = out.back().radius = 0;
    return out;
}

// The margin is a true distance only for unit normals, which Lathe provides. Vertices at the same
// place need the same normal, as at Lathe's seam and poles, or the grown surface opens there.
std::shared_ptr<Mesh> PartMesh::Inflated(const Mesh& source, std::string name, float margin,
                                         bool insideOut) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    std::vector<Vector3> verts = source.vertices();
    std::vector<Vector3> norms = source.normals();
    // Vertices without a normal are given one pointing up and so move straight up.
    norms.resize(verts.size(), Vector3(0, 1, 0));
    // Has to come before the normals are negated below; afterwards the same margin would shrink
    // the mesh.
    for (size_t i = 0; i < verts.size(); ++i) verts[i] += norms[i] * margin;
    std::vector<int> tris = source.triangles();
    if (insideOut) {
        // Exchanging two corners reverses a triangle's winding, which is what turns its visible
        // side; the negated normals then agree with it.
        for (size_t t = 0; t + 2 < tris.size(); t += 3) std::swap(tris[t + 1], tris[t + 2]);
        for (Vector3& n : norms) n = -n;
    }
    mesh->SetVertices(std::move(verts));
    mesh->SetNormals(std::move(norms));
    // Texture coordinates are kept, so a point on the copy has those of the matching point on the
    // source. Vertex colours are not carried over.
    mesh->SetUV(source.uv());
    mesh->SetUV2(source.uv2());
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

// A fan of segments + 2 vertices: the centre at index 0, then the rim with its first point
// repeated to close the circle. The radius must not be 0, since the texture coordinates divide by
// it.
std::shared_ptr<Mesh> PartMesh::Disc(std::string name, float radius, float y, int segments,
                                     const Color& centre, const Color& rim) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    std::vector<Vector3> verts{{0, y, 0}}, norms{{0, 1, 0}};
    std::vector<Vector2> uvs{{0.5f, 0.5f}};
    std::vector<Color> colors{centre};
    for (int s = 0; s <= segments; ++s) {
        float u = static_cast<float>(s) / static_cast<float>(segments);
        // The empty braces stand for the default Section with all factors 1, which gives a true
        // circle.
        Vector3 p = RingPoint(u, radius, y, {});
        verts.push_back(p);
        norms.push_back({0, 1, 0});
        uvs.push_back({0.5f + 0.5f * p.x / radius, 0.5f + 0.5f * p.z / radius});
        colors.push_back(rim);
    }
    std::vector<int> tris;
    // Seen from above, u runs clockwise, so centre, s + 1, s + 2 winds clockwise.
    for (int s = 0; s < segments; ++s) tris.insert(tris.end(), {0, s + 2, s + 1});
    mesh->SetVertices(std::move(verts));
    mesh->SetNormals(std::move(norms));
    mesh->SetUV(std::move(uvs));
    // The count is read from the mesh because verts has been moved away, so SetVertices has to run
    // first.
    mesh->SetUV2(std::vector<Vector2>(mesh->vertexCount(), Vector2(0.5f, 0.5f)));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

// Side and caps have separate vertices along the shared edges, so each keeps its own normal and
// the edge looks sharp. The total is 4 * segments + 6, or 102 for 24 segments.
std::shared_ptr<Mesh> PartMesh::Cylinder(std::string name, float radius, float bottom, float top,
                                         int segments) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    std::vector<Vector3> verts, norms;
    std::vector<Vector2> uv1, uv2;
    std::vector<int> tris;
    // Adds to all four arrays together to keep them the same length, and returns the new vertex's
    // index for building triangles.
    auto add = [&](const Vector3& p, const Vector3& n, const Vector2& a, const Vector2& b) {
        verts.push_back(p);
        norms.push_back(n);
        uv1.push_back(a);
        uv2.push_back(b);
        return static_cast<int>(verts.size()) - 1;
    };
    // Side: rings at the bottom and the top edge.
    int side = static_cast<int>(verts.size());
    for (int ring = 0; ring < 2; ++ring)
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            Vector3 p = RingPoint(u, radius, ring == 0 ? bottom : top, {});
            Vector3 n = glm::normalize(Vector3(p.x, 0, p.z));
            add(p, n, {u, static_cast<float>(ring)}, {u, static_cast<float>(ring)});
        }
    for (int s = 0; s < segments; ++s) {
        // The top ring follows the bottom ring directly, so the vertex above a is segments + 1
        // further on.
        int a = side + s, b = a + segments + 1, c = b + 1, d = a + 1;
        tris.insert(tris.end(), {a, b, c, a, c, d});
    }
    // Caps.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? bottom : top;
        Vector3 n(0, cap == 0 ? -1.0f : 1.0f, 0);
        // Channel 2 has v = 1 on both caps, which continues the top edge of the side; the bottom
        // cap does not continue from v = 0.
        int centre = add({0, y, 0}, n, {0.5f, 0.5f}, {0.5f, 1.0f});
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            Vector3 p = RingPoint(u, radius, y, {});
            // Maps the circle into the unit square: the centre is (0.5, 0.5) and the point at x =
            // +radius has u = 1.
            add(p, n, {0.5f + 0.5f * p.x / radius, 0.5f + 0.5f * p.z / radius}, {u, 1.0f});
        }
        for (int s = 0; s < segments; ++s) {
            // The caps face opposite ways, so the same fan needs opposite corner orders.
            if (cap == 1)
                tris.insert(tris.end(), {centre, centre + s + 2, centre + s + 1});
            else
                tris.insert(tris.end(), {centre, centre + s + 1, centre + s + 2});
        }
    }
    mesh->SetVertices(std::move(verts));
    mesh->SetNormals(std::move(norms));
    mesh->SetUV(std::move(uv1));
    mesh->SetUV2(std::move(uv2));
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

// Copies out the mesh's arrays, extends them and sets them back, so panels pile up in one mesh and
// each call costs time in proportion to what is already there. cellsU, cellsV and tile must not be
// 0, and du and dv must be neither zero nor parallel, or the normal is undefined.
void PartMesh::AppendPanel(Mesh& mesh, const Vector3& origin, const Vector3& du, const Vector3& dv,
                           int cellsU, int cellsV, float tile, int shadeEdges, float wipeAtV0,
                           float wipeAtV1) {
    std::vector<Vector3> verts = mesh.vertices();
    std::vector<Vector3> norms = mesh.normals();
    std::vector<Vector2> uv1 = mesh.uv();
    std::vector<Vector2> uv2 = mesh.uv2();
    std::vector<Color> colors = mesh.colors();
    std::vector<int> tris = mesh.triangles();
    // Older data without every channel gets filled so the channels stay parallel.
    norms.resize(verts.size(), Vector3(0, 1, 0));
    uv1.resize(verts.size());
    uv2.resize(verts.size());
    colors.resize(verts.size(), Color(1, 1, 1, 1));

    // Indices of the new triangles are offset by the vertices already present.
    const int base = static_cast<int>(verts.size());
    // The sign matches the winding a, b, c below; swapping du and dv turns both the normal and the
    // visible side.
    const Vector3 normal = -glm::normalize(glm::cross(du, dv));
    const float lu = glm::length(du), lv = glm::length(dv);
    for (int j = 0; j <= cellsV; ++j)
        for (int i = 0; i <= cellsU; ++i) {
            float fu = static_cast<float>(i) / static_cast<float>(cellsU);
            float fv = static_cast<float>(j) / static_cast<float>(cellsV);
            verts.push_back(origin + du * fu + dv * fv);
            norms.push_back(normal);
            // Dividing lengths by tile keeps the pattern the same size on panels of different
            // sizes: an edge of length 2 with tile 0.5 runs from 0 to 4.
            uv1.push_back({fu * lu / tile, fv * lv / tile});
            // The second value is what the scroll shader compares with its moving edge. Panels
            // that meet should share the wipe value along their common edge, so the sheet crosses
            // without a jump.
            uv2.push_back({fu, wipeAtV0 + (wipeAtV1 - wipeAtV0) * fv});
            // Soft darkening into the corners, where light would reach less.
            float shade = 1.0f;
            auto corner = [&](float distance) {
                // Brightness is 0.72 at the edge, about 0.90 at a distance of 0.07 and 0.99 at
                // 0.21. Factors multiply, so a corner between two listed edges drops to about
                // 0.52. Values are blended between vertices, so a coarse grid spreads the dark
                // band over a whole cell.
                shade *= 1.0f - 0.28f * std::exp(-distance / 0.07f);
            };
            if (shadeEdges & 1) corner(fv * lv);
            if (shadeEdges & 2) corner((1 - fu) * lu);
            if (shadeEdges & 4) corner((1 - fv) * lv);
            if (shadeEdges & 8) corner(fu * lu);
            colors.push_back(Color(shade, shade, shade, 1));
        }
    const int row = cellsU + 1;
    for (int j = 0; j < cellsV; ++j)
        for (int i = 0; i < cellsU; ++i) {
            int a = base + j * row + i, b = a + row, c = b + 1, d = a + 1;
            tris.insert(tris.end(), {a, b, c, a, c, d});
        }
    mesh.SetVertices(std::move(verts));
    mesh.SetNormals(std::move(norms));
    mesh.SetUV(std::move(uv1));
    mesh.SetUV2(std::move(uv2));
    mesh.SetColors(std::move(colors));
    mesh.SetTriangles(std::move(tris));
}

// Makes six separate panels, 24 vertices in all, so every face has its own flat normal. mn has to
// be smaller than mx on every axis: a zero size leaves some faces without a normal, and a reversed
// one turns faces inwards.
void PartMesh::AppendCuboid(Mesh& mesh, const Vector3& mn, const Vector3& mx, float tile) {
    const Vector3 size = mx - mn;
    // Each origin and sign below is chosen so that -Cross(du, dv) points out of the box; for the
    // top, X and Z give +y.
    const Vector3 X(size.x, 0, 0), Y(0, size.y, 0), Z(0, 0, size.z);
    AppendPanel(mesh, mn, X, Y, 1, 1, tile);           // front, faces -z
    AppendPanel(mesh, mn + X + Z, -X, Y, 1, 1, tile);  // back, faces +z
    AppendPanel(mesh, mn + Z, -Z, Y, 1, 1, tile);      // left, faces -x
    AppendPanel(mesh, mn + X, Z, Y, 1, 1, tile);       // right, faces +x
    AppendPanel(mesh, mn + Y, X, Z, 1, 1, tile);       // top, faces +y
    AppendPanel(mesh, mn + Z, X, -Z, 1, 1, tile);      // bottom, faces -y
}

}  // namespace tiko::content
