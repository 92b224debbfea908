/*
 * Checks sprite sheets parsed from JSON and the components that draw and animate them. One JSON
 * text is parsed afresh before each test, and the tests look sprites and clips up by name in the
 * result. The parsing tests compare texture coordinates and bounds with the numbers in the JSON,
 * and expect malformed sheets to give no sheet but a reason. The component tests hand the same
 * sheet to a Sprite or an AnimatedSprite, then read back the built mesh, or the current picture as
 * simulated time passes.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/sprites/AnimatedSprite.h"
#include "tests/core/CoreFixture.h"

using namespace engine;

namespace {

// A 1024 x 512 sheet: an eye with three trimmed frames of a clip and its undo back to the eye.
const char* kSheet = R"({
  "texture": "FacePartSheet.png", "width": 1024, "height": 512,
  "sprites": [
    {"name": "Eye_7", "x": 10, "y": 20, "width": 60, "height": 40,
     "trimLeft": 2, "trimRight": 6, "trimTop": 10, "trimBottom": 0},
    {"name": "Eye_7_Happy_1_0", "x": 100, "y": 20, "width": 64, "height": 50},
    {"name": "Eye_7_Happy_1_1", "x": 200, "y": 20, "width": 70, "height": 44,
     "trimLeft": 0, "trimRight": 0, "trimTop": 0, "trimBottom": 12},
    {"name": "Nose_1", "x": 300, "y": 300, "width": 30, "height": 30}
  ],
  "clips": [
    {"name": "Eye_7_Happy_1", "fps": 10, "frames": ["Eye_7_Happy_1_0", "Eye_7_Happy_1_1"]},
    {"name": "Eye_7_HappyReverse_1", "fps": 10, "frames": ["Eye_7_Happy_1_1", "Eye_7_Happy_1_0", "Eye_7"]},
    {"name": "Eye_7_Blink_1", "fps": 20, "frames": ["Eye_7", "Eye_7_Happy_1_0"], "wrapMode": "loop"}
  ]
})";

// Parses the sheet anew for each test on top of the CoreTest setup, which has to run first.
class SpriteTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        std::string error;
        sheet = SpriteSheet::FromJson(kSheet, "FacePartSheet", &error);
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use the sheet
        // without checking it again.
        ASSERT_TRUE(sheet) << error;
    }
    std::shared_ptr<SpriteSheet> sheet;
};

TEST_F(SpriteTest, SheetGivesCellsTrimmedUntrimmedAndLargestBounds) {
    EXPECT_EQ(sheet->sheetSize(), Vector2(1024, 512));
    const SpriteDefinition* eye = sheet->GetSprite("Eye_7");
    ASSERT_TRUE(eye);
    // Texture coordinates are the cell's texel edges divided by the sheet size: x runs from 10 to
    // 10 + 60 = 70 over 1024, y from 20 to 20 + 40 = 60 over 512. The y direction is not turned
    // over, and the trims play no part.
    EXPECT_FLOAT_EQ(eye->uvMin.x, 10.0f / 1024);
    EXPECT_FLOAT_EQ(eye->uvMin.y, 20.0f / 512);
    EXPECT_FLOAT_EQ(eye->uvMax.x, 70.0f / 1024);
    EXPECT_FLOAT_EQ(eye->uvMax.y, 60.0f / 512);
    // The whole picture is 68 x 50 around the origin; the trimmed part sits 2 left of the
    // right-trimmed side and 10 below the top.
    EXPECT_EQ(eye->untrimmedBounds.size(), Vector3(68, 50, 0));
    EXPECT_EQ(eye->untrimmedBounds.center, Vector3(0, 0, 0));
    // The whole picture spans -34 to 34 across and -25 to 25 up. Taking off the trims leaves -32
    // to 28 and -25 to 15, hence a centre of (-2, -5).
    EXPECT_EQ(eye->bounds.size(), Vector3(60, 40, 0));
    EXPECT_EQ(eye->bounds.center, Vector3(-2, -5, 0));
    EXPECT_EQ(eye->bounds.min(), Vector3(-32, -25, 0));

    // Linked through the clips: the eye and both happy frames; the nose stands alone.
    Bounds largest = sheet->LargestTrimmedBounds(sheet->GetSpriteIdByName("Eye_7"));
    // The second happy frame is 70 x 56 untrimmed, so with 12 off the bottom it spans -35 to 35
    // and -16 to 28. The -25 at the bottom comes from the eye and the first happy frame.
    EXPECT_EQ(largest.min(), Vector3(-35, -25, 0));
    EXPECT_EQ(largest.max(), Vector3(35, 28, 0));  // the bottom-trimmed frame reaches higher
    // No clip uses the nose, so the result is its own bounds.
    EXPECT_EQ(sheet->LargestTrimmedBounds(sheet->GetSpriteIdByName("Nose_1")).size(),
              Vector3(30, 30, 0));
    // Only the clip's own two frames count here: 70 wide, and from -25 to 28 makes 53 high.
    Bounds clip = sheet->ClipTrimmedBounds(*sheet->GetClip("Eye_7_Happy_1"));
    EXPECT_EQ(clip.size(), Vector3(70, 53, 0));
}

TEST_F(SpriteTest, BadSheetsAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each reason is only a part of the expected message, so the wording around it may change. In
    // the first case the right edge is 60 + 10 = 70, past the width of 64. The clip with a rate of
    // 1e300 also names a missing sprite, yet the frame rate must be the reason given.
    const Case cases[] = {
        {R"({"width": 64, "height": 64, "sprites": [{"name": "a", "x": 60, "y": 0, "width": 10, "height": 4}]})",
         "outside the texture"},
        {R"({"width": 64, "height": 64, "sprites": [{"name": "a", "x": 0, "y": 0, "width": 1, "height": 1},
                                                  {"name": "a", "x": 1, "y": 0, "width": 1, "height": 1}]})",
         "named twice"},
        {R"({"width": 64, "height": 64, "sprites": [], "clips": [{"name": "c", "fps": 5, "frames": ["x"]}]})",
         "missing sprite"},
        {R"({"width": 64, "height": 64, "sprites": [], "clips": [{"name": "c", "fps": 5, "frames": []}]})",
         "no frames"},
        {R"({"width": 0, "height": 64, "sprites": []})", "no size"},
        {R"({"height": 64, "sprites": []})", "width"},
        // Numbers a hostile file can hold: a sum past int's end, a trim at int's bottom,
        // numbers no int holds.
        {R"({"width": 64, "height": 64, "sprites": [{"name": "a", "x": 1, "y": 0, "width": 2147483647, "height": 1}]})",
         "outside the texture"},
        {R"({"width": 64, "height": 64, "sprites": [{"name": "a", "x": 0, "y": 1, "width": 1, "height": 2147483647}]})",
         "outside the texture"},
        {R"({"width": 64, "height": 64, "sprites": [{"name": "a", "x": 0, "y": 0, "width": 1, "height": 1, "trimLeft": -2147483648}]})",
         "negative trim"},
        {R"({"width": 64, "height": 64, "sprites": [{"name": "a", "x": 1e10, "y": 0, "width": 1, "height": 1}]})",
         "\"x\" must be a whole number"},
        {R"({"width": 18446744073709551615, "height": 64, "sprites": []})",
         "\"width\" must be a whole number"},
        {R"({"width": 64, "height": 64, "sprites": [{"name": "a", "x": 0, "y": 0, "width": 1.5, "height": 1}]})",
         "\"width\" must be a whole number"},
        {R"({"width": 64, "height": 64, "sprites": [], "clips": [{"name": "c", "fps": 1e300, "frames": ["x"]}]})",
         "no frame rate"},
        // A variant standing in for a smaller sheet, or for none at all.
        {R"({"width": 64, "height": 64, "texelScale": 2, "sprites": []})", "texelScale"},
        {R"({"width": 64, "height": 64, "texelScale": 0, "sprites": []})", "texelScale"},
        {R"({"width": 64, "height": 64, "texelScale": "half", "sprites": []})", "texelScale"},
    };
    for (const Case& c : cases) {
        std::string error;
        // A refused sheet comes back as null, with the reason written to the error string.
        EXPECT_FALSE(SpriteSheet::FromJson(c.json, "bad", &error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// The same eye in a half-size variant: half the texels, the same bounds, its own cell.
TEST_F(SpriteTest, AHalfSizeVariantMeasuresItsSpritesAsTheFullSheet) {
    std::string error;
    auto half = SpriteSheet::FromJson(R"({
      "width": 512, "height": 256, "texelScale": 0.5,
      "sprites": [{"name": "Eye_7", "x": 5, "y": 10, "width": 30, "height": 20,
                   "trimLeft": 1, "trimRight": 3, "trimTop": 5, "trimBottom": 0}]})",
                                      "FacePartSheet_Small", &error);
    ASSERT_TRUE(half) << error;
    EXPECT_EQ(half->texelScale(), 0.5f);
    EXPECT_EQ(sheet->texelScale(), 1.0f);
    const SpriteDefinition* small = half->GetSprite("Eye_7");
    const SpriteDefinition* full = sheet->GetSprite("Eye_7");
    ASSERT_TRUE(small && full);
    // Sizes are divided by the texel scale: 30 / 0.5 = 60 wide, and the trims 1, 3, 5 become 2, 6,
    // 10, which matches the full sheet.
    EXPECT_EQ(small->bounds.size(), full->bounds.size());
    EXPECT_EQ(small->bounds.center, full->bounds.center);
    EXPECT_EQ(small->untrimmedBounds.size(), full->untrimmedBounds.size());
    // Texture coordinates use the variant's own texels and size, without the scale: the bottom
    // edge is (10 + 20) / 256.
    EXPECT_FLOAT_EQ(small->uvMin.x, 5.0f / 512);
    EXPECT_FLOAT_EQ(small->uvMax.y, 30.0f / 256);
}

TEST_F(SpriteTest, SpriteQuadFollowsTrimColourAndFlip) {
    GameObject* go = GameObject::Create("Eye_7");
    auto* sprite = go->AddComponent<Sprite>();
    sprite->SetSheet(sheet, sheet->GetSpriteIdByName("Eye_7"));
    sprite->SetColor({1, 0.5f, 0.25f, 0.5f});
    sprite->SetFlipX(true);
    // The quad is built after the sheet, colour and flip are set, so the mesh read below reflects
    // all three.
    sprite->Build();
    // The raw pointer does not keep the mesh alive; it relies on the filter still holding it.
    const Mesh* mesh = go->GetComponent<MeshFilter>()->sharedMesh().get();
    ASSERT_EQ(mesh->vertexCount(), 4);
    // Mirrored: the trimmed picture now sits right of the centre, and u runs backwards.
    EXPECT_EQ(mesh->vertices()[0], Vector3(-28, -25, 0));
    // Flipping negates x, so the span -32 to 28 becomes -28 to 32, while y stays at -25 to 15.
    EXPECT_EQ(mesh->vertices()[2], Vector3(32, 15, 0));
    EXPECT_FLOAT_EQ(mesh->uv()[0].x, 70.0f / 1024);
    EXPECT_EQ(mesh->colors()[0], Color(1, 0.5f, 0.25f, 0.5f));
    // An unknown name is refused and the sprite shown before stays.
    EXPECT_FALSE(sprite->SetSprite("Mouth_99"));
    EXPECT_EQ(sprite->CurrentSprite()->name, "Eye_7");
}

TEST_F(SpriteTest, AnimatedSpriteReportsItsFramesAndCompletion) {
    GameObject* go = GameObject::Create("Eye_7");
    // With false the component makes no quad, so it can be tested purely as a player of frames.
    auto* eye = go->AddComponent<AnimatedSprite>(false);
    eye->SetSheet(sheet, sheet->GetSpriteIdByName("Eye_7"));
    EXPECT_EQ(go->GetComponent<MeshFilter>(), nullptr);  // no quad of its own

    std::vector<std::string> done;
    // The callback holds a reference to the local list, so it must not be called after this test
    // ends.
    eye->AnimationCompleted = [&](AnimatedSprite*, const SpriteClip* clip) {
        done.push_back(clip->name);
    };
    ASSERT_TRUE(eye->Play("Eye_7_HappyReverse_1"));
    std::vector<std::string> shown;
    // The clip lasts 3 / 10 = 0.3 seconds, or 12 steps. Running 24 steps goes well past its end,
    // which shows that completion is reported just once.
    for (int i = 0; i < 24; ++i) {
        // The name is noted before time advances, so entry 0 is the picture Play shows at once and
        // entry 4 the one after 0.1 seconds.
        shown.push_back(eye->CurrentSprite()->name);
        Frames(1, 0.025f);  // four frames a picture at 10 per second
    }
    EXPECT_EQ(shown[0], "Eye_7_Happy_1_1");
    EXPECT_EQ(shown[4], "Eye_7_Happy_1_0");
    EXPECT_EQ(shown[8], "Eye_7");
    EXPECT_EQ(done, std::vector<std::string>{"Eye_7_HappyReverse_1"});
    EXPECT_FALSE(eye->isPlaying());
    EXPECT_EQ(eye->CurrentSprite()->name, "Eye_7");  // the last frame stays

    // A looping clip runs on and never completes; a cleared callback is not called.
    eye->AnimationCompleted = nullptr;
    ASSERT_TRUE(eye->Play("Eye_7_Blink_1"));
    // At 20 pictures per second each step of 0.05 is one picture, so the second step wraps the
    // two-frame clip back to 0.
    Frames(1, 0.05f);
    EXPECT_EQ(eye->CurrentFrame(), 1);
    Frames(1, 0.05f);
    EXPECT_EQ(eye->CurrentFrame(), 0);
    EXPECT_TRUE(eye->IsPlaying("Eye_7_Blink_1"));
    ASSERT_TRUE(eye->Play("Eye_7_Happy_1"));
    // Half a second outlasts this 0.2 second clip, so it ends, but with the callback cleared the
    // list keeps its single entry.
    Frames(10, 0.05f);
    EXPECT_FALSE(eye->isPlaying());
    EXPECT_EQ(done.size(), 1u);
    // Playing an unknown clip fails and leaves the last picture of the finished clip in place.
    EXPECT_FALSE(eye->Play("Eye_7_Sad_1"));
    EXPECT_EQ(eye->CurrentSprite()->name, "Eye_7_Happy_1_1");
}

}  // namespace
