/*
 * Builds a small demo scene in code. Register gives SceneManager a callback that runs Build, which
 * creates the camera, the light and three shapes, each shape through MakeShape. One generated
 * checker texture serves both the cube's and the floor's material, and DemoSpin turns the cube on
 * every update.
 */
#include "engine/graphics/GraphicsDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Texture2D.h"

namespace engine {
namespace {

// Turns its object about the world axes. Scaling by Time::deltaTime keeps the speed independent of
// the frame rate: at 45 degrees per second, a frame of 0.02 seconds adds 0.9 degrees.
class DemoSpin : public Behaviour {
  public:
    Vector3 degreesPerSecond{20, 45, 0};
    void Update() override {
        transform()->Rotate(degreesPerSecond * Time::deltaTime, Space::World);
    }
};

// The mesh and material come by value and are moved on, so a caller passing a named pointer keeps
// its own share, as Build does with the cube and its material.
GameObject* MakeShape(const char* name, std::shared_ptr<Mesh> mesh,
                      std::shared_ptr<Material> material, Vector3 position) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

}  // namespace

std::shared_ptr<Texture2D> GraphicsDemo::MakeCheckerTexture(int size) {
    auto tex = Texture2D::Create(size, size, TextureFormat::RGBA32, true);
    tex->name = "Checker";
    std::vector<Color32> px(static_cast<size_t>(size) * size);
    // A size of 128 gives cells of 16 pixels and a border of 4. The lower limit of 1 keeps sizes
    // under 8 from dividing by zero below.
    int cell = std::max(size / 8, 1), border = std::max(size / 32, 1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool edge = x < border || y < border || x >= size - border || y >= size - border;
            // Cells whose indices add up to an even number are dark. At size 128, pixel (20, 5)
            // lies in cell (1, 0), so it is light; on the border the edge colour wins over both.
            bool dark = ((x / cell) + (y / cell)) % 2 == 0;
            px[static_cast<size_t>(y) * size + x] = edge   ? Color32(250, 120, 40, 255)
                                                    : dark ? Color32(70, 70, 90, 255)
                                                           : Color32(245, 245, 235, 255);
        }
    tex->SetPixels32(px);
    tex->Apply();
    return tex;
}

void GraphicsDemo::Build() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 1.6f, -5.5f});
    cam->transform()->SetEulerAngles({12, 0, 0});  // a phone screen is narrow: stand back
    Camera* camera = cam->AddComponent<Camera>();
    camera->SetFieldOfView(45);
    camera->SetBackgroundColor(Color(0.55f, 0.75f, 0.95f, 1));

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->SetEulerAngles({45, -35, 0});
    sun->AddComponent<Light>();

    auto checker = MakeCheckerTexture(128);
    auto lit = std::make_shared<Material>("Standard");
    lit->name = "Demo Lit";
    lit->SetMainTexture(checker);

    // Corner colours tint the cube, so a broken vertex-colour path shows.
    auto cube = Mesh::CreateCube(1.0f);
    std::vector<Color> colors;
    // One colour per vertex, in vertex order. Each comparison counts as 0 or 1, so a channel is
    // 0.6 or 1.0: a vertex with positive x and z but negative y gets (1.0, 0.6, 1.0).
    for (const Vector3& v : cube->vertices())
        colors.emplace_back(0.6f + 0.4f * (v.x > 0), 0.6f + 0.4f * (v.y > 0),
                            0.6f + 0.4f * (v.z > 0), 1.0f);
    cube->SetColors(std::move(colors));
    GameObject* box = MakeShape("Cube", cube, lit, {-0.35f, 0.9f, 0});
    box->AddComponent<DemoSpin>();

    auto red = std::make_shared<Material>("Standard");
    red->name = "Demo Red";
    red->SetColor(Color(0.9f, 0.25f, 0.2f, 1));
    MakeShape("Sphere", Mesh::CreateSphere(0.3f), red, {0.55f, 0.3f, -0.6f});

    // The floor has a material of its own because the texture scale set below would otherwise
    // change the cube too.
    auto floorMat = std::make_shared<Material>("Standard");
    floorMat->name = "Demo Floor";
    floorMat->SetMainTexture(checker);
    floorMat->SetTextureScale("_MainTex", {4, 4});
    GameObject* floor = MakeShape("Floor", Mesh::CreateQuad(6, 6), floorMat, {0, 0, 0.5f});
    floor->transform()->SetEulerAngles({90, 0, 0});
}

void GraphicsDemo::Register() {
    // Build is wrapped in a lambda, not called, so this line creates no objects itself.
    SceneManager::RegisterScene("GraphicsDemo", [] { Build(); });
}

}  // namespace engine
