/*
 * Checks the numbers behind two stamp tools: the grid of quads for a face part, and the scale and
 * rotation of a decal under pinch and twist. The grid tests call one static function with values
 * from a table. The gesture tests build a stamp component, feed it whole gestures by hand and read
 * its public fields afterwards. The static Game::gameState has to be set before a pinch, since the
 * size bounds depend on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "src/paint/FaceStampPaint.h"
#include "src/paint/StampPaint.h"
#include "src/shared/Game.h"

namespace {

using namespace engine;
using tiko::Game;
using tiko::GameState;
using tiko::StampPaint;

// The face-part grid from the cell's size: the quads a cell deserves, bounded, split by the
// largest frame's shape, both counts even.
struct QuadCase {
    const char* name;
    // The aspect is height over width and is given apart from the cell's size: 0.5 leads to 28 by
    // 14. The products may overstep the two bounds a little, as 14 x 14 = 196 and 28 x 14 = 392 do
    // against 200 and 380.
    float cellWidth, cellHeight, aspect;
    int wide, high;
};

class FacePartGrid : public ::testing::TestWithParam<QuadCase> {};

TEST_P(FacePartGrid, QuadsFollowTheCellsAreaAndShape) {
    const QuadCase c = GetParam();
    int wide = 0, high = 0;
    tiko::FaceStampPaint::QuadsFor(c.cellWidth * c.cellHeight, c.aspect, 200, 380, wide, high);
    EXPECT_EQ(wide, c.wide);
    EXPECT_EQ(high, c.high);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, FacePartGrid,
    ::testing::Values(QuadCase{"SmallSquareTakesTheLeast", 60, 60, 1.0f, 14, 14},
                      QuadCase{"LargeWideTakesTheMost", 200, 100, 0.5f, 28, 14},
                      QuadCase{"TallMouthFrame", 120, 160, 1.5f, 16, 22}),
    [](const ::testing::TestParamInfo<QuadCase>& info) { return std::string(info.param.name); });

class StampGestures : public ::testing::Test {
  protected:
    void SetUp() override { ResetStatics(); }
    void TearDown() override { ResetStatics(); }
    static StampPaint* MakeStamp() {
        return GameObject::Create("Stamp1")->AddComponent<StampPaint>();
    }
    // One event object serves all three phases, so the delta is still in it when Ended arrives.
    // The tests expect it to count once: a pinch of 3 adds 0.001, not 0.002.
    static void Pinch(StampPaint* s, float delta) {
        tiko::TFPinchEvent e;
        e.gesture.phase = ContinuousGesturePhase::Started;
        s->Pinch(e);
        e.gesture.phase = ContinuousGesturePhase::Updated;
        e.gesture.Delta = delta;
        s->Pinch(e);
        e.gesture.phase = ContinuousGesturePhase::Ended;
        s->Pinch(e);
    }
    static void Twist(StampPaint* s, float degrees) {
        tiko::TFTwistEvent e;
        e.gesture.phase = ContinuousGesturePhase::Started;
        s->Twist(e);
        e.gesture.phase = ContinuousGesturePhase::Updated;
        e.gesture.DeltaRotation = degrees;
        s->Twist(e);
        e.gesture.phase = ContinuousGesturePhase::Ended;
        s->Twist(e);
    }
};

TEST_F(StampGestures, PinchingKeepsTheSizeWithinTheZoomStatesBounds) {
    const struct {
        GameState state;
        float smallest, largest;
    } cases[] = {
        {GameState::ZoomedInHead, 0.027f, 0.072f},
        {GameState::ZoomedInBody, 0.024f, 0.066f},
        {GameState::ZoomedInLeftArm, 0.0105f, 0.0195f},
        {GameState::ZoomedInLegs, 0.0105f, 0.0195f},
    };
    StampPaint* stamp = MakeStamp();
    for (const auto& c : cases) {
        Game::gameState = c.state;
        stamp->decalScale = stamp->StartSize();
        // A full unit is far more than either range holds, so the clamp decides the result; -6000
        // then overshoots the lower end in the same way.
        Pinch(stamp, 3000);
        EXPECT_FLOAT_EQ(stamp->decalScale, c.largest) << static_cast<int>(c.state);
        Pinch(stamp, -6000);
        EXPECT_FLOAT_EQ(stamp->decalScale, c.smallest) << static_cast<int>(c.state);
        Pinch(stamp, 3);  // 3000 pixels of pinch make one world unit
        EXPECT_NEAR(stamp->decalScale, c.smallest + 0.001f, 1e-6f);
        EXPECT_FALSE(stamp->isScaling);
    }
}

TEST_F(StampGestures, TwistingTurnsTheOtherWayAndWrapsIntoZeroTo360) {
    Game::gameState = GameState::ZoomedInHead;
    StampPaint* stamp = MakeStamp();
    // A twist counts for 0.85 of its degrees with the sign turned: 0 - 85 wraps to 275, 300 + 85 =
    // 385 wraps to 25, and 10 + 8.5 stays 18.5.
    const struct {
        float from, twist, to;
    } cases[] = {{0, 100, 275}, {300, -100, 25}, {10, -10, 18.5f}, {0, 0, 0}};
    for (const auto& c : cases) {
        stamp->decalRotation = c.from;
        Twist(stamp, c.twist);
        EXPECT_NEAR(stamp->decalRotation, c.to, 1e-3f) << c.from << " + " << c.twist;
        EXPECT_GE(stamp->decalRotation, 0);
        EXPECT_LT(stamp->decalRotation, 360);
        EXPECT_FALSE(stamp->isRotating);
    }
}

}  // namespace
