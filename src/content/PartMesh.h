#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Mesh.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace tiko::content {

// One ring of a surface of revolution: its height on the local y axis, its radius, and how far
// its centre lies in front of the axis (towards +z: a foot's toe).
struct ProfilePoint {
    float y = 0;
    float radius = 0;
    float forward = 0;
};

// How a ring of radius 1 is stretched: half-width along x, depth towards +z (the front) and
// towards -z (the back).
struct Section {
    float width = 1;
    float front = 1;
    float back = 1;
};

// Procedural geometry of the character, its box and its dish.
class PartMesh {
  public:
    // A closed surface of revolution about local y, from the bottom pole to the top pole of the
    // profile (both radius 0). Texture channels, as painting and stamping rely on them:
    //  - channel 1: u = angle around the axis, 0.5 at the front (+z), growing towards -x, with
    //    the one seam at the back where u wraps from 1 to 0; v = distance along the surface
    //    from the bottom pole (0) to the top pole (1);
    //  - channel 2: u as channel 1; v = height between the lowest (0) and highest (1) point, so
    //    that every texture row is a band all the way around the part.
    static std::shared_ptr<engine::Mesh> Lathe(std::string name,
                                               const std::vector<ProfilePoint>& profile,
                                               int segments, const Section& section);

    // Profiles, bottom pole first.
    // An ellipse of half-height `halfHeight` and radius 1 around `centerY`.
    static std::vector<ProfilePoint> Ellipsoid(float centerY, float halfHeight, int rings);
    // A round-ended capsule from `bottom` to `top`, with different end radii.
    static std::vector<ProfilePoint> Capsule(float bottom, float top, float bottomRadius,
                                             float topRadius, int rings);
    // A pear: round bottom, widest in its lower third, narrowing to a round top.
    static std::vector<ProfilePoint> Pear(float bottom, float top, float bottomWeight,
                                          float topWeight, int rings);
    // A leg standing on a round foot: the sole at `bottom`, the foot `footHeight` high and
    // `footRadius` round with its middle `footForward` in front of the leg, narrowing to the
    // ankle and rising as a capsule of `radius` (`topRadius` at its round top) to `top`.
    static std::vector<ProfilePoint> Leg(float bottom, float top, float radius, float topRadius,
                                         float footRadius, float footHeight, float footForward,
                                         int rings);

    // A copy of a mesh grown by `margin` along its normals (a tap target a little larger than
    // the part), turned inside out when `insideOut`: one-sided ray casts then pass its near side
    // and meet its far side, behind whatever it surrounds.
    static std::shared_ptr<engine::Mesh> Inflated(const engine::Mesh& mesh, std::string name,
                                                  float margin, bool insideOut = false);

    // A flat disc of `radius` at height y facing up, with the colour fading from `centre` to
    // `rim` (the character's soft shadow).
    static std::shared_ptr<engine::Mesh> Disc(std::string name, float radius, float y, int segments,
                                              const engine::Color& centre,
                                              const engine::Color& rim);
    // A closed cylinder standing on y = bottom (the dish). Channel 1 is the top's disc mapped
    // into the unit square, channel 2 u = angle, v = height on the side.
    static std::shared_ptr<engine::Mesh> Cylinder(std::string name, float radius, float bottom,
                                                  float top, int segments);

    // A rectangle subdivided into a grid. `origin` is one corner, `du` and `dv` the two edges;
    // the face looks along -Cross(du, dv) (du = +x and dv = +y face -z, towards the camera).
    // Channel 1 = distance along the edges divided by `tile` (for tiling patterns); channel 2 =
    // (fraction along du, a wipe coordinate running linearly from `wipeAtV0` to `wipeAtV1`
    // along dv). Vertex colours darken towards the edges listed in `shadeEdges` (bits: 1 = the
    // v = 0 edge, 2 = u = 1, 4 = v = 1, 8 = u = 0), where walls meet.
    static void AppendPanel(engine::Mesh& mesh, const engine::Vector3& origin,
                            const engine::Vector3& du, const engine::Vector3& dv, int cellsU,
                            int cellsV, float tile, int shadeEdges = 0, float wipeAtV0 = 0,
                            float wipeAtV1 = 0);
    // An axis-aligned box (six faces out) appended to a mesh, texture channels per face as in
    // AppendPanel.
    static void AppendCuboid(engine::Mesh& mesh, const engine::Vector3& min,
                             const engine::Vector3& max, float tile);
};

}  // namespace tiko::content
