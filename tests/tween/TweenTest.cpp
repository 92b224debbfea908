#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/core/CoreFixture.h"

using namespace engine;

namespace {

class TweenTest : public CoreTest {
  protected:
    Transform* MakeObject(const char* name = "thing") {
        return GameObject::Create(name)->transform();
    }
};

struct EaseCase {
    Ease ease;
    float mid;  // value at t = 0.5
};

TEST(EasingTest, EveryEaseStartsAtZeroEndsAtOneAndPassesItsStandardMidpoint) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f},      {Ease::InSine, 0.2928932f},  {Ease::OutSine, 0.7071068f},
        {Ease::InOutSine, 0.5f},   {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},   {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},  {Ease::InQuart, 0.0625f},    {Ease::OutQuart, 0.9375f},
        {Ease::InOutQuart, 0.5f},  {Ease::InQuint, 0.03125f},   {Ease::OutQuint, 0.96875f},
        {Ease::InOutQuint, 0.5f},  {Ease::InExpo, 0.03125f},    {Ease::OutExpo, 0.96875f},
        {Ease::InOutExpo, 0.5f},   {Ease::InCirc, 0.1339746f},  {Ease::OutCirc, 0.8660254f},
        {Ease::InOutCirc, 0.5f},   {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},   {Ease::InBounce, 0.234375f}, {Ease::OutBounce, 0.765625f},
        {Ease::InOutBounce, 0.5f}, {Ease::InOutElastic, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Easing::Name(c.ease)));
        EXPECT_EQ(Easing::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.mid, 1e-5f);
        EXPECT_EQ(Easing::FromName(Easing::Name(c.ease)), c.ease);
    }
    EXPECT_EQ(Easing::Evaluate(Ease::OutElastic, 1.0f), 1.0f);
    // Outside 0..1 the fraction is clamped.
    EXPECT_EQ(Easing::Evaluate(Ease::OutBack, 1.5f), 1.0f);
    EXPECT_EQ(Easing::Evaluate(Ease::InQuad, -1.0f), 0.0f);
}

TEST_F(TweenTest, MoveRunsOverItsDurationAfterItsDelayAndCompletesOnce) {
    Transform* t = MakeObject();
    int completed = 0;
    auto tw = Tweens::LocalMoveY(t, 10.0f, 1.0f);
    tw->SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { ++completed; });

    Frames(30);  // the delay
    EXPECT_NEAR(t->localPosition().y, 0.0f, 1e-3f);
    Frames(30);
    // 60 frames are 1.0 s; less the 0.5 s delay, half of the one-second move is done.
    EXPECT_NEAR(t->localPosition().y, 5.0f, 1e-3f);
    Frames(30);
    EXPECT_EQ(t->localPosition().y, 10.0f);
    EXPECT_EQ(completed, 1);
    // The handle kept in tw lets the tween be asked about after it has finished and left the
    // active list.
    EXPECT_FALSE(tw->IsActive());
    Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEndsAndEndValueIsExactForEveryEase) {
    for (Ease e : {Ease::Linear, Ease::InOutSine, Ease::OutQuint, Ease::InCubic, Ease::InExpo,
                   Ease::InBack, Ease::OutBack, Ease::InSine}) {
        Transform* t = MakeObject();
        t->SetLocalPosition({1, -1650, 3});
        Tweens::LocalMoveY(t, -790.0f, 0.3f)->SetEase(e).SetDelay(0.2f);
        Frames(6);
        t->SetLocalPosition({1, -1000, 3});  // moved by someone else before the tween starts
        Frames(7);                           // 0.2 s delay over, first step
        EXPECT_GT(t->localPosition().y, -1000.5f - 200.0f) << Easing::Name(e);
        Frames(20);
        EXPECT_EQ(t->localPosition(), Vector3(1, -790, 3)) << Easing::Name(e);
    }
}

TEST_F(TweenTest, ASequenceRunsItsStepsInOrderEachFromWhereThePreviousEnded) {
    Transform* button = MakeObject("PlayButton");
    std::vector<std::string> log;
    auto seq = Tweens::CreateSequence();
    const float targets[] = {190, 20, 210, 40};
    for (float z : targets) {
        auto step = Tweens::LocalRotate(button, {0, 0, z}, 0.2f, RotateMode::Euler);
        step->SetEase(Ease::Linear).OnComplete([&log, z] {
            log.push_back("step " + std::to_string(int(z)));
        });
        seq->Append(step);
    }
    seq->InsertCallback(0.3f, [&] { log.push_back("callback"); });
    int done = 0;
    seq->OnComplete([&] {
        ++done;
        log.push_back("done");
    });
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // the steps belong to the sequence

    Frames(6);  // 0.1 s: half-way through the first step
    EXPECT_NEAR(button->localEulerAngles().z, 95.0f, 0.1f);
    Frames(12);  // 0.3 s: half-way back from 190 to 20
    EXPECT_NEAR(button->localEulerAngles().z, 105.0f, 0.1f);
    Frames(60);
    EXPECT_NEAR(button->localEulerAngles().z, 40.0f, 1e-3f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"step 190", "callback", "step 20", "step 210",
                                             "step 40", "done"}));
}

TEST_F(TweenTest, JoinedStepsRunTogetherAndALargeFrameStillRunsEveryStepInOrder) {
    Transform* a = MakeObject("a");
    Transform* b = MakeObject("b");
    std::vector<std::string> log;
    auto seq = Tweens::CreateSequence();
    seq->Append(Tweens::LocalMoveX(a, 1.0f, 0.5f)
                    ->OnComplete([&] { log.push_back("a1"); })
                    .shared_from_this());
    seq->Join(Tweens::LocalMoveX(b, 2.0f, 0.5f)
                  ->OnComplete([&] { log.push_back("b"); })
                  .shared_from_this());
    seq->Append(Tweens::LocalMoveX(a, 3.0f, 0.5f)
                    ->OnComplete([&] { log.push_back("a2"); })
                    .shared_from_this());
    EXPECT_FLOAT_EQ(seq->Duration(), 1.0f);
    Frames(1, 5.0f);
    EXPECT_EQ(a->localPosition().x, 3.0f);
    EXPECT_EQ(b->localPosition().x, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b", "a2"}));
}

TEST_F(TweenTest, ShortestRotationTurnsTheShortWay) {
    Transform* t = MakeObject();
    // From 0 to 270 the short way is 90 degrees backwards, so half-way is -45, read back as 315.
    Tweens::LocalRotate(t, {0, 270, 0}, 1.0f)->SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(t->localEulerAngles().y, 315.0f, 0.1f);  // -45, not +135
    Frames(31);
    EXPECT_NEAR(t->localEulerAngles().y, 270.0f, 1e-3f);
}

TEST_F(TweenTest, KillByTargetAndADestroyedTargetEndQuietly) {
    Transform* moved = MakeObject("moved");
    Transform* doomed = MakeObject("doomed");
    int calls = 0;
    Tweens::LocalMoveX(moved, 5.0f, 1.0f)->OnComplete([&] { ++calls; });
    Tweens::Scale(moved, 2.0f, 1.0f)->OnComplete([&] { ++calls; });
    Tweens::LocalMoveX(doomed, 5.0f, 1.0f)->OnComplete([&] { ++calls; });
    auto seq = Tweens::CreateSequence();
    seq->Append(Tweens::LocalMoveY(doomed, 1.0f, 1.0f));
    seq->OnComplete([&] { ++calls; });
    Frames(10);

    EXPECT_TRUE(Tweens::IsTweening(moved->gameObject()));
    // By its game object: both tweens of its transform; completing jumps them to their end.
    EXPECT_EQ(Tweens::Kill(moved->gameObject(), true), 2);
    EXPECT_EQ(moved->localPosition().x, 5.0f);
    EXPECT_EQ(moved->localScale(), Vector3(2, 2, 2));
    // Killing with completion ran both OnComplete callbacks.
    EXPECT_EQ(calls, 2);

    Destroy(doomed->gameObject());
    // More than three seconds, well past the one-second durations, so a late callback of the
    // destroyed object's tween or of its sequence would show in calls.
    Frames(200);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(TweenTest, ClearCompletelyKillsEverythingQuietlyAndTheNextUseStartsAnew) {
    Transform* t = MakeObject();
    int calls = 0;
    // Both settings are moved off their defaults so that the checks after Clear prove they were
    // put back.
    Tweens::defaultEase = Ease::Linear;
    Tweens::timeScale = 3.0f;
    Tweens::LocalMoveX(t, 5.0f, 1.0f)->OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    // Three frames at triple speed are 0.15 s, so the tween is still under way when it is cleared.
    Frames(3);
    Tweens::Clear(true);
    EXPECT_FALSE(Tweens::IsInitialized());
    EXPECT_EQ(Tweens::defaultEase, Ease::OutQuad);
    EXPECT_EQ(Tweens::timeScale, 1.0f);
    float x = t->localPosition().x;
    Frames(100);
    EXPECT_EQ(t->localPosition().x, x);
    // Neither OnComplete nor OnKill ran.
    EXPECT_EQ(calls, 0);

    Tweens::LocalMoveX(t, 7.0f, 0.5f);
    EXPECT_TRUE(Tweens::IsInitialized());
    Frames(31);
    EXPECT_EQ(t->localPosition().x, 7.0f);
}

TEST_F(TweenTest, YoyoLoopsReturnAndUnscaledTweensIgnoreTheTimeScale) {
    Transform* a = MakeObject("a");
    Transform* b = MakeObject("b");
    int steps = 0;
    Tweens::LocalMoveX(a, 4.0f, 0.5f)
        ->SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; });
    Time::timeScale = 0.0f;
    Tweens::LocalMoveX(b, 1.0f, 0.5f)->SetUpdate(true);
    Frames(30);
    EXPECT_EQ(b->localPosition().x, 1.0f);
    EXPECT_EQ(a->localPosition().x, 0.0f);  // game time stands still
    Time::timeScale = 1.0f;
    Frames(45);
    EXPECT_NEAR(a->localPosition().x, 2.0f, 1e-3f);  // half-way back
    EXPECT_EQ(steps, 1);
    Frames(20);
    EXPECT_EQ(a->localPosition().x, 0.0f);
    EXPECT_EQ(steps, 2);
}

class Spawner : public Behaviour {
  public:
    Transform* target = nullptr;
    void Update() override {
        if (Time::frameCount == 2) Tweens::LocalMoveX(target, 6.0f, 0.1f)->SetEase(Ease::Linear);
    }
};

TEST_F(TweenTest, ATweenMadeDuringAFrameFirstMovesInTheNextFrame) {
    Transform* t = MakeObject();
    t->gameObject()->AddComponent<Spawner>()->target = t;
    Frames(2);
    // The tween was made in the second of these frames and has not moved yet.
    EXPECT_EQ(t->localPosition().x, 0.0f);
    // Three of the tween's six frames (0.1 s), so half of 6.
    Frames(3);
    EXPECT_NEAR(t->localPosition().x, 3.0f, 1e-3f);
    Frames(3);
    EXPECT_EQ(t->localPosition().x, 6.0f);
}

}  // namespace
