#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "GraphicsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/math/Mathf.h"

using namespace engine;

namespace {

Camera* MakeCamera(const char* name, Vector3 position, Vector3 euler) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    return go->AddComponent<Camera>();
}

// The world outlives the lists of cameras, renderers and lights when the program ends with them
// in the scene: each then takes itself off its list while the statics are being destroyed. The
// lists must still be there (an address sanitizer build reports it otherwise, and the child dies).
TEST(CameraExitTest, CamerasRenderersAndLightsStillInTheSceneAtExitLeaveCleanly) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        GameObject* go = GameObject::Create("Main Camera");  // the world first, then the lists
        go->AddComponent<Camera>();
        GameObject* box = GameObject::Create("root_box");
        box->AddComponent<MeshRenderer>();
        box->AddComponent<Light>();
        std::exit(Camera::allCamerasCount() == 1 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(GraphicsTest, ScreenToWorldAndBackReturnsThePoint) {
    struct Case {
        bool ortho;
        Vector3 position, euler;
        Rect viewport;
        Vector3 screen;
    };
    const Case cases[] = {
        {false, {0, 0.3f, -0.9f}, {0, 0, 0}, {0, 0, 1, 1}, {160, 240, 0.9f}},
        {false, {0, 0.3f, -0.9f}, {0, 0, 0}, {0, 0, 1, 1}, {3, 470, 5}},
        {false, {1, 2, 3}, {9.6f, 30, 5}, {0.25f, 0.1f, 0.5f, 0.5f}, {100, 150, 0.31f}},
        {true, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}, {0, 0, 10}},
        {true, {5, -1, 2}, {0, 90, 45}, {0, 0, 1, 1}, {319, 12, 3}},
    };
    for (const Case& c : cases) {
        Camera* cam = MakeCamera("Cam", c.position, c.euler);
        cam->SetOrthographic(c.ortho);
        cam->SetRect(c.viewport);
        Vector3 world = cam->ScreenToWorldPoint(c.screen);
        Vector3 back = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, c.screen.x, 1e-2) << c.ortho << " " << c.screen.x;
        EXPECT_NEAR(back.y, c.screen.y, 1e-2);
        EXPECT_NEAR(back.z, c.screen.z, 1e-4);
        // z is the distance in front of the camera, along its forward axis.
        EXPECT_NEAR(Vec3::Dot(world - c.position, cam->transform()->forward()), c.screen.z, 1e-4);
    }
}

TEST_F(GraphicsTest, ProjectionFollowsTheGameConventions) {
    Camera* cam = MakeCamera("Cam", {0, 0, -2}, {0, 0, 0});  // looks along +z
    // Straight ahead lands in the middle; +x to the right; +y up (origin bottom-left).
    Vector3 centre = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 160, 1e-3);
    EXPECT_NEAR(centre.y, 240, 1e-3);
    EXPECT_NEAR(centre.z, 2, 1e-5);
    EXPECT_GT(cam->WorldToScreenPoint({0.5f, 0, 0}).x, 160);
    EXPECT_GT(cam->WorldToScreenPoint({0, 0.5f, 0}).y, 240);
    // The vertical field of view spans the screen height at that distance.
    float half = 2 * std::tan(30 * Mathf::Deg2Rad);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, half, 0}).y, 480, 1e-2);

    Ray ray = cam->ScreenPointToRay({160, 240, 0});
    EXPECT_NEAR(ray.direction.z, 1, 1e-5);
    Ray corner = cam->ScreenPointToRay({0, 0, 0});
    EXPECT_LT(corner.direction.x, 0);
    EXPECT_LT(corner.direction.y, 0);

    cam->SetOrthographic(true);
    cam->SetOrthographicSize(1);
    Ray o = cam->ScreenPointToRay({320, 480, 0});
    EXPECT_NEAR(o.direction.z, 1, 1e-5);
    EXPECT_NEAR(o.origin.y, 1, 1e-4);
    EXPECT_NEAR(o.origin.x, 320.0f / 480.0f, 1e-4);
}

TEST_F(GraphicsTest, MainCameraIsTheEnabledTaggedOneAndCamerasSortByDepth) {
    Camera* a = MakeCamera("A", {}, {});
    Camera* b = MakeCamera("B", {}, {});
    Camera* c = MakeCamera("C", {}, {});
    a->SetDepth(5);
    b->SetDepth(-1);
    c->SetDepth(5);
    EXPECT_EQ(Camera::main(), nullptr);
    a->gameObject()->SetTag("MainCamera");
    c->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), c);
    a->SetEnabled(true);
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], a);  // equal depths keep creation order
    EXPECT_EQ(all[2], c);
    c->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::allCamerasCount(), 2);
}

// Records the order in which the camera asks renderers to draw.
std::vector<std::string>* g_drawn = nullptr;

class RecordingRenderer : public Renderer {
  public:
    Bounds bounds() const override { return Bounds(transform()->position(), Vector3(0.1f)); }
    bool HasGeometry() const override { return true; }
    void DrawGeometry(const DrawContext&, Material&) override {
        g_drawn->push_back(gameObject()->name());
    }
};

TEST_F(GraphicsTest, RenderersDrawInRenderQueueOrder) {
    std::vector<std::string> drawn;
    g_drawn = &drawn;
    RenderTexture target(16, 16, 24);
    Camera* cam = MakeCamera("Cam", {0, 0, -10}, {0, 0, 0});
    cam->SetTargetTexture(
        std::shared_ptr<RenderTexture>(std::shared_ptr<RenderTexture>(), &target));
    struct Item {
        const char* name;
        int queue;
        float z;
        int layer;
    };
    // Created in an order that matches none of the expected ones.
    const Item items[] = {
        {"transparentNear", 3000, 1, 0}, {"opaqueFar", 2000, 5, 0},   {"overlay", 4000, 9, 0},
        {"transparentFar", 3000, 6, 0},  {"opaqueNear", 2000, 1, 0},  {"geometryLate", 2450, 0, 0},
        {"background", 1000, 20, 0},     {"hiddenLayer", 2000, 0, 7}, {"alphaTest", 2450, 7, 0},
    };
    for (const Item& it : items) {
        GameObject* go = GameObject::Create(it.name);
        go->SetLayer(it.layer);
        go->transform()->SetPosition({0, 0, it.z});
        auto mat = std::make_shared<Material>("Unlit/Color");
        mat->SetRenderQueue(it.queue);
        go->AddComponent<RecordingRenderer>()->SetSharedMaterial(mat);
    }
    GameObject* off = GameObject::Create("disabled");
    off->AddComponent<RecordingRenderer>()->SetSharedMaterial(
        std::make_shared<Material>("Unlit/Color"));
    off->GetComponent<RecordingRenderer>()->SetEnabled(false);

    cam->SetCullingMask(~(1 << 7));
    cam->Render();
    const std::vector<std::string> expected = {"background",      "opaqueNear", "opaqueFar",
                                               "geometryLate",    "alphaTest",  "transparentFar",
                                               "transparentNear", "overlay"};
    EXPECT_EQ(drawn, expected);

    drawn.clear();
    cam->SetCullingMask(1 << 7);
    cam->Render();
    EXPECT_EQ(drawn, std::vector<std::string>{"hiddenLayer"});
    g_drawn = nullptr;
}

TEST_F(GraphicsTest, CameraRendersMeshesIntoItsTargetTexture) {
    auto target = RenderTexture::New(64, 64, 24);
    Camera* cam = MakeCamera("Cam", {0, 0, -3}, {0, 0, 0});
    cam->SetTargetTexture(target);
    cam->SetBackgroundColor(Color(0, 0, 1, 1));

    auto opaque = std::make_shared<Material>("Unlit/Texture");  // white without a texture
    GameObject* quad = GameObject::Create("Quad");
    quad->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateQuad(1, 1));
    quad->AddComponent<MeshRenderer>()->SetSharedMaterial(opaque);
    // A red cube behind the quad: hidden by depth where they overlap.
    GameObject* cube = GameObject::Create("Cube");
    cube->transform()->SetPosition({0.4f, 0, 1});
    cube->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateCube(1));
    auto red = std::make_shared<Material>("Unlit/Texture");
    red->SetMainTexture([] {
        auto t = Texture2D::Create(1, 1);
        t->Fill(Color32(255, 0, 0, 255));
        t->Apply();
        return t;
    }());
    cube->AddComponent<MeshRenderer>()->SetSharedMaterial(red);

    cam->Render();
    EXPECT_EQ(RenderTexture::active(), nullptr);  // the previous target comes back
    auto px = ReadBack(target.get());
    EXPECT_TRUE(Near(px[32 * 64 + 32], Color32(255, 255, 255, 255)));  // quad in front
    EXPECT_TRUE(Near(px[32 * 64 + 42], Color32(255, 0, 0, 255)));      // cube beside it
    EXPECT_TRUE(Near(px[2 * 64 + 2], Color32(0, 0, 255, 255)));        // background

    // Turned away, the quad shows its back: culled, so the cube shows through.
    quad->transform()->SetEulerAngles({0, 180, 0});
    cam->Render();
    px = ReadBack(target.get());
    EXPECT_TRUE(Near(px[32 * 64 + 36], Color32(255, 0, 0, 255)));

    // material() gives this renderer its own copy; the shared one stays white.
    quad->transform()->SetEulerAngles({0, 0, 0});
    Material* own = quad->GetComponent<MeshRenderer>()->material();
    own->SetMainTexture(red->mainTexture());
    EXPECT_EQ(opaque->mainTexture(), nullptr);
    cam->Render();
    px = ReadBack(target.get());
    EXPECT_TRUE(Near(px[32 * 64 + 32], Color32(255, 0, 0, 255)));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
