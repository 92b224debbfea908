/*
 * Registers a small scene with a camera and a box, then checks that TestWorld renders it at the
 * device's size and finds the box on the screen.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using tiko::test::Device;
using tiko::test::TestWorld;

namespace {

TEST(TestWorldTest, RendersTheSceneAtTheDeviceSizeAndResolvesObjectsThroughTheirCamera) {
    Device phone;
    phone.width = 320;
    phone.height = 480;
    TestWorld world(phone);
    SceneManager::RegisterScene("WorldProbe", [] {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        auto* c = cam->AddComponent<Camera>();
        c->SetBackgroundColor({0.2f, 0.4f, 0.8f, 1});
        cam->transform()->SetPosition({0, 0, -5});
        GameObject* box = GameObject::Create("Box");
        box->transform()->SetPosition({1, 0, 0});
        box->AddComponent<BoxCollider>();
    });
    ASSERT_TRUE(world.LoadScene("WorldProbe"));
    world.Frames(2);
    int w = 0, h = 0;
    auto pixels = world.ReadScreen(w, h);
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 480);
    // The first pixel is a corner that shows only the background: 0.2, 0.4 and 0.8 times 255 give
    // 51, 102 and 204.
    EXPECT_EQ(pixels[0], Color32(51, 102, 204, 255));
    Vector2 p = world.PointOf("Box");
    EXPECT_GT(p.x, 160.0f);  // right of the centre, where the camera sees x = 1
    // The box lies at the camera's own height, hence half of the 480 rows.
    EXPECT_NEAR(p.y, 240.0f, 0.5f);
    EXPECT_TRUE(world.errors().empty());
}

}  // namespace
