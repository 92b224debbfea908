#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "src/content/Content.h"
#include "src/paint/DecalProjection.h"
#include "src/paint/PaintShaders.h"
#include "src/paint/SetupCharacterTextures.h"
#include "src/shared/Game.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace engine;
using tiko::DecalProjection;
using tiko::VKDirection;

constexpr int kLayer = 11;

MeshCollider* AddMeshCollider(const char* name, std::shared_ptr<Mesh> mesh, Vector3 position) {
    GameObject* g = GameObject::Create(name);
    g->SetLayer(kLayer);
    g->transform()->SetPosition(position);
    auto* c = g->AddComponent<MeshCollider>();
    c->SetSharedMesh(std::move(mesh));
    return c;
}

// Projects a stamp of `scale` at the centre hit of a ray along +z through (x, y).
struct Projected {
    DecalProjection decal;
    bool hit = false;
    int found = 0;
};
Projected ProjectStamp(const Collider* target, Vector2 at, float scale, int quads = 20,
                       bool flipX = false, float rayStartZ = -1.0f, float rayDirZ = 1.0f) {
    Projected p;
    RaycastHit centre;
    p.hit =
        Physics::Raycast(Ray({at.x, at.y, rayStartZ}, {0, 0, rayDirZ}), centre, 10, 1 << kLayer);
    if (!p.hit) return p;
    auto settings = DecalProjection::StampSettings(scale, quads);
    p.decal.SetupMesh(quads, quads);
    p.decal.SetFrame(centre.point, centre.normal, settings);
    p.found = p.decal.Project(target, kLayer, Matrix4x4(1.0f), settings);
    p.decal.FillMisses();
    p.decal.FillMisses();
    p.decal.ComputeStampUv(scale, flipX);
    return p;
}

class DecalProjectionTest : public ::testing::Test {
  protected:
    tiko::test::TestWorld world;
};

TEST_F(DecalProjectionTest,
       AFlatSurfaceFacingTheRaysGetsARegularGridWithPictureCoordinatesZeroToOne) {
    auto* quad = AddMeshCollider("Flat", Mesh::CreateQuad(1, 1), {0, 0, 1});
    for (bool flip : {false, true}) {
        Projected p = ProjectStamp(quad, {0, 0}, 0.06f, 20, flip);
        ASSERT_TRUE(p.hit);
        EXPECT_EQ(p.found, 21 * 21);
        const DecalProjection& d = p.decal;
        for (int j = 0; j <= 20; ++j)
            for (int i = 0; i <= 20; ++i) {
                const int k = d.index(i, j);
                // Left to right, top to bottom, lifted towards the rays.
                EXPECT_NEAR(d.vertices[k].x, -0.03f + 0.003f * i, 1e-5) << i << "," << j;
                EXPECT_NEAR(d.vertices[k].y, 0.03f - 0.003f * j, 1e-5) << i << "," << j;
                EXPECT_NEAR(d.vertices[k].z, 1 - 0.001f, 1e-5);
                const float u = i / 20.0f;
                EXPECT_NEAR(d.uv[k].x, flip ? 1 - u : u, 1e-4)
                    << i << "," << j << (flip ? " mirrored" : "");
                EXPECT_NEAR(d.uv[k].y, 1 - j / 20.0f, 1e-4) << i << "," << j;
            }
        EXPECT_FALSE(d.StampIsOnSeam());
    }
}

TEST_F(DecalProjectionTest, PointsPastTheEdgeAreCopiedFromTheirLeftAndTheirPictureStopsThere) {
    // The quad ends 0.01 right of the centre hit: grid columns 14-20 miss it.
    auto* quad = AddMeshCollider("Edge", Mesh::CreateQuad(1, 1), {-0.49f, 0, 1});
    Projected p = ProjectStamp(quad, {0, 0}, 0.06f);
    ASSERT_TRUE(p.hit);
    EXPECT_EQ(p.found, 21 * 14);
    const DecalProjection& d = p.decal;
    for (int j = 0; j <= 20; ++j)
        for (int i = 14; i <= 20; ++i) {
            const int k = d.index(i, j), last = d.index(13, j);
            EXPECT_EQ(d.vertices[k], d.vertices[last]) << i << "," << j;
            EXPECT_EQ(d.normals[k], d.normals[last]);
            EXPECT_NEAR(d.uv[k].x, d.uv[last].x, 1e-6) << "uv keeps growing at " << i << "," << j;
        }
}

// Grids with few valid points: after two filling passes every point holds a vertex, unless no
// ray hit at all; one pass is not enough where a point shares neither row nor column with a hit.
struct FillCase {
    const char* name;
    std::vector<std::pair<int, int>> valid;
    bool fullAfterOnePass;
};

class FillPass : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillPass, TwoRunsFillEveryPointWhenAnyRayHit) {
    const FillCase c = GetParam();
    DecalProjection d;
    d.SetupMesh(8, 8);
    for (auto [i, j] : c.valid) {
        d.vertices[d.index(i, j)] = Vector3(static_cast<float>(i), static_cast<float>(j), 0);
        d.normals[d.index(i, j)] = Vector3(0, 0, -1);
        d.stampPaintTexCoords[d.index(i, j)] = Vector2(i / 8.0f, j / 8.0f);
    }
    auto invalidCount = [&] {
        int n = 0;
        for (const Vector3& v : d.vertices) n += DecalProjection::IsInvalid(v);
        return n;
    };
    d.FillMisses();
    EXPECT_EQ(invalidCount() == 0, c.fullAfterOnePass);
    d.FillMisses();
    EXPECT_EQ(invalidCount(), c.valid.empty() ? d.pointCount() : 0);
    if (c.valid.empty()) return;
    // Every filled point copies a valid one: its normal and coordinate come along.
    for (int k = 0; k < d.pointCount(); ++k) EXPECT_EQ(d.normals[k], Vector3(0, 0, -1)) << k;
}

INSTANTIATE_TEST_SUITE_P(
    Grids, FillPass,
    ::testing::Values(
        FillCase{"NoHit", {}, false}, FillCase{"OneCorner", {{0, 0}}, false},
        FillCase{"OneInTheMiddle", {{4, 5}}, false},
        FillCase{"Diagonal",
                 {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}},
                 true},
        FillCase{"OneFullRow",
                 {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}},
                 true}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(DecalProjectionTest, TheNearestNeighbourWinsAndTiesGoToTheRightThenLeftThenDownThenUp) {
    DecalProjection d;
    d.SetupMesh(8, 8);
    auto set = [&](int i, int j, float tag) {
        d.vertices[d.index(i, j)] = Vector3(tag, 0, 0);
        d.normals[d.index(i, j)] = Vector3(0, 0, -1);
    };
    // Around (4, 4): right at 2 steps, left at 2, down at 1, up at 3.
    set(6, 4, 1);
    set(2, 4, 2);
    set(4, 5, 3);
    set(4, 1, 4);
    d.FillMisses();
    EXPECT_EQ(d.vertices[d.index(4, 4)].x, 3) << "down is nearest";
    // Around (4, 2) in a fresh grid: right 2, left 2 (tie: right wins).
    DecalProjection e;
    e.SetupMesh(8, 8);
    e.vertices[e.index(6, 2)] = Vector3(1, 0, 0);
    e.vertices[e.index(2, 2)] = Vector3(2, 0, 0);
    e.FillMisses();
    EXPECT_EQ(e.vertices[e.index(4, 2)].x, 1);
}

TEST_F(DecalProjectionTest,
       ArcLengthCoordinatesKeepThePictureTheSameSizeOnACurvedPartAsOnAFlatOne) {
    // A ball as curved as an arm: radius 0.03 under a stamp 0.06 wide.
    const float radius = 0.03f, scale = 0.06f;
    auto* ball = AddMeshCollider("Ball", Mesh::CreateSphere(radius, 96, 64), {0, 0, 1});
    auto* flat = AddMeshCollider("Flat", Mesh::CreateQuad(1, 1), {5, 0, 1});
    Projected curved = ProjectStamp(ball, {0, 0}, scale);
    Projected plane = ProjectStamp(flat, {5, 0}, scale);
    ASSERT_TRUE(curved.hit);
    ASSERT_TRUE(plane.hit);
    const Vector3 centre(0, 0, 1);
    const Vector3 front = curved.decal.vertices[curved.decal.index(10, 10)] - centre;

    // Along the centre row, where u reaches a quarter from either side, the distance along the
    // surface from the centre is a quarter of the picture: the same on the ball as on the plane.
    auto surfaceDistanceWhereUIs = [&](const Projected& p, float target, bool onBall) {
        const DecalProjection& d = p.decal;
        for (int i = 10; i < 20; ++i) {
            const float u0 = d.uv[d.index(i, 10)].x, u1 = d.uv[d.index(i + 1, 10)].x;
            if (!(u0 <= target && target <= u1)) continue;
            const float f = (target - u0) / (u1 - u0);
            const Vector3 a = d.vertices[d.index(i, 10)], b = d.vertices[d.index(i + 1, 10)];
            const Vector3 at = a + (b - a) * f;
            if (!onBall) return Vec3::Distance(at, d.vertices[d.index(10, 10)]);
            const Vector3 r = at - centre;
            const float angle = std::acos(
                std::clamp(glm::dot(glm::normalize(r), glm::normalize(front)), -1.0f, 1.0f));
            return angle * glm::length(r);
        }
        return -1.0f;
    };
    const float onBall = surfaceDistanceWhereUIs(curved, 0.75f, true);
    const float onPlane = surfaceDistanceWhereUIs(plane, 0.75f, false);
    EXPECT_NEAR(onPlane, scale / 4, 1e-4);
    EXPECT_NEAR(onBall, scale / 4, scale / 4 * 0.01f)
        << "the picture stretched or shrank on the curve";
    // A picture laid flat on the tangent plane would land visibly off: the check can tell.
    const float tangentPlane = radius * std::sin(scale / 4 / radius);
    EXPECT_GT(std::fabs(tangentPlane - scale / 4), scale / 4 * 0.03f);
}

TEST_F(DecalProjectionTest, TheInAirSquareFacesTheCameraAndMirrorsItsCoordinates) {
    const struct {
        bool flipX;
        std::vector<Vector2> uv;
    } cases[] = {
        {false, {{0, 1}, {1, 1}, {0, 0}, {1, 0}}},
        {true, {{1, 1}, {0, 1}, {1, 0}, {0, 0}}},
    };
    for (const auto& c : cases) {
        DecalProjection::FlatMesh m = DecalProjection::FlatSquare(0.06f, c.flipX);
        const std::vector<Vector3> corners{
            {-0.03f, 0.03f, 0}, {0.03f, 0.03f, 0}, {-0.03f, -0.03f, 0}, {0.03f, -0.03f, 0}};
        EXPECT_EQ(m.vertices, corners);
        EXPECT_EQ(m.triangles, (std::vector<int>{0, 1, 2, 1, 3, 2}));
        EXPECT_EQ(m.normals, std::vector<Vector3>(4, Vector3(0, 0, -1)));
        EXPECT_EQ(m.uv, c.uv) << (c.flipX ? "mirrored" : "plain");
        // Clockwise as the camera (looking along +z) sees it: the front face.
        const Vector3 n = Vec3::Cross(m.vertices[1] - m.vertices[0], m.vertices[2] - m.vertices[0]);
        EXPECT_LT(n.z, 0);
    }
}

// The real head, a stamp pressed across the seam at the back: both halves land on the two
// edges of the stamp surface, each reaching its edge, and nothing is drawn across the middle.
TEST_F(DecalProjectionTest,
       AStampAcrossTheHeadsSeamLandsOnBothEdgesOfTheSurfaceWithNoGapAndNoSmear) {
    tiko::PaintShaders::Register();
    GameObject* character = GameObject::Create("Character");
    tiko::content::BuildOptions options;
    options.loadClips = false;
    tiko::content::CharacterRig rig =
        tiko::content::BuildCharacter(character->transform(), options);
    GameObject* head = rig.parts[0];
    auto* collider = head->GetComponent<MeshCollider>();
    constexpr int kWidth = 2048;
    auto surface = tiko::SetupCharacterTextures::CreateRenderTexture(kWidth);
    head->GetComponent<MeshRenderer>()->sharedMaterial()->SetTexture("_Current", surface);

    // The character faces +z, so its back is seen from -z; a little off centre, as a child would.
    const Vector3 headCentre = collider->bounds().center;
    const Vector3 from = headCentre + Vector3(0.004f, 0.01f, -1.0f);
    RaycastHit centre;
    ASSERT_TRUE(Physics::Raycast(Ray(from, {0, 0, 1}), centre, 10, 1 << kLayer));
    const float scale = 0.06f;
    // Pressing across the seam uses the finer grid.
    DecalProjection d;
    auto settings = DecalProjection::StampSettings(scale, 40);
    d.SetupMesh(40, 40);
    d.SetFrame(centre.point, centre.normal, settings);
    ASSERT_EQ(d.Project(collider, kLayer, Matrix4x4(1.0f), settings), 41 * 41);
    d.FillMisses();
    d.FillMisses();
    d.ComputeStampUv(scale, false);
    ASSERT_TRUE(d.StampIsOnSeam());

    auto picture = Texture2D::Create(4, 4, TextureFormat::RGBA32, false);
    picture->Fill(Color32(255, 255, 255, 255));
    picture->Apply(false);
    Material material("Custom/StampPaintShader");
    ASSERT_TRUE(d.ApplyDecal(VKDirection::LeftToRight, collider, &material, picture,
                             Color(1, 0, 0, 1), 0, false));
    ASSERT_TRUE(d.ApplyDecal(VKDirection::RightToLeft, collider, &material, picture,
                             Color(1, 0, 0, 1), 0, false));
    EXPECT_EQ(tiko::Game::editedBodyPart, "Head");

    const auto texels = tiko::test::TestWorld::ReadBack(surface.get());
    auto painted = [&](int x, int y) {
        return texels[static_cast<size_t>(y) * kWidth + x].a > 128;
    };
    int rowsReachingBothEdges = 0, paintedRows = 0;
    for (int y = 0; y < kWidth; ++y) {
        int left = 0, right = 0, middle = 0;
        for (int x = 0; x < kWidth; ++x) {
            if (!painted(x, y)) continue;
            if (x < kWidth / 10)
                ++left;
            else if (x >= kWidth - kWidth / 10)
                ++right;
            else
                ++middle;
        }
        EXPECT_EQ(middle, 0) << "row " << y << " has a smear across the surface";
        if (left + right == 0) continue;
        ++paintedRows;
        // Both halves of the stamp in this row, each touching its edge of the surface.
        if (left > 0 && right > 0 && painted(0, y) && painted(kWidth - 1, y))
            ++rowsReachingBothEdges;
    }
    // The stamp covers about 0.06 of a head some 0.5 round: many rows, and nearly all of them
    // joined across the seam (the first and last rows may end short of it).
    EXPECT_GT(paintedRows, 100);
    EXPECT_GT(rowsReachingBothEdges, paintedRows * 9 / 10);
    for (const std::string& e : world.errors()) ADD_FAILURE() << e;
}

}  // namespace
