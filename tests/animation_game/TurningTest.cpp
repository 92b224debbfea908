#include <cmath>

#include "src/shared/Game.h"
#include "tests/animation_game/EditorCharacter.h"

namespace tiko::testing {
namespace {

class TurningTest : public EditorCharacter {
  protected:
    void SetUp() override {
        Load();
        charAnim->isTutorial = false;
        Step();
        bodyY = PointOnCollider("BodyCollider").y;
    }
    // A drag across the character at the body's height, `from` and `to` pixels across the screen.
    void Drag(float from, float to, float seconds) {
        world().Drag({from, bodyY}, {to, bodyY}, seconds);
    }
    float Yaw() const { return character->transform()->localEulerAngles().y; }
    bool SpinStarted() const {
        auto* a = rig->GetComponent<engine::Animation>();
        for (int i = 1; i <= 3; ++i)
            if (a->IsPlaying("Rotate" + std::to_string(i) + "Start")) return true;
        return false;
    }
    // Steps until the spin has come to rest.
    void SpinDown() {
        for (int i = 0; i < 2000 && turner->rotateSpeed != 0.0f; ++i) Step();
        ASSERT_EQ(turner->rotateSpeed, 0.0f);
    }
    float bodyY = 0;
};

TEST_F(TurningTest, TinyMovesDoNotTurnAndASlowDragTurnsWithoutTheSpinAnimation) {
    float before = Yaw();
    Drag(500, 480, 0.2f);  // under 3 pixels a frame
    EXPECT_EQ(turner->rotateSpeed, 0.0f);
    EXPECT_FLOAT_EQ(Yaw(), before);

    Drag(700, 400, 0.5f);  // 10 pixels a frame to the left
    EXPECT_GT(turner->rotateSpeed, 0.0f);
    engine::AudioSource* whir = SourceOn("PitchEffectAudioSource");
    EXPECT_TRUE(whir->isPlaying());
    EXPECT_FLOAT_EQ(whir->volume, 0.5f);
    EXPECT_GE(whir->pitch, 0.8f);
    EXPECT_FALSE(charAnim->isRotating);
    SpinDown();
    EXPECT_NE(Yaw(), before);
    EXPECT_FALSE(charAnim->isRotating);
    EXPECT_FALSE(charAnim->playingReaction);
    // The dish turns with the character.
    EXPECT_NEAR(dish->transform()->eulerAngles().y, character->transform()->eulerAngles().y, 1e-3f);
}

TEST_F(TurningTest, AFlickStartsTheSpinAndItsReactionFollowsAtRest) {
    Drag(900, 300, 0.05f);  // 200 pixels a frame
    EXPECT_TRUE(charAnim->isRotating);
    EXPECT_TRUE(SpinStarted() || rig->GetComponent<engine::Animation>()->isPlaying());
    EXPECT_TRUE(animControl->lastEyeAnim == "Disappointed_1" ||
                animControl->lastEyeAnim == "Proud_1" || animControl->lastEyeAnim == "Pleased_1");
    EXPECT_GT(turner->maxRotationSpeed, 30.0f);
    SpinDown();
    EXPECT_FALSE(charAnim->isRotating);
    EXPECT_TRUE(charAnim->playingReaction);
    EXPECT_EQ(animControl->GetCurrent3DAnimation().rfind("RotateReaction", 0), 0u)
        << animControl->GetCurrent3DAnimation();
    EXPECT_EQ(turner->maxRotationSpeed, 0.0f);
}

TEST_F(TurningTest, AFlickWhileZoomedInOnlyTurns) {
    world().Tap("BodyCollider");
    StepSeconds(1.5f);  // the zoom and its menus
    ASSERT_EQ(Game::gameState, GameState::ZoomedInBody);
    bodyY = PointOnCollider("BodyCollider").y;
    Drag(300, 900, 0.05f);
    EXPECT_LT(turner->rotateSpeed, 0.0f);
    EXPECT_FALSE(charAnim->isRotating);
    EXPECT_FALSE(SpinStarted());
    // The whir belongs to the whole character.
    EXPECT_FALSE(SourceOn("PitchEffectAudioSource")->isPlaying());
    SpinDown();
}

TEST_F(TurningTest, AZoomedInArmStaysInView) {
    // Yaws are turns away from the resting pose, which faces the camera: "Character" stands
    // half round, as in the editor.
    constexpr float kFacing = 180.0f;
    struct Case {
        GameState state;
        float startYaw;
        float speed;
        float stopsAt;
    };
    const Case cases[] = {
        {GameState::ZoomedInLeftArm, 130.0f, 20.0f, 140.0f},
        {GameState::ZoomedInLeftArm, 300.0f, -20.0f, 290.0f},
        {GameState::ZoomedInRightArm, 50.0f, 20.0f, 60.0f},
        {GameState::ZoomedInRightArm, 250.0f, -20.0f, 240.0f},
    };
    auto turnedAway = [&] { return std::fmod(Yaw() - kFacing + 360.0f, 360.0f); };
    for (const Case& c : cases) {
        Game::gameState = c.state;
        character->transform()->SetLocalEulerAngles({0, kFacing + c.startYaw, 0});
        turner->rotateSpeed = c.speed;
        SpinDown();
        EXPECT_NEAR(turnedAway(), c.stopsAt, 1e-3f)
            << CharacterAnimation::StateName(c.state) << " from " << c.startYaw;
    }
    // From the resting pose (a tenth of a degree past half round, as the scene stands it) both
    // arms turn either way.
    for (GameState state : {GameState::ZoomedInLeftArm, GameState::ZoomedInRightArm})
        for (float speed : {10.0f, -10.0f}) {
            Game::gameState = state;
            character->transform()->SetLocalEulerAngles({0, 180.1f, 0});
            turner->rotateSpeed = speed;
            Step();
            EXPECT_NEAR(Yaw(), 180.1f + 0.7f * speed, 1e-3f)
                << CharacterAnimation::StateName(state);
            turner->rotateSpeed = 0.0f;
        }
    // Away from the arms nothing holds the turn.
    Game::gameState = GameState::ZoomedInHead;
    character->transform()->SetLocalEulerAngles({0, 130, 0});
    turner->rotateSpeed = 20.0f;
    Step();
    EXPECT_NEAR(Yaw(), 144.0f, 1e-3f);
}

}  // namespace
}  // namespace tiko::testing
