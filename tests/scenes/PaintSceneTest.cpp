/*
 * Drives the paint editor in a loaded scene with simulated taps, drags and key presses, then
 * checks what reached the paint textures. The tests first skip the arrival and zoom on a part,
 * because the strokes act on the part in view. Expected rows come from casting a ray at the same
 * screen point the finger uses, and are compared with the texture read back row by row. The last
 * test also writes screenshots, presses a stamp directly through the decal projection and
 * round-trips the stamp surface through a snapshot. Game state and the selected colour carry over
 * from one step to the next, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"
#include "src/editor/UserInteraction.h"
#include "src/paint/DecalProjection.h"
#include "src/paint/LinePaint.h"
#include "src/paint/SetupCharacterTextures.h"
#include "src/shared/Game.h"
#include "tests/support/EditorScene.h"

namespace scene_test {
namespace {

using engine::Color;
using engine::Color32;
using engine::Vector2;
using tiko::Game;
using tiko::GameState;
using tiko::MenuState;
using tiko::SetupCharacterTextures;
using tiko::test::Device;
using tiko::test::TestWorld;

// Looked up afresh on each call, so no pointer outlives a scene. The result is null when there is
// no "UI" object; the tests call through it directly and therefore need the scene loaded first.
tiko::UserInteraction* Controller() {
    engine::GameObject* ui = engine::GameObject::Find("UI");
    return ui ? ui->GetComponent<tiko::UserInteraction>() : nullptr;
}

// The paint-texture row a finger at `at` reaches on the meshes in `mask`, as the brush finds it.
float RowUnder(Vector2 at, int mask, int height) {
    engine::RaycastHit hit;
    engine::Ray ray = engine::Camera::main()->ScreenPointToRay({at.x, at.y, 0});
    // The ray reaches 10 units. A miss gives -1, which is below any real row, so the callers'
    // lower-bound assertions also catch a point that is off the mesh.
    if (!engine::Physics::Raycast(ray, hit, 10, mask)) return -1;
    // The result keeps its fraction: a v of 0.25 on a texture 512 rows high gives row 128.0.
    // Callers truncate it or allow a margin.
    return hit.textureCoord2.y * static_cast<float>(height);
}

// What each row of a paint texture holds: its colour when the whole row is one colour.
std::vector<std::optional<Color32>> Rows(const engine::Texture2D& t) {
    // Every row starts empty and is filled only if it proves uniform, so an empty entry means
    // mixed colours. Callers must check has_value() before dereferencing.
    std::vector<std::optional<Color32>> rows(static_cast<size_t>(t.height()));
    const auto& px = t.pixels32();
    for (int y = 0; y < t.height(); ++y) {
        const Color32 first = px[static_cast<size_t>(y) * t.width()];
        bool same = true;
        for (int x = 1; x < t.width() && same; ++x)
            same = px[static_cast<size_t>(y) * t.width() + x] == first;
        if (same) rows[static_cast<size_t>(y)] = first;
    }
    return rows;
}

// Taps the given point, waits out the zoom for 1.5 seconds and reports whether the expected state
// was reached. It returns a bool instead of asserting so that the calling test can stop itself
// with ASSERT_TRUE.
bool ZoomOn(tiko::test::EditorScene& scene, const char* collider, Vector2 at, GameState state) {
    scene.world.Tap(tiko::test::EditorScene::PointOnCollider(collider, at));
    scene.world.Seconds(1.5f);
    return Game::gameState == state;
}

constexpr Color kBlue(0.2f, 0.45f, 0.9f, 1);
// What the brush paints for a picked colour: brightened by the controller's colour modifier.
Color32 Painted(const Color& picked) {
    // Subtracting a negative adds 0.03 to red, green and blue and leaves alpha alone: kBlue (0.2,
    // 0.45, 0.9) becomes (0.23, 0.48, 0.93). The sum is taken in floats, before the conversion to
    // bytes.
    return Color32(picked - Color(-0.03f, -0.03f, -0.03f, 0));
}

TEST(PaintScene, TapsAndVerticalDragsPaintBandsRoundTheZoomedHeadAndLeaveTheOtherRows) {
    tiko::test::EditorScene scene(Device{});
    ASSERT_TRUE(scene.SkipArrival());
    ASSERT_TRUE(ZoomOn(scene, "HeadCollider", {0, 0}, GameState::ZoomedInHead));
    ASSERT_EQ(Game::menuState, MenuState::Paint);
    auto paint = SetupCharacterTextures::PaintTextureOf("Head");
    ASSERT_TRUE(paint);
    const int height = paint->height();
    const Color32 white(255, 255, 255, 255);
    Controller()->SetColorFromPaletteA(kBlue);  // as the colour picker hands over its pick
    const Color32 blue = Painted(kBlue);

    // A tap paints two rows round the head at the finger's height.
    const Vector2 tapAt = tiko::test::EditorScene::PointOnCollider("HeadCollider", {0.1f, 0.3f});
    const float tapRow = RowUnder(tapAt, 1 << 11, height);
    // Leaves room under the tapped band for the second stroke, and fails if the ray missed the
    // head.
    ASSERT_GT(tapRow, 20);
    scene.world.Tap(tapAt);
    auto rows = Rows(*paint);
    // Truncation picks the upper row of the band: a tap at row 300.7 gives 300, so rows 299 and
    // 300 must be blue.
    const int tapped = static_cast<int>(tapRow);
    for (int y = 0; y < height; ++y) {
        const bool inBand = y == tapped - 1 || y == tapped;
        ASSERT_TRUE(rows[y].has_value()) << "row " << y << " is not one colour all round";
        // Rows outside the band must still be white, which also pins down that the texture starts
        // out white.
        EXPECT_EQ(*rows[y], inBand ? blue : white)
            << "row " << y << " after a tap at row " << tapRow;
    }
    EXPECT_EQ(Game::editedBodyPart, "None") << "a tap does not mark the part as edited";

    // A vertical stroke lower down, in another colour, paints every row it passes.
    constexpr Color kGreen(0.3f, 0.8f, 0.3f, 1);
    Controller()->SetColorFromPaletteA(kGreen);
    const Vector2 from = tiko::test::EditorScene::PointOnCollider("HeadCollider", {-0.1f, -0.1f});
    const Vector2 to = tiko::test::EditorScene::PointOnCollider("HeadCollider", {-0.1f, -0.55f});
    const float rowFrom = RowUnder(from, 1 << 11, height), rowTo = RowUnder(to, 1 << 11, height);
    // Rows grow upwards, so the downward drag starts at the higher row. It must span more than 20
    // rows to leave an interior worth checking.
    ASSERT_GT(rowFrom, rowTo + 20);
    ASSERT_LT(rowFrom + 3, tapRow - 1) << "the stroke must stay clear of the tapped band";
    scene.world.Drag(from, to, 0.5f);
    scene.world.Frames(2);
    rows = Rows(*paint);
    const Color32 green = Painted(kGreen);
    for (int y = 0; y < height; ++y) {
        ASSERT_TRUE(rows[y].has_value()) << "row " << y;
        // The few rows at each end of the stroke are tested only for being uniform, since the
        // exact edge depends on fractions. With rowFrom 200.4 and rowTo 120.6, rows 122 to 199
        // must be green, rows up to 117 white and rows from 203 up as the tap left them. The check
        // below the stroke is skipped entirely when the stroke ends close to the bottom of the
        // texture.
        if (y > rowTo + 1 && y < rowFrom - 1) {
            EXPECT_EQ(*rows[y], green) << "row " << y << " inside the stroke";
        } else if (y < rowTo - 3 && rowTo - 3 > 0.06f * height + 2) {
            EXPECT_EQ(*rows[y], white) << "row " << y << " below";
        } else if (y > rowFrom + 2) {
            EXPECT_EQ(*rows[y], y == tapped - 1 || y == tapped ? blue : white) << "row " << y;
        }
    }
    // Unlike the tap above, a drag does mark the part as edited.
    EXPECT_EQ(Game::editedBodyPart, "Head");
    // Errors gathered by the world while the scene ran fail the test too, even if every pixel
    // matched.
    for (const std::string& e : scene.world.errors()) ADD_FAILURE() << e;
}

// Zoomed on the legs, a tap on the other leg selects it and does nothing else; the next tap
// there paints that leg only.
TEST(PaintScene, OnTheLegsATapOnTheOtherLegSelectsItAndTheNextOnePaintsIt) {
    tiko::test::EditorScene scene(Device{});
    ASSERT_TRUE(scene.SkipArrival());
    ASSERT_TRUE(ZoomOn(scene, "LegLCollider", {0, -0.6f}, GameState::ZoomedInLegs));
    auto left = SetupCharacterTextures::PaintTextureOf("LegL");
    auto right = SetupCharacterTextures::PaintTextureOf("LegR");
    // Plain auto makes these copies, so later painting cannot change them and the comparisons
    // below stay meaningful.
    const auto leftBefore = left->pixels32(), rightBefore = right->pixels32();
    const Vector2 onRight = tiko::test::EditorScene::PointOnCollider("LegRCollider", {0, -0.3f});
    // Guards the next check: a tap that missed the leg would also leave its pixels unchanged.
    ASSERT_GT(RowUnder(onRight, 1 << 13, right->height()), 0)
        << "the tap must land on the right leg";
    scene.world.Tap(onRight);
    scene.world.Frames(2);
    EXPECT_EQ(right->pixels32(), rightBefore) << "the first tap only selects the leg";
    scene.world.Tap(onRight);
    scene.world.Frames(2);
    EXPECT_NE(right->pixels32(), rightBefore) << "the second tap paints it";
    // Compared after both taps, so neither the selection nor the painting may touch the left leg.
    EXPECT_EQ(left->pixels32(), leftBefore);
    EXPECT_EQ(Game::gameState, GameState::ZoomedInLegs);
    for (const std::string& e : scene.world.errors()) ADD_FAILURE() << e;
}

// ---- Pictures to look at ----

void PaintTwoBands(tiko::test::EditorScene& scene, const char* collider, float x,
                   const Color& upper, const Color& lower) {
    // The colour has to be set before each drag. The upper stroke runs from 0.85 to 0.15 and the
    // lower from -0.2 to -0.5, which leaves a gap between the two bands.
    Controller()->SetColorFromPaletteA(upper);
    scene.world.Drag(tiko::test::EditorScene::PointOnCollider(collider, {x, 0.85f}),
                     tiko::test::EditorScene::PointOnCollider(collider, {x, 0.15f}), 0.4f);
    Controller()->SetColorFromPaletteA(lower);
    scene.world.Drag(tiko::test::EditorScene::PointOnCollider(collider, {x, -0.2f}),
                     tiko::test::EditorScene::PointOnCollider(collider, {x, -0.5f}), 0.4f);
    scene.world.Frames(2);
}

// Presses a stamp on the part under the screen point `at` the way the stamp tool will: the
// grid projected from the main camera's ray, on the seam the finer grid and both passes.
bool PressStamp(Vector2 at, int layer, float scale, const std::string& picture, const Color& color,
                float rotation) {
    engine::RaycastHit centre;
    engine::Ray ray = engine::Camera::main()->ScreenPointToRay({at.x, at.y, 0});
    // Here layer is an index, shifted into a mask for the ray, whereas RowUnder takes the finished
    // mask.
    if (!engine::Physics::Raycast(ray, centre, 10, 1 << layer)) return false;
    tiko::DecalProjection decal;
    // Tries a grid of 20 by 20 quads first and goes on to 40 by 40 only if the stamp lies on the
    // seam. The same decal object is set up again, so after the loop it holds the last grid
    // projected.
    for (int quads : {20, 40}) {
        auto settings = tiko::DecalProjection::StampSettings(scale, quads);
        decal.SetupMesh(quads, quads);
        decal.SetFrame(centre.point, centre.normal, settings);
        // Zero means the projection found nothing on the part, so there is nothing to press.
        if (decal.Project(centre.collider.get(), layer, engine::Matrix4x4(1.0f), settings) == 0)
            return false;
        // Misses are filled before the stamp UVs are computed and before the seam is tested.
        decal.FillMisses();
        decal.FillMisses();
        decal.ComputeStampUv(scale, false);
        if (!decal.StampIsOnSeam()) break;
    }
    auto material = engine::Resources::Load<engine::Material>("Materials/StampPaintMaterial");
    auto texture = engine::Resources::Load<engine::Texture2D>(picture);
    if (!material || !texture) return false;
    bool ok = decal.ApplyDecal(tiko::VKDirection::LeftToRight, centre.collider.get(),
                               material.get(), texture, color, rotation, false);
    // Only a stamp on the seam gets the second pass, in the opposite direction. A failed first
    // pass short-circuits it and the failure is returned.
    if (decal.StampIsOnSeam())
        ok = ok && decal.ApplyDecal(tiko::VKDirection::RightToLeft, centre.collider.get(),
                                    material.get(), texture, color, rotation, false);
    return ok;
}

TEST(PaintScene, PhoneScreenshotsOfEveryPartPaintedInTwoColoursAndAStampAcrossTheHeadsSeam) {
    tiko::test::EditorScene scene(Device{});
    ASSERT_TRUE(scene.SkipArrival());
    const auto dir = TestWorld::ScreenshotDir() / "paint";
    const Color orange(0.98f, 0.55f, 0.15f, 1), purple(0.55f, 0.3f, 0.85f, 1),
        yellow(0.98f, 0.85f, 0.2f, 1), teal(0.1f, 0.7f, 0.7f, 1);
    // One row per part: where to tap to zoom in, the sideways position of the strokes, the state
    // the zoom must reach, the two colours and the screenshot's name. LegL must come directly
    // before Legs, because the second leg is painted in the same zoom.
    const struct {
        const char* collider;
        Vector2 at;
        float strokeX;
        GameState state;
        Color upper, lower;
        const char* file;
    } parts[] = {
        {"HeadCollider", {0, 0}, 0.1f, GameState::ZoomedInHead, orange, purple, "Head"},
        {"BodyCollider", {0, 0}, 0.0f, GameState::ZoomedInBody, yellow, teal, "Body"},
        {"ArmLCollider", {0.7f, -0.6f}, 0.0f, GameState::ZoomedInLeftArm, purple, yellow, "ArmL"},
        {"LegLCollider", {0, -0.6f}, 0.0f, GameState::ZoomedInLegs, teal, orange, "LegL"},
        {"LegRCollider", {0, -0.6f}, 0.0f, GameState::ZoomedInLegs, orange, teal, "Legs"},
    };
    for (const auto& p : parts) {
        // False only for the second leg, where the view is already on the legs.
        if (Game::gameState != p.state) {
            ASSERT_TRUE(ZoomOn(scene, p.collider, p.at, p.state)) << p.collider;
        }
        // On the legs the first tap on the other leg selects it.
        if (std::string(p.file) == "Legs")
            scene.world.Tap(tiko::test::EditorScene::PointOnCollider(p.collider, {0, -0.3f}));
        PaintTwoBands(scene, p.collider, p.strokeX, p.upper, p.lower);
        scene.world.Seconds(0.3f);
        // No picture and no Back after the left leg, so the zoom stays and the "Legs" screenshot
        // shows both legs painted.
        if (std::string(p.file) != "LegL") {
            EXPECT_TRUE(scene.world.Screenshot(
                dir / ("Phone1080x1920_Painted" + std::string(p.file) + ".png")));
            // Leaves the zoom and waits, so that the next part is tapped from the full view.
            scene.world.Key(engine::KeyCode::Back);
            scene.world.Seconds(1.5f);
        }
    }

    // The head from behind: a stamp pressed across its seam, then seen from the back and front.
    ASSERT_TRUE(ZoomOn(scene, "HeadCollider", {0, 0}, GameState::ZoomedInHead));
    engine::Transform* character = engine::GameObject::Find("Character")->transform();
    // Kept by value so the character can be put back exactly, without the rounding a second half
    // turn would add.
    const engine::Quaternion facing = character->localRotation();
    character->SetLocalRotation(facing * engine::Quat::Euler({0, 180, 0}));
    scene.world.Frames(1);
    // Passes layer index 11, the same layer RowUnder reaches for the head as 1 << 11.
    ASSERT_TRUE(PressStamp(tiko::test::EditorScene::PointOnCollider("HeadCollider", {0.02f, 0.15f}),
                           11, 0.07f, "Textures/Stamps/Stamp12", Color(0.9f, 0.2f, 0.45f, 1), 15));
    EXPECT_TRUE(scene.world.Screenshot(dir / "Phone1080x1920_HeadStampAcrossTheSeam_Back.png"));
    character->SetLocalRotation(facing);
    scene.world.Frames(1);
    EXPECT_TRUE(scene.world.Screenshot(dir / "Phone1080x1920_HeadStampAcrossTheSeam_Front.png"));

    // The controller's snapshot of the real surface brings the stamp back after the surface was
    // wiped, texel for texel.
    auto surface = SetupCharacterTextures::StampSurfaceOf("Head");
    ASSERT_TRUE(surface);
    const auto pressed = TestWorld::ReadBack(surface.get());
    // The snapshot must be taken before the wipe; Restore below has only this copy to work from.
    Controller()->stampMemory->snapshots.Save("Head");
    // Clear acts on the active target, so the surface is bound first and unbound afterwards. Only
    // colour is cleared, to fully transparent.
    engine::RenderTexture::SetActive(surface.get());
    engine::GL::Clear(false, true, Color(0, 0, 0, 0));
    engine::RenderTexture::SetActive(nullptr);
    // Proves the wipe really changed the surface; otherwise the comparison after Restore would
    // pass even if Restore did nothing.
    ASSERT_NE(TestWorld::ReadBack(surface.get()), pressed);
    Controller()->stampMemory->snapshots.Restore("Head");
    EXPECT_EQ(TestWorld::ReadBack(surface.get()), pressed);
    for (const std::string& e : scene.world.errors()) ADD_FAILURE() << e;
}

}  // namespace
}  // namespace scene_test
