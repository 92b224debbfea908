/*
 * Checks how many face parts of one kind fit on the head, and how the kind's tray buttons dim when
 * it is full and recover when there is room. The fixture sets the device's memory, then builds
 * parts and buttons as plain objects known by tag, layer and name. Check gives its answer at once,
 * but the buttons fade over time, so a test has to run frames between a Check and the final alpha.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Transform.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/gui/UISprite.h"
#include "src/editor/FacePartLimits.h"
#include "src/shared/Layers.h"
#include "tests/support/CleanEngine.h"

namespace editor_test {
namespace {

using engine::GameObject;

// A kind, and the kind its name or its tray neighbour could be mistaken for, on a device with
// or without memory to spare.
struct LimitCase {
    const char* name;
    const char* kind;
    const char* other;
    bool lowMemory;
    // The number of parts on the head at which Check first answers true; one fewer still leaves
    // room.
    int onHeadWhenFull;
};

class FacePartLimitsTest : public ::testing::TestWithParam<LimitCase> {
  protected:
    void SetUp() override {
        // SetUp runs after the `limits` member has been built, so these sizes count only if they
        // are read later than its constructor.
        engine::SystemInfo::SetSystemMemorySize(GetParam().lowMemory ? 400 : 2048);
        engine::SystemInfo::SetGraphicsMemorySize(GetParam().lowMemory ? 200 : 512);
    }
    // The tag carries the kind and the layer says whether the part sits on the head. The running
    // number gives every part its own name.
    static GameObject* Part(const std::string& kind, int layer = tiko::Layers::kFaceParts) {
        GameObject* g = GameObject::Create(kind + "_" + std::to_string(++parts_));
        g->SetTag(kind);
        g->SetLayer(layer);
        return g;
    }
    // A tray button of the kind, its "Background" sprite the one that dims.
    static engine::UISprite* MenuButton(const std::string& kind) {
        GameObject* button = GameObject::Create("Button_" + kind);
        button->SetTag("Menu" + kind);
        GameObject* background = GameObject::Create("Background", button->transform());
        return background->AddComponent<engine::UISprite>();
    }
    // Runs fixed steps of 1/60 s, so 0.2 s is about twelve frames.
    static void Seconds(float s) {
        const float dt = 1.0f / 60.0f;
        for (float t = 0; t < s; t += dt) engine::PlayerLoop::RunFrame(dt, dt);
    }

    tiko::test::CleanEngine engine_;
    tiko::FacePartLimits limits;
    static inline int parts_ = 0;
};

TEST_P(FacePartLimitsTest, TheKindIsFullAtItsLimitAndItsButtonsDimUntilThereIsRoomAgain) {
    const LimitCase& c = GetParam();
    // No part with this number is created, so the answer has to come from the kind in front of the
    // underscore.
    const std::string next = std::string(c.kind) + "_99";
    engine::UISprite* button = MenuButton(c.kind);
    engine::UISprite* otherButton = MenuButton(c.other);
    // The other kind is full; a part of this kind in the air or in the tray does not count.
    for (int i = 0; i < 4; ++i) Part(c.other);
    Part(c.kind, tiko::Layers::kDecals);
    std::vector<GameObject*> onHead;
    // Stops one short of the limit: three parts for a limit of 4, none for a limit of 1.
    for (int i = 0; i + 1 < c.onHeadWhenFull; ++i) onHead.push_back(Part(c.kind));

    EXPECT_FALSE(limits.Check(next));
    EXPECT_FLOAT_EQ(button->alpha(), 1.0f);

    onHead.push_back(Part(c.kind));
    EXPECT_TRUE(limits.Check(next));
    EXPECT_TRUE(limits.facepartCheckReturnValue);
    // The fade is caught partway at 0.05 s and then checked at its end, 0.2 s after the Check.
    Seconds(0.05f);
    EXPECT_GT(button->alpha(), 0.2f) << "the dimming is a fade";
    EXPECT_LT(button->alpha(), 1.0f);
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(button->alpha(), 0.2f);
    EXPECT_FLOAT_EQ(otherButton->alpha(), 1.0f) << "another kind's buttons are left alone";

    // The part must be gone at once, because the next Check follows without a frame in between.
    engine::DestroyImmediate(onHead.back());
    EXPECT_FALSE(limits.Check(next));
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(button->alpha(), 1.0f);

    // A button that had gone entirely pops back up from nothing.
    engine::Transform* t = button->transform()->parent();
    // From zero alpha there is no fade: the alpha jumps to 1 within Check, and the button's parent
    // object grows from a scale of 0.01 to full size instead.
    button->SetAlpha(0.0f);
    EXPECT_FALSE(limits.Check(next));
    EXPECT_FLOAT_EQ(button->alpha(), 1.0f);
    EXPECT_NEAR(t->localScale().x, 0.01f, 1e-6f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
}

// Eye is the beginning of Eyebrow, so those pairs catch a match by prefix. Low memory halves each
// limit, 4 to 2 and 2 to 1.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FacePartLimitsTest,
    ::testing::Values(LimitCase{"Eyes", "Eye", "Eyebrow", false, 4},
                      LimitCase{"EyesLowMemory", "Eye", "Eyebrow", true, 2},
                      LimitCase{"Eyebrows", "Eyebrow", "Eye", false, 4},
                      LimitCase{"EyebrowsLowMemory", "Eyebrow", "Eye", true, 2},
                      LimitCase{"Noses", "Nose", "Mouth", false, 2},
                      LimitCase{"NosesLowMemory", "Nose", "Mouth", true, 1},
                      LimitCase{"Mouths", "Mouth", "Nose", false, 2},
                      LimitCase{"MouthsLowMemory", "Mouth", "Nose", true, 1}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST(FacePartLimits, ANameOfNoFacePartKindIsNeverFullAndLeavesTheLastResult) {
    tiko::test::CleanEngine engine;
    tiko::FacePartLimits limits;
    // Set to true beforehand because the calls return false; a Check that stored its answer for
    // these names would show up.
    limits.facepartCheckReturnValue = true;
    for (const char* name : {"Stamp_3", "Hat_1", ""}) EXPECT_FALSE(limits.Check(name)) << name;
    EXPECT_TRUE(limits.facepartCheckReturnValue);
}

}  // namespace
}  // namespace editor_test
