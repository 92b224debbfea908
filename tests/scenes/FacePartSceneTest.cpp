#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture2D.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/StateDump.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/sprites/Sprite.h"
#include "src/paint/FaceStampDrag.h"
#include "src/paint/FaceStampPaint.h"
#include "src/paint/FaceStamps.h"
#include "src/paint/StampDrag.h"
#include "src/shared/Game.h"
#include "tests/support/EditorScene.h"

namespace scene_test {
namespace {

using engine::GameObject;
using engine::Vector2;
using tiko::FaceStampPaint;
using tiko::FaceStamps;
using tiko::Game;
using tiko::GameState;
using tiko::MenuState;
using tiko::test::Device;
using tiko::test::TestWorld;

// The editor zoomed on the head with the face-part tray open.
struct FaceScene {
    tiko::test::EditorScene scene;
    // A reference into scene, so scene must stay declared above it: members are initialised in the
    // order of declaration.
    TestWorld& world = scene.world;
    bool ready = false;
    // The steps build on each other: the head is tapped once the arrival is over, and the tray
    // button once the zoom has had its time. If the arrival fails, ready stays false, which is why
    // each test asserts it before anything else.
    explicit FaceScene(const Device& device = {}) : scene(device) {
        if (!scene.SkipArrival()) return;
        world.Tap(tiko::test::EditorScene::PointOnCollider("HeadCollider"));
        world.Seconds(1.5f);
        world.Tap("Button_Faceparts");
        world.Seconds(1.0f);
        ready =
            Game::gameState == GameState::ZoomedInHead && Game::menuState == MenuState::Faceparts;
    }
    // A point of the face; the finger goes a little below it, the part is held above the finger.
    static Vector2 Face(Vector2 at) {
        return tiko::test::EditorScene::PointOnCollider("HeadCollider", at);
    }
    // Screen y grows upwards, so a part meant for (540, 1200) has the finger at (540, 1100). The
    // 100 pixels are the same on every device.
    static Vector2 Finger(Vector2 on) { return on - Vector2(0, 100); }
    // Only performs the drag and reports nothing; whether the part was accepted has to be read
    // from Placed() or OnHead().
    void Place(const std::string& button, Vector2 on) {
        world.Drag(world.PointOf(button), Finger(on), 0.6f);
    }
};

// Empty entries are skipped, so an index into the result matches one into faceStamps only while
// the list has no gaps.
std::vector<std::string> Placed() {
    std::vector<std::string> names;
    for (const auto& ref : FaceStamps::faceStamps)
        if (ref) names.push_back(ref->name());
    return names;
}
// Counts by tag and layer, independently of the faceStamps list. The comparison adds 1 for an
// object on layer 15, where a placed part sits, and 0 for others that share the tag.
int OnHead(const char* tag) {
    int n = 0;
    for (GameObject* g : GameObject::FindGameObjectsWithTag(tag)) n += g->layer() == 15;
    return n;
}
// Where the main camera shows a placed part (its name is also its tray button's).
Vector2 OnScreen(GameObject* part) {
    engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(part->transform()->position());
    return {p.x, p.y};
}
int QueueOf(GameObject* g) {
    return g->GetComponent<engine::Renderer>()->sharedMaterial()->renderQueue();
}

TEST(FaceParts, APlacedPartStaysMovesIsDrawnOverEarlierOnesAndFallsOffOutsideTheFaceBand) {
    FaceScene s;
    ASSERT_TRUE(s.ready);
    s.Place("Eye_1", FaceScene::Face({-0.3f, 0.1f}));
    s.world.Frames(2);
    ASSERT_EQ(Placed(), std::vector<std::string>{"Eye_1"});
    GameObject* eye = FaceStamps::faceStamps[0].get();
    EXPECT_EQ(eye->layer(), 15);
    EXPECT_EQ(eye->transform()->parent()->gameObject()->name(), "Head");
    EXPECT_EQ(Game::editedBodyPart, "Head");
    EXPECT_GT(eye->GetComponent<FaceStampPaint>()->mesh->vertexCount(), 100)
        << "fitted to the head";

    // A second part (the tray shows the eyes first) is drawn over the first.
    s.Place("Eye_4", FaceScene::Face({0.05f, -0.35f}));
    s.world.Frames(2);
    ASSERT_EQ(Placed(), (std::vector<std::string>{"Eye_1", "Eye_4"}));
    GameObject* second = FaceStamps::faceStamps[1].get();
    EXPECT_GT(QueueOf(second), QueueOf(eye));

    // Moving the eye: it follows the finger, stays on the face and now comes last.
    const engine::Vector3 before = eye->transform()->localPosition();
    // This drag starts on the placed part itself instead of its tray button, so it moves the same
    // object and creates no new one.
    const Vector2 at = OnScreen(eye);
    s.world.Drag(at, at + Vector2(40, -90), 0.4f);
    s.world.Frames(2);
    // Moving takes the eye from index 0 to index 1. The pointers eye and second were fetched
    // before that and still name the same objects, whereas faceStamps[0] is now the other one.
    EXPECT_EQ(Placed(), (std::vector<std::string>{"Eye_4", "Eye_1"}));
    EXPECT_GT(engine::Vec3::Distance(eye->transform()->localPosition(), before), 0.005f);
    EXPECT_GT(QueueOf(eye), QueueOf(second));

    // The state dump lists them in placing order.
    const auto dump = engine::StateDump::Build();
    ASSERT_TRUE(dump.contains("faceParts"));
    ASSERT_EQ(dump["faceParts"].size(), 2u);
    EXPECT_EQ(dump["faceParts"][1]["name"], "Eye_1");
    EXPECT_EQ(dump["faceParts"][1]["renderQueue"], QueueOf(eye));

    // Dragged up onto the head until its top passes the face band's (world height 0.46): it drops
    // off and is removed. The spot is found on the head itself, the finger the part's lift below.
    const float halfHeight = eye->GetComponent<FaceStampPaint>()->faceStampColliderHeight / 2;
    // A zero height would make the search below test the part's middle instead of its top edge.
    ASSERT_GT(halfHeight, 0);
    const Vector2 now = OnScreen(eye);
    // Tells later whether the object still exists, which the plain pointer eye cannot do once the
    // object is destroyed.
    const engine::Ref<GameObject> dropped(eye);
    Vector2 above = now;
    // Climbs the screen 5 pixels at a time, at most 1000 in all, and casts a ray at layer 11 alone
    // to learn the world height under each point.
    for (int step = 0; step < 200; ++step) {
        above.y += 5;
        engine::RaycastHit hit;
        engine::Ray ray = engine::Camera::main()->ScreenPointToRay({above.x, above.y, 0});
        ASSERT_TRUE(engine::Physics::Raycast(ray, hit, 10, 1 << 11))
            << "left the head before the band's top";
        // Slightly more than 0.46, so that the part is past the edge and not just on it. With a
        // half height of 0.03, the climb stops at the first hit above 0.435.
        if (hit.point.y + halfHeight > 0.465f) break;
    }
    // The part hangs dragOffset above the finger, so the finger ends that much below the spot
    // found. The list must lose the eye as soon as the drag ends, while the object itself gets
    // another second to disappear.
    s.world.Drag(now, above - Vector2(0, eye->GetComponent<FaceStampPaint>()->dragOffset), 0.4f);
    EXPECT_EQ(Placed(), std::vector<std::string>{"Eye_4"});
    s.world.Seconds(1.0f);
    EXPECT_FALSE(dropped) << "the dropped eye is gone";
    for (const std::string& e : s.world.errors()) ADD_FAILURE() << e;
}

TEST(FaceParts, MirroredButtonsGiveMirroredPartsAndPlacedEyesMakeFaces) {
    FaceScene s;
    ASSERT_TRUE(s.ready);
    s.world.Tap("Eye_3");
    s.world.Seconds(0.5f);
    EXPECT_LT(GameObject::Find("Eye_3")->transform()->localScale().x, 0)
        << "a tap mirrors a flippable button";
    s.Place("Eye_3", FaceScene::Face({0.3f, 0.1f}));
    s.world.Frames(2);
    ASSERT_EQ(Placed().size(), 1u);
    auto* eye = FaceStamps::faceStamps[0]->GetComponent<FaceStampPaint>();
    EXPECT_TRUE(eye->flipX);
    EXPECT_GT(GameObject::Find("Eye_3")->transform()->localScale().x, 0)
        << "taking it turned the button back";

    // Placing an animated eye makes the character pull a face with it; its picture changes.
    auto* sprite = eye->GetComponent<engine::AnimatedSprite>();
    bool played = false;
    // The expression need not start in the frame of the placing, so this polls for up to 240
    // frames and stops at the first one with a clip running.
    for (int frame = 0; frame < 240 && !played; ++frame) {
        s.world.Frames(1);
        played = sprite->CurrentClip() != nullptr;
    }
    EXPECT_TRUE(played) << "no expression played on the placed eye";
    for (const std::string& e : s.world.errors()) ADD_FAILURE() << e;
}

// What a placed part measures on the head, and the sheet its picture comes from.
struct PlacedSize {
    float decalScale = 0, width = 0, height = 0, colliderHeight = 0;
    int quadsWide = 0, quadsHigh = 0, sheetWidth = 0;
};

PlacedSize PlaceAnEyeOn(int systemMB) {
    Device device;
    device.systemMemoryMB = systemMB;
    device.graphicsMemoryMB = 100;
    FaceScene s(device);
    EXPECT_TRUE(s.ready);
    s.Place("Eye_3", FaceScene::Face({-0.3f, 0.1f}));
    s.world.Frames(2);
    PlacedSize size;
    if (FaceStamps::faceStamps.size() != 1) {
        ADD_FAILURE() << "the eye was not placed";
        return size;
    }
    GameObject* eye = FaceStamps::faceStamps[0].get();
    auto* tool = eye->GetComponent<FaceStampPaint>();
    size = {tool->decalScale,
            tool->width,
            tool->height,
            tool->faceStampColliderHeight,
            tool->quadsWide,
            tool->quadsHigh,
            0};
    if (auto picture =
            eye->GetComponent<engine::Renderer>()->sharedMaterial()->GetTexture("_MainTex"))
        size.sheetWidth = picture->width();
    for (const std::string& e : s.world.errors()) ADD_FAILURE() << e;
    return size;
}

// A low-memory device draws face parts from a sheet of half the texels; they come out as large,
// as finely fitted and as high as from the full sheet.
TEST(FaceParts, TheHalfSizeSheetOfALowMemoryDeviceMakesPartsOfTheSameSize) {
    const PlacedSize full = PlaceAnEyeOn(2048), half = PlaceAnEyeOn(500);
    EXPECT_EQ(full.sheetWidth, 4096);
    EXPECT_EQ(half.sheetWidth, 2048);
    // A half-size cell rounds to whole texels: a texel or two of about a hundred and twenty.
    EXPECT_NEAR(half.decalScale, full.decalScale, full.decalScale * 0.03f);
    EXPECT_NEAR(half.width, full.width, full.width * 0.03f);
    EXPECT_NEAR(half.height, full.height, full.height * 0.03f);
    EXPECT_NEAR(half.colliderHeight, full.colliderHeight, full.colliderHeight * 0.03f);
    EXPECT_NEAR(half.quadsWide, full.quadsWide, 2);
    EXPECT_NEAR(half.quadsHigh, full.quadsHigh, 2);
}

struct LimitCase {
    const char* name;
    int systemMB;
    int eyes;
};

class FacePartLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(FacePartLimits, ThePartPastTheLimitCannotBeTaken) {
    Device device;
    device.systemMemoryMB = GetParam().systemMB;
    // Equal in both cases, so the system memory alone makes the difference between them.
    device.graphicsMemoryMB = 100;
    FaceScene s(device);
    ASSERT_TRUE(s.ready);
    // One spot per attempt, spread out so that the eyes don't land on each other. Five spots serve
    // a limit of at most 4; a higher one needs more entries here.
    const Vector2 spots[] = {
        {-0.4f, 0.15f}, {0.4f, 0.15f}, {-0.35f, -0.2f}, {0.35f, -0.2f}, {0, 0}};
    // The <= makes one attempt more than the limit: with 4 eyes it drags five times, with 2 three
    // times. The last drag must change nothing, so both counts below still equal the limit.
    for (int i = 0; i <= GetParam().eyes; ++i) {
        s.Place("Eye_2", FaceScene::Face(spots[i]));
        s.world.Frames(2);
    }
    EXPECT_EQ(OnHead("Eye"), GetParam().eyes);
    EXPECT_EQ(static_cast<int>(Placed().size()), GetParam().eyes);
    for (const std::string& e : s.world.errors()) ADD_FAILURE() << e;
}

INSTANTIATE_TEST_SUITE_P(Devices, FacePartLimits,
                         ::testing::Values(LimitCase{"Normal", 2048, 4},
                                           LimitCase{"LowMemory", 500, 2}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace scene_test

namespace scene_test {
namespace {

struct TrayScreen {
    const char* name;
    int width, height;
};

class TrayButtons : public ::testing::TestWithParam<TrayScreen> {};

// Every button of both trays carries its tool, and what it hands out exists: the stamp's
// picture, the face part's template with its cell of the sheet.
TEST_P(TrayButtons, EveryStampAndFacePartButtonHasItsToolAndWhatItHandsOut) {
    Device device;
    device.width = GetParam().width;
    device.height = GetParam().height;
    tiko::test::EditorScene scene(device);
    // Loading is enough here: the buttons are inspected as objects and never touched, so neither
    // the arrival nor a zoom is played.
    ASSERT_TRUE(scene.loaded);
    int stamps = 0, faceParts = 0;
    for (engine::Transform* b :
         tiko::test::EditorScene::FindAnywhere("Panel_DraggableStamps")->children()) {
        GameObject* button = b->gameObject();
        ASSERT_NE(button->GetComponent<tiko::StampDrag>(), nullptr) << button->name();
        // Takes what follows the first underscore: a name ending in _12 gives 12 and so the
        // texture Stamp12. Without an underscore, npos + 1 wraps to 0 and the whole name is used.
        const std::string number = button->name().substr(button->name().find('_') + 1);
        EXPECT_TRUE(engine::Resources::Load<engine::Texture2D>("Textures/Stamps/Stamp" + number))
            << button->name();
        ++stamps;
    }
    for (engine::Transform* b :
         tiko::test::EditorScene::FindAnywhere("Panel_DraggableFaceStamps")->children()) {
        GameObject* button = b->gameObject();
        ASSERT_NE(button->GetComponent<tiko::FaceStampDrag>(), nullptr) << button->name();
        // The button's name doubles as the name of its prefab, so renaming one means renaming the
        // other.
        GameObject* part = engine::Resources::Instantiate("Prefabs/" + button->name());
        ASSERT_NE(part, nullptr) << button->name();
        // The button's tag is a four-character prefix followed by the part's tag. A tag shorter
        // than four characters makes substr throw.
        EXPECT_EQ(part->tag(), button->tag().substr(4)) << "tagged with its kind";
        ASSERT_NE(part->GetComponent<engine::Sprite>(), nullptr);
        EXPECT_NE(part->GetComponent<engine::Sprite>()->CurrentSprite(), nullptr) << button->name();
        // Removes each instance after its checks, so the parts made for the test don't pile up in
        // the scene.
        engine::Destroy(part);
        ++faceParts;
    }
    // The exact totals also catch an empty panel, whose loop would otherwise pass without checking
    // anything. They have to change whenever a button is added or removed.
    EXPECT_EQ(stamps, 80);
    EXPECT_EQ(faceParts, 47);
    for (const std::string& e : scene.world.errors()) ADD_FAILURE() << e;
}

INSTANTIATE_TEST_SUITE_P(Screens, TrayButtons,
                         ::testing::Values(TrayScreen{"Phone1080x1920", 1080, 1920},
                                           TrayScreen{"Tablet1536x2048", 1536, 2048},
                                           TrayScreen{"Tablet1280x800", 1280, 800}),
                         [](const ::testing::TestParamInfo<TrayScreen>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace scene_test
