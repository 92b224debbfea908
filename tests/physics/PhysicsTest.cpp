#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/graphics/Mesh.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265358979f;

// A unit sphere: u runs once around (from -z towards +x), v from the bottom pole to the top;
// the second channel holds (v, 1 - u) so that a mix-up of the channels shows.
std::shared_ptr<Mesh> UnitSphere(int segments, int rings) {
    auto mesh = std::make_shared<Mesh>("UnitSphere");
    std::vector<Vector3> verts;
    std::vector<Vector2> uv, uv2;
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            float u = float(s) / segments, v = float(r) / rings;
            float theta = u * 2 * kPi, phi = v * kPi;
            verts.push_back({std::sin(phi) * std::sin(theta), -std::cos(phi),
                             -std::sin(phi) * std::cos(theta)});
            uv.push_back({u, v});
            uv2.push_back({v, 1 - u});
        }
    std::vector<int> tris;
    int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            int a = r * row + s, b = a + row, c = b + 1, d = a + 1;
            for (int i : {a, b, c, a, c, d}) tris.push_back(i);
        }
    mesh->SetVertices(std::move(verts));
    mesh->SetUV(std::move(uv));
    mesh->SetUV2(std::move(uv2));
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

// The sphere's own texture coordinates at a point on it.
Vector2 AnalyticUv(const Vector3& p) {
    float phi = std::acos(std::clamp(-p.y, -1.0f, 1.0f));
    float theta = std::atan2(p.x, -p.z);
    if (theta < 0) theta += 2 * kPi;
    return {theta / (2 * kPi), phi / kPi};
}

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetStatics(); }
    void TearDown() override { ResetStatics(); }

    static BoxCollider* Box(const char* name, Vector3 position, int layer = 0,
                            Vector3 size = {1, 1, 1}) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->SetLayer(layer);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
};

TEST_F(PhysicsTest, ARayOnAUnitSphereMeshGivesTheAnalyticPointNormalAndBothTextureCoordinates) {
    auto* go = GameObject::Create("Ball");
    // Placed, turned and scaled: the queries see the world transform.
    const Vector3 centre(1, 2, 3);
    const float radius = 2;
    const Quaternion turn = Quat::Euler({10, 30, 0});
    go->transform()->SetPosition(centre);
    go->transform()->SetRotation(turn);
    go->transform()->SetLocalScale({radius, radius, radius});
    go->AddComponent<MeshCollider>()->SetSharedMesh(UnitSphere(96, 64));

    struct Case {
        Vector3 localTarget;  // the unit-sphere point aimed at, in the ball's space
        Vector3 from;         // direction the ray comes from, in the ball's space
    } cases[] = {
        {{0.3f, 0.2f, -0.93f}, {0, 0, -1}},     {{0.8f, -0.3f, 0.5f}, {1, 0, 0.2f}},
        {{-0.5f, 0.6f, -0.6f}, {-0.2f, 1, -1}}, {{0.1f, -0.9f, -0.3f}, {0, -1, 0}},
        {{0.6f, 0.0f, 0.8f}, {0.5f, 0.3f, 1}},
    };
    for (const auto& c : cases) {
        Vector3 target = Vec3::Normalize(c.localTarget);
        SCOPED_TRACE(testing::Message()
                     << "target " << target.x << " " << target.y << " " << target.z);
        Vector3 worldTarget = centre + turn * (target * radius);
        Vector3 dirIn = Vec3::Normalize(turn * -Vec3::Normalize(c.from));
        // Start well outside, on a line through the target point.
        Ray ray(worldTarget - dirIn * 10.0f, dirIn);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(ray, hit, 100, Physics::AllLayers));
        // Where the ray really meets the sphere (it may enter before the target).
        Vector3 oc = ray.origin - centre;
        float b = Vec3::Dot(oc, ray.direction);
        float t = -b - std::sqrt(b * b - (Vec3::Dot(oc, oc) - radius * radius));
        Vector3 expected = ray.GetPoint(t);
        Vector3 expectedNormal = Vec3::Normalize(expected - centre);
        Vector3 local = glm::inverse(turn) * expectedNormal;
        Vector2 uv = AnalyticUv(local);

        EXPECT_NEAR(hit.distance, t, 5e-3);
        EXPECT_LT(Vec3::Distance(hit.point, expected), 5e-3);
        EXPECT_GT(Vec3::Dot(hit.normal, expectedNormal), 0.999f);
        EXPECT_NEAR(glm::length(hit.normal), 1, 1e-4);
        EXPECT_NEAR(hit.textureCoord.x, uv.x, 3e-3);
        EXPECT_NEAR(hit.textureCoord.y, uv.y, 3e-3);
        EXPECT_NEAR(hit.textureCoord2.x, uv.y, 3e-3);
        EXPECT_NEAR(hit.textureCoord2.y, 1 - uv.x, 3e-3);
        EXPECT_GE(hit.triangleIndex, 0);
        EXPECT_EQ(hit.collider->gameObject(), go);
        EXPECT_EQ(hit.transform.get(), go->transform());
    }
}

TEST_F(PhysicsTest, OnlyEnabledCollidersOfActiveObjectsOnTheMaskAreHit) {
    // Three boxes one behind the other on the z axis, each on its own layer.
    BoxCollider* nearBox = Box("Near", {0, 0, 2}, 8);
    BoxCollider* midBox = Box("Mid", {0, 0, 4}, 9);
    Box("Far", {0, 0, 6}, 10);
    auto* parent = GameObject::Create("Parent");
    midBox->transform()->SetParent(parent->transform());

    struct Case {
        const char* name;
        int mask;
        bool nearEnabled, parentActive, nearActive;
        const char* expected;  // nullptr for no hit
    } cases[] = {
        {"all layers", Physics::AllLayers, true, true, true, "Near"},
        {"mask skips the near one", (1 << 9) | (1 << 10), true, true, true, "Mid"},
        {"single layer", 1 << 10, true, true, true, "Far"},
        {"no layer of theirs", 1 << 11, true, true, true, nullptr},
        {"disabled collider", Physics::AllLayers, false, true, true, "Mid"},
        {"inactive object", Physics::AllLayers, true, true, false, "Mid"},
        {"inactive parent", (1 << 9) | (1 << 10), true, false, true, "Far"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nearBox->SetEnabled(c.nearEnabled);
        nearBox->gameObject()->SetActive(c.nearActive);
        parent->SetActive(c.parentActive);
        RaycastHit hit;
        bool any = Physics::Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit, 100, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(any);
            continue;
        }
        ASSERT_TRUE(any);
        EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
    }
}

TEST_F(PhysicsTest, RaycastAllReturnsEveryColliderAlongTheRayNearestFirst) {
    auto* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 0, 8});
    ball->AddComponent<MeshCollider>()->SetSharedMesh(UnitSphere(24, 16));
    Box("A", {0, 0, 5});
    Box("B", {0, 0, 2});
    Box("Aside", {3, 0, 3});
    Box("Off", {0, 0, 3.5f})->SetEnabled(false);
    auto hits = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 100, Physics::AllLayers);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->name(), "B");
    EXPECT_EQ(hits[1].collider->name(), "A");
    EXPECT_EQ(hits[2].collider->name(), "Ball");
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-5);
    EXPECT_NEAR(hits[1].distance, 4.5f, 1e-5);
    EXPECT_NEAR(hits[2].distance, 7.0f, 1e-3);
    // The distance limit cuts the list.
    EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 5, Physics::AllLayers).size(), 2u);
}

TEST_F(PhysicsTest, BoxHitsHonourTheTransformTheDistanceLimitAndTheInside) {
    BoxCollider* box = Box("Box", {0, 0, 10}, 0, {2, 4, 6});
    box->SetCenter({0, 1, 0});
    box->transform()->SetRotation(Quat::Euler({0, 90, 0}));  // local x now points along -z
    box->transform()->SetLocalScale({0.5f, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 1, 0}, {0, 0, 1}), hit));
    // Local x half size 1 scaled by 0.5 faces the ray.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4);
    EXPECT_NEAR(hit.normal.z, -1, 1e-5);
    EXPECT_EQ(hit.triangleIndex, -1);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 1, 0}, {0, 0, 1}), hit, 9.4f));
    // Above the shifted box's top (y 3) nothing is hit.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 3.1f, 0}, {0, 0, 1}), hit));
    EXPECT_TRUE(Physics::Raycast(Ray({0, 2.9f, 0}, {0, 0, 1}), hit));
    // From inside the box there is nothing to hit.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 1, 10}, {0, 0, 1}), hit));
    // A flat box (a GUI button) is still hit.
    box->SetSize({2, 4, 0});
    EXPECT_TRUE(Physics::Raycast(Ray({5, 1, 10}, {-1, 0, 0}), hit));
    EXPECT_NEAR(hit.distance, 5, 1e-4);
}

TEST_F(PhysicsTest, MeshCollidersSeeFrontFacesFollowMeshChangesAndMirroring) {
    auto quad = Mesh::CreateQuad(2, 2);  // faces -z
    auto* go = GameObject::Create("Quad");
    go->transform()->SetPosition({0, 0, 5});
    auto* collider = go->AddComponent<MeshCollider>();
    collider->SetSharedMesh(quad);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Ray({0.5f, 0.5f, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.normal.z, -1, 1e-5);
    EXPECT_FALSE(Physics::Raycast(Ray({0.5f, 0.5f, 10}, {0, 0, -1}), hit)) << "back face";

    // Moving the vertices rebuilds the hierarchy.
    std::vector<Vector3> moved = quad->vertices();
    for (auto& v : moved) v += Vector3(10, 0, 0);
    quad->SetVertices(moved);
    EXPECT_FALSE(Physics::Raycast(Ray({0.5f, 0.5f, 0}, {0, 0, 1}), hit));
    EXPECT_TRUE(Physics::Raycast(Ray({10.5f, 0.5f, 0}, {0, 0, 1}), hit));

    // Mirrored in z, the quad's front now looks along +z.
    go->transform()->SetLocalScale({1, 1, -1});
    EXPECT_FALSE(Physics::Raycast(Ray({10.5f, 0.5f, 0}, {0, 0, 1}), hit));
    ASSERT_TRUE(Physics::Raycast(Ray({10.5f, 0.5f, 10}, {0, 0, -1}), hit));
    EXPECT_NEAR(hit.normal.z, 1, 1e-5);
}

TEST_F(PhysicsTest, TheHierarchyFindsTheSameNearestTriangleAsTestingEveryOne) {
    // A lumpy closed surface with uneven triangle sizes, so the splits are not all alike.
    auto mesh = UnitSphere(60, 34);
    std::vector<Vector3> verts = mesh->vertices();
    for (auto& v : verts) v *= 1.0f + 0.3f * std::sin(5 * v.x) * std::cos(3 * v.y);
    mesh->SetVertices(verts);
    MeshBvh bvh;
    bvh.Build(mesh->vertices(), mesh->triangles());
    EXPECT_GT(bvh.nodeCount(), 1);

    const auto& tris = mesh->triangles();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1, 1);
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        Vector3 origin(u(rng) * 3, u(rng) * 3, u(rng) * 3);
        Vector3 dir = Vec3::Normalize(Vector3(u(rng), u(rng), u(rng)) * 0.5f - origin * 0.3f);
        if (glm::length(dir) == 0) continue;
        float sign = i % 2 ? 1.0f : -1.0f;
        // Brute force over every triangle.
        float best = 100;
        int bestTri = -1;
        for (size_t t = 0; t < tris.size() / 3; ++t) {
            Vector3 a = verts[tris[3 * t]], e1 = verts[tris[3 * t + 1]] - a,
                    e2 = verts[tris[3 * t + 2]] - a;
            Vector3 p = glm::cross(dir, e2);
            float det = glm::dot(e1, p);
            if (!(det * sign > 0)) continue;
            Vector3 s = origin - a;
            float bu = glm::dot(s, p) / det;
            Vector3 q = glm::cross(s, e1);
            float bv = glm::dot(dir, q) / det;
            float bt = glm::dot(e2, q) / det;
            if (bu < 0 || bv < 0 || bu + bv > 1 || bt < 0 || bt > best) continue;
            best = bt;
            bestTri = static_cast<int>(t);
        }
        MeshBvh::Hit h;
        bool found = bvh.Raycast(origin, dir, 100, sign, h);
        ASSERT_EQ(found, bestTri >= 0) << "ray " << i;
        // The same ray in a packet of unrelated rays (the worst case for sharing nodes), in
        // every lane position, with a limit just short of and just past the hit.
        Vector3 origins[MeshBvh::kPacket], dirs[MeshBvh::kPacket];
        float limits[MeshBvh::kPacket];
        for (int k = 0; k < MeshBvh::kPacket; ++k) {
            origins[k] = Vector3(u(rng), u(rng), u(rng)) * 3.0f;
            dirs[k] = Vec3::Normalize(Vector3(u(rng), u(rng), u(rng)) - origins[k] * 0.2f);
            limits[k] = 100;
        }
        const int lane = i % MeshBvh::kPacket;
        origins[lane] = origin;
        dirs[lane] = dir;
        MeshBvh::Hit packet[MeshBvh::kPacket];
        bvh.RaycastPacket(origins, dirs, lane + 1, limits, sign, packet);
        ASSERT_EQ(packet[lane].triangle >= 0, found) << "ray " << i << " in lane " << lane;
        if (!found) continue;
        ++hits;
        EXPECT_NEAR(h.t, best, 1e-4) << "ray " << i;
        EXPECT_NEAR(packet[lane].t, best, 1e-4) << "ray " << i << " in lane " << lane;
        limits[lane] = best * 0.999f;
        bvh.RaycastPacket(origins, dirs, lane + 1, limits, sign, packet);
        EXPECT_LT(packet[lane].triangle, 0) << "a limit short of the hit, ray " << i;
    }
    EXPECT_GT(hits, 500);
}

TEST_F(PhysicsTest, ManyRaysAtOnceAnswerAsOneRayAtATime) {
    // Colliders that compete for the same rays: a turned, scaled sphere under a moving parent,
    // a box in front of part of it, one on a layer outside the mask, a disabled one, one on an
    // inactive object.
    auto* parent = GameObject::Create("Parent");
    auto* ball = GameObject::Create("Ball", parent->transform());
    ball->SetLayer(3);
    ball->transform()->SetLocalPosition({0.2f, 0, 4});
    ball->transform()->SetLocalRotation(Quat::Euler({0, 40, 10}));
    ball->transform()->SetLocalScale({1.5f, 1, 1.2f});
    ball->AddComponent<MeshCollider>()->SetSharedMesh(UnitSphere(40, 24));
    Box("Front", {0.8f, 0.3f, 2.5f}, 3, {0.6f, 0.6f, 0.2f});
    Box("OtherLayer", {-0.5f, 0, 1}, 5, {1, 1, 0.2f});
    Box("Disabled", {0, -0.5f, 1.5f}, 3, {1, 1, 0.2f})->SetEnabled(false);
    Box("Inactive", {0, 0.5f, 1.5f}, 3, {1, 1, 0.2f})->gameObject()->SetActive(false);
    const int mask = 1 << 3;

    float firstDistance = 0;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1, 1);
    for (int round = 0; round < 3; ++round) {
        // Each round the parent moves: the cached world matrices must follow.
        parent->transform()->SetPosition({0.3f * round, -0.2f * round, 0});
        std::vector<Ray> rays;
        for (int i = 0; i < 203; ++i)  // not a multiple of the packet size
            rays.emplace_back(Vector3(u(rng) * 0.3f, u(rng) * 0.3f, 0),
                              Vector3(u(rng) * 0.4f, u(rng) * 0.4f, 1));
        std::vector<RayHit> many(rays.size());
        int count =
            Physics::RaycastMany(rays.data(), static_cast<int>(rays.size()), many.data(), 10, mask);
        int expected = 0;
        for (size_t i = 0; i < rays.size(); ++i) {
            RaycastHit one;
            bool found = Physics::Raycast(rays[i], one, 10, mask);
            expected += found;
            ASSERT_EQ(many[i].collider != nullptr, found) << "round " << round << " ray " << i;
            if (!found) continue;
            EXPECT_EQ(many[i].collider, one.collider.get()) << "ray " << i;
            EXPECT_NEAR(many[i].distance, one.distance, 1e-4) << "ray " << i;
            EXPECT_NEAR(glm::length(many[i].point - one.point), 0, 1e-4) << "ray " << i;
            EXPECT_NEAR(glm::length(many[i].normal - one.normal), 0, 1e-3) << "ray " << i;
            EXPECT_NEAR(glm::length(many[i].textureCoord - one.textureCoord), 0, 1e-3);
            EXPECT_NEAR(glm::length(many[i].textureCoord2 - one.textureCoord2), 0, 1e-3);
        }
        EXPECT_EQ(count, expected);
        EXPECT_GT(count, 50) << "round " << round;
        // The moved sphere is really where its parent put it: the same distance from a point
        // that moved with it.
        RaycastHit centre;
        ASSERT_TRUE(Physics::Raycast(
            Ray(ball->transform()->position() - Vector3(0, 0, 3), {0, 0, 1}), centre, 10, mask));
        if (round == 0) firstDistance = centre.distance;
        EXPECT_NEAR(centre.distance, firstDistance, 1e-4) << "round " << round;
        EXPECT_GT(centre.distance, 1.5f);
    }
}

// Colliders still in the scene when the program ends take themselves off the list of colliders
// after the statics made later than the scene are gone; the list must still be there (an
// address sanitizer build reports it otherwise, and the child dies).
TEST(ColliderExitTest, CollidersStillInTheSceneAtExitLeaveCleanly) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        GameObject* go = GameObject::Create("HeadCollider");  // the world first, then the list
        go->AddComponent<BoxCollider>();
        std::exit(Collider::all().size() == 1 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
