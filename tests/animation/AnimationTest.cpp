/*
 * Plays small clips on a real object tree and checks the pose, state and messages after a counted
 * number of frames. The fixture builds friends_rig/RIG/arm with an Animation on the top object,
 * and MoveClip makes clips that slide the arm along x, so one number tells which clip is playing
 * and how far it has got. A frame lasts 1/60 s, which makes 30 frames half a second. Checks at the
 * end of a clip or fade often run a frame or more past it, so that rounding in the summed frame
 * times cannot decide the result.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/core/CoreFixture.h"

using namespace engine;

namespace {

// A clip moving the transform at `path` along x from `from` to `to` over `length` seconds.
std::shared_ptr<AnimationClip> MoveClip(const std::string& name, float from, float to, float length,
                                        WrapMode wrap = WrapMode::Once,
                                        const std::string& path = "RIG/arm") {
    // Linear keys make the expected x easy to work out: from + (to - from) * t / length. The path
    // starts below the object that holds the Animation, so "RIG/arm" leaves out friends_rig.
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->wrapMode = wrap;
    TransformCurves& tc = clip->CurvesFor(path);
    // The flag has to be set by hand here, as the curves are filled in without FromJson.
    tc.hasPosition = true;
    for (int c = 0; c < 3; ++c) tc.position[c] = AnimationCurve(CurveInterpolation::Linear);
    tc.position[0].AddKey(0.0f, from);
    // This key is needed even when from equals to: it is the one that gives a still clip its
    // length.
    tc.position[0].AddKey(length, to);
    // A single key holds its value for the whole clip, keeping y and z at 0.
    tc.position[1].AddKey(0.0f, 0.0f);
    tc.position[2].AddKey(0.0f, 0.0f);
    // Must follow the keys, because the length is taken from them.
    clip->RecalculateLength();
    return clip;
}

// Records the clip events it receives, in order and with their argument, so a test can compare the
// whole sequence. The message table below ties the event names to the methods.
class Listener : public Behaviour {
    ENGINE_MESSAGES()
  public:
    std::vector<std::string> heard;
    void Early(int n) { heard.push_back("Early " + std::to_string(n)); }
    void Late() { heard.push_back("Late"); }
};
ENGINE_MESSAGE_TABLE(Listener, Behaviour, {"Early", &Listener::Early}, {"Late", &Listener::Late})

class AnimationTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        GameObject* rig = GameObject::Create("friends_rig");
        anim = rig->AddComponent<Animation>();
        Transform* r = GameObject::Create("RIG", rig->transform())->transform();
        arm = GameObject::Create("arm", r)->transform();
        warnings.clear();
        // The listener captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        warnListener =
            Log::AddListener([this](const std::string& m, const std::string&, LogType t) {
                if (t == LogType::Warning) warnings.push_back(m);
            });
    }
    void TearDown() override {
        Log::RemoveListener(warnListener);
        CoreTest::TearDown();
    }
    float x() const { return arm->localPosition().x; }

    Animation* anim = nullptr;
    Transform* arm = nullptr;
    std::vector<std::string> warnings;
    int warnListener = 0;
};

TEST_F(AnimationTest, AOnceClipPlaysToItsEndKeepsTheLastPoseAndStops) {
    anim->AddClip(MoveClip("Reach", 0, 1, 1));
    ASSERT_TRUE(anim->Play("Reach"));
    EXPECT_TRUE(anim->IsPlaying("Reach"));
    Frames(30);
    EXPECT_NEAR(x(), 0.5f, 1e-3f);
    EXPECT_NEAR(anim->GetState("Reach")->time, 0.5f, 1e-4f);
    // 61 frames in all, one more than the clip's 60.
    Frames(31);
    EXPECT_FLOAT_EQ(x(), 1.0f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->GetState("Reach")->time, 0.0f);  // rewound for the next play
}

TEST_F(AnimationTest, AClipAtSpeedMinusOneRunsFromItsEndToItsStart) {
    anim->AddClip(MoveClip("Box_Intro_WaveFinger", 0, 1, 1));
    // The speed is set before Play, which then has to start at the clip's end instead of at 0.
    anim->GetState("Box_Intro_WaveFinger")->speed = -1.0f;
    anim->Play("Box_Intro_WaveFinger");
    Frames(1);
    EXPECT_NEAR(x(), 1.0f - 1.0f / 60.0f, 1e-4f);  // starts at the end
    // 15 frames in all: 1 - 0.25 = 0.75. The next 30 bring it to 1 - 0.75 = 0.25, and 20 more
    // carry it past the start.
    Frames(14);
    EXPECT_NEAR(x(), 0.75f, 1e-3f);
    Frames(30);
    EXPECT_NEAR(x(), 0.25f, 1e-3f);
    EXPECT_TRUE(anim->isPlaying());
    Frames(20);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, ACrossFadeBlendsTwoClipsAndStopsTheFadedOutOne) {
    anim->AddClip(MoveClip("Idle", 0, 0, 1, WrapMode::Loop));
    // Both clips stand still, at 0 and at 2, so during the fade x depends on the weights alone:
    // 0.5 * 0 + 0.5 * 2 = 1.
    anim->AddClip(MoveClip("Pose", 2, 2, 1, WrapMode::Loop));
    anim->Play("Idle");
    Frames(5);
    EXPECT_EQ(x(), 0.0f);
    ASSERT_TRUE(anim->CrossFade("Pose", 0.5f));
    Frames(15);  // half the fade
    EXPECT_NEAR(anim->GetState("Pose")->weight, 0.5f, 1e-3f);
    EXPECT_NEAR(anim->GetState("Idle")->weight, 0.5f, 1e-3f);
    EXPECT_NEAR(x(), 1.0f, 1e-3f);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    // 31 frames since CrossFade, just past the 30 of the fade.
    Frames(16);
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    EXPECT_TRUE(anim->IsPlaying("Pose"));
    EXPECT_FLOAT_EQ(anim->GetState("Pose")->weight, 1.0f);
    EXPECT_FLOAT_EQ(x(), 2.0f);
}

TEST_F(AnimationTest, AQueuedClipStartsWhenTheCurrentOneEndsOrItsLoopCycleEnds) {
    anim->AddClip(MoveClip("Rotate1Start", 0, 1, 0.5f));
    anim->AddClip(MoveClip("Rotate1Loop", 5, 6, 1.0f, WrapMode::Loop));
    anim->AddClip(MoveClip("Reaction", 9, 9, 0.5f));
    anim->CrossFade("Rotate1Start", 0.1f);
    ASSERT_TRUE(anim->PlayQueued("Rotate1Loop"));
    EXPECT_EQ(anim->QueuedCount(), 1);
    Frames(20);
    EXPECT_TRUE(anim->IsPlaying("Rotate1Start"));
    EXPECT_FALSE(anim->IsPlaying("Rotate1Loop"));
    Frames(10);  // 0.5 s after the call
    EXPECT_FALSE(anim->IsPlaying("Rotate1Start"));
    EXPECT_TRUE(anim->IsPlaying("Rotate1Loop"));
    // The queued clip has only just begun, so x is its first key and not a blend with the 1 where
    // the other clip ended.
    EXPECT_FLOAT_EQ(x(), 5.0f);

    // Behind a looping clip, the queued one waits for the end of the cycle.
    Frames(30);
    // The loop is 0.5 s into its 1 s cycle. After 20 more frames it is at about 0.83 s and still
    // playing; 12 more take it past the end of the cycle.
    anim->PlayQueued("Reaction");
    Frames(20);
    EXPECT_TRUE(anim->IsPlaying("Rotate1Loop"));
    Frames(12);
    EXPECT_TRUE(anim->IsPlaying("Reaction"));
    EXPECT_FALSE(anim->IsPlaying("Rotate1Loop"));
    EXPECT_FLOAT_EQ(x(), 9.0f);
}

TEST_F(AnimationTest, AMissingClipIsReportedToTheCallerAndChangesNothing) {
    anim->AddClip(MoveClip("Idle", 0, 1, 1, WrapMode::Loop));
    anim->Play("Idle");
    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_FALSE(anim->CrossFade("Nope", 0.2f));
    EXPECT_EQ(anim->PlayQueued("Nope"), nullptr);
    EXPECT_EQ(anim->GetState("Nope"), nullptr);
    EXPECT_FALSE(anim->HasClip("Nope"));
    // One warning each from Play, CrossFade and PlayQueued. GetState and HasClip answer without
    // one, so they can be used to ask whether a clip exists.
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("\"Nope\""), std::string::npos);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
}

TEST_F(AnimationTest, ClampHoldsTheLastPoseAndKeepsPlayingLoopWraps) {
    anim->AddClip(MoveClip("Hold", 0, 1, 0.5f, WrapMode::ClampForever));
    anim->AddClip(MoveClip("Spin", 0, 1, 0.5f, WrapMode::Loop));
    anim->Play("Hold");
    // Twice the clip's length: a Once clip would have stopped by now.
    Frames(60);
    EXPECT_TRUE(anim->IsPlaying("Hold"));
    EXPECT_FLOAT_EQ(x(), 1.0f);
    anim->Play("Spin");
    // 0.75 s less one cycle of 0.5 leaves 0.25 s, half of the way from 0 to 1.
    Frames(45);  // 0.75 s: half-way through the second cycle
    EXPECT_NEAR(x(), 0.5f, 1e-3f);
    EXPECT_FALSE(anim->IsPlaying("Hold"));
}

TEST_F(AnimationTest, EventsReachTheObjectWhenPlaybackPassesThemOncePerCycle) {
    auto* listener = anim->gameObject()->AddComponent<Listener>();
    auto clip = AnimationClip::FromJson(
        R"({"wrapMode": "loop", "length": 1,
            "events": [{"time": 0.25, "function": "Early", "int": 3}, {"time": 1.0, "function": "Late"}]})",
        "Waving");
    ASSERT_TRUE(clip);
    anim->AddClip(clip);
    anim->Play("Waving");
    // 14 frames are 0.233 s, just short of the event at 0.25; two more make 0.267 and pass it.
    Frames(14);
    EXPECT_TRUE(listener->heard.empty());
    Frames(2);
    EXPECT_EQ(listener->heard, std::vector<std::string>{"Early 3"});
    Frames(60);  // through the end of the first cycle and the 0.25 of the second
    // 76 frames are 1.267 s. The event at 1.0 lies exactly on the loop's end and must be neither
    // lost nor sent twice. The extra parentheses keep the macro from splitting the list at its
    // commas.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Early 3", "Late", "Early 3"}));
}

TEST_F(AnimationTest, FloatCurvesAreReadableAndBound) {
    auto clip = AnimationClip::FromJson(R"({"floats": [{"name": "Glow", "keys": [[0, 0], [1, 2]],
                                              "interpolation": "linear"}]})",
                                        "Glowing");
    ASSERT_TRUE(clip);
    anim->AddClip(clip);
    // The curve never gives -1, so a match below proves that the callback ran.
    float bound = -1;
    anim->BindFloat("Glow", [&](float v) { bound = v; });
    anim->Play("Glowing");
    Frames(30);
    EXPECT_NEAR(anim->GetFloat("Glow"), 1.0f, 1e-3f);
    EXPECT_EQ(bound, anim->GetFloat("Glow"));
}

TEST_F(AnimationTest, ClipsLoadFromResourcesByName) {
    // The process id keeps test runs at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("anim-res-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Resources/Animations");
    // The stream is a temporary, so the file is written out and closed at the end of the
    // statement, before anything loads it.
    std::ofstream(dir / "Resources/Animations/cameraStartSlideDown.anim.json")
        << R"({"transforms": [{"path": "", "position": [[0, 0, 5, 0], [2, 0, 0, 0]]}]})";
    // A number where a wrap mode name belongs: the file is found but its content is refused,
    // unlike "Missing", which has no file.
    std::ofstream(dir / "Resources/Animations/Broken.anim.json") << R"({"wrapMode": 3})";
    Application::dataPath = dir.string();

    EXPECT_TRUE(anim->AddClipFromResources("cameraStartSlideDown"));
    EXPECT_EQ(anim->GetClip("cameraStartSlideDown")->length, 2.0f);
    EXPECT_EQ(anim->GetClip("cameraStartSlideDown")->name, "cameraStartSlideDown");
    EXPECT_FALSE(anim->AddClipFromResources("Broken"));
    EXPECT_FALSE(anim->AddClipFromResources("Missing"));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Broken.anim.json"), std::string::npos);
    EXPECT_NE(errors[1].find("Missing.anim.json"), std::string::npos);

    anim->clip = anim->GetClip("cameraStartSlideDown");
    // Play without a name uses the clip member set just above.
    anim->Play();
    Frames(60);
    // The empty path moves the Animation's own object. After 1 s of 2, y is half-way from 5 to 0.
    EXPECT_NEAR(anim->transform()->localPosition().y, 2.5f,
                0.01f);  // smooth: the middle at half time
    std::filesystem::remove_all(dir);
    Application::dataPath.clear();
}

}  // namespace
