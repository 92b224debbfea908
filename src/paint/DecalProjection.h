#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/physics/RayHit.h"
#include "src/paint/VKDirection.h"

namespace engine {
class Collider;
class Material;
class RenderTexture;
class Texture;
}  // namespace engine

namespace tiko {

// How a decal is laid on a curved body part: a grid projected onto the part by ray casts, the
// misses filled from their nearest neighbours, and picture coordinates measured as distances
// along the surface, so the picture keeps its size where the surface bends. Stamps then render
// the grid into the part's stamp surface in texel space, in two passes where it crosses the
// seam of the part's first UV channel. It looks nothing up by name: a collider, a layer and a
// frame in, the mesh arrays and texel positions out. Only ApplyDecal reaches into the scene, to
// the collider's renderer for the part's stamp surface, and marks the part edited in Game.
class DecalProjection {
  public:
    // The numbers that tell a stamp from a face part.
    struct Settings {
        int quadsWide = 20;
        int quadsHigh = 20;
        float width = 0.06f;  // of the grid on the tangent plane, world units
        float height = 0.06f;
        // The centre of the ray fan: this far out along the centre hit's normal.
        float originDistance = 0.5f;
        // Stamps spread the grid rays' origins three times as wide as their targets, so every ray
        // passes one point behind the surface; face parts cast them all from the fan's centre.
        bool spreadOrigins = true;
        float gridRayLength = 1.0f;
        // Projected points are lifted this far along their normal.
        float meshOffset = 0.001f;
        // Stamps remember the body part's first-channel coordinate at every point.
        bool recordTexCoords = true;
    };
    static Settings StampSettings(float decalScale, int quadsWide = 20);

    static constexpr float kInvalid = -1000.0f;
    static bool IsInvalid(const engine::Vector3& v) {
        return v.x == kInvalid && v.y == kInvalid && v.z == kInvalid;
    }

    // ---- The grid: (quadsWide + 1) x (quadsHigh + 1) points, column i from the left, row j
    // from the top, index i + j * (quadsWide + 1) ----
    int quadsWide = 0, quadsHigh = 0;
    std::vector<engine::Vector3> vertices;             // in the decal object's space
    std::vector<engine::Vector3> normals;              // the hits' world normals
    std::vector<engine::Vector2> uv;                   // into the decal's picture
    std::vector<engine::Vector2> stampPaintTexCoords;  // the part's first channel at each hit
    std::vector<engine::Vector3> stampVertices;        // texels on the stamp surface, when pressing
    std::vector<int> triangles;                        // six indices a quad

    // The projection frame.
    engine::Vector3 raycastOrigin{0, 0, 0}, ul{0, 0, 0}, right{0, 0, 0}, up{0, 0, 0};
    float w = 0;  // side used for this mesh (stamps: the decal's size)

    int index(int i, int j) const { return i + j * (quadsWide + 1); }
    int pointCount() const { return (quadsWide + 1) * (quadsHigh + 1); }

    // (Re)allocates every per-point array for the grid and fills the triangles.
    void SetupMesh(int wide, int high);
    // The frame on the tangent plane at a centre hit: right = n x world up, up = -(n x right).
    void SetFrame(const engine::Vector3& hitPoint, const engine::Vector3& hitNormal,
                  const Settings& settings);
    // First pass: one ray per grid point against 1 << layer; a point counts only when its ray's
    // nearest hit is `target`. Vertices go into the decal object's space through worldToLocal.
    // Returns how many points hit.
    int Project(const engine::Collider* target, int layer, const engine::Matrix4x4& worldToLocal,
                const Settings& settings);
    // Second pass: each missed point takes the vertex, normal and coordinate of its nearest
    // valid neighbour along its row (right, then left) or its column (down, then up). Twice
    // fills every point when any ray hit.
    void FillMisses();
    // Signed distances along the surface from the grid's centre point: x along the point's row
    // (growing to the right), y along its column (growing upwards).
    void ArcLengths(std::vector<engine::Vector2>& out) const;
    // Stamps: uv = 0.5 + arc length / decal size, mirrored in u when flipX.
    void ComputeStampUv(float decalScale, bool flipX);

    // The projected stamp crosses the seam of the first UV channel.
    bool StampIsOnSeam() const;
    VKStartingPoint StartingPoint(VKDirection direction) const;
    // Texel positions for one pressing pass on a width x height surface (stampVertices).
    void CalculateVerticesForStamp(VKDirection direction, int width, int height);
    // Renders the grid (picture coordinates uv, positions stampVertices) into `target` with
    // pass 0 of `material`. Restores the matrices and the render target. False when the pass
    // could not be set.
    bool RenderInto(engine::RenderTexture* target, engine::Material* material) const;

    // Presses the grid into the stamp surface ("_Current") of the body part `hitCollider`
    // belongs to: the picture tinted with `color`, turned by `decalRotation` degrees (the other
    // way when mirrored). Logs and returns false when the surface, the material or its pass is
    // missing; on success the part counts as edited.
    bool ApplyDecal(VKDirection direction, const engine::Collider* hitCollider,
                    engine::Material* decalMaterial,
                    const std::shared_ptr<engine::Texture>& picture, const engine::Color& color,
                    float decalRotation, bool flipX);

    // The mesh of a decal in the air: a flat square of side `side` facing -z in the decal
    // object's plane, uv mirrored when flipX.
    struct FlatMesh {
        std::vector<engine::Vector3> vertices, normals;
        std::vector<engine::Vector2> uv;
        std::vector<int> triangles;
    };
    static FlatMesh FlatSquare(float side, bool flipX);
    // A flat rectangle of the given half sizes showing the picture's rectangle uvMin-uvMax.
    static FlatMesh FlatRect(float halfWidth, float halfHeight, engine::Vector2 uvMin,
                             engine::Vector2 uvMax, bool flipX);

  private:
    engine::Vector2 TexCoord(int i, int j) const { return stampPaintTexCoords[index(i, j)]; }
    // The left-to-right pass's texels, which the right-to-left pass pins to.
    std::vector<engine::Vector3> leftToRight_;
    // Scratch for the grid's rays, kept between frames.
    std::vector<engine::Ray> rays_;
    std::vector<engine::RayHit> hits_;
};

}  // namespace tiko
