/*
 * Loads the AnimationMaker scene into a test world, feeds its panel JSON values or mouse taps, and
 * checks what the preview plays and what a save writes. SetUp gathers the panel, the maker and the
 * face sprites; Watch then steps frames and turns the sprites' changing clips into a list of
 * starts, which Starts filters by tag and time. Watch goes on from the maker's current timer, so
 * its bounds must rise from call to call, and Starts knows only what has been watched so far. The
 * last test does without the fixture: it runs the program as a child process and judges it by its
 * exit status and the file it leaves.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/storage/File.h"
#include "src/animation/AnimationMaker.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestWorld.h"
#include "tools/animationmaker/AnimationMakerPanel.h"
#include "tools/animationmaker/AnimationMakerScene.h"

namespace {

using engine::GameObject;
using tiko::AnimationMaker;
using tiko::dev::AnimationMakerPanel;

// Every start of a clip on every face sprite, as (preview time, kind, clip).
struct ClipStart {
    // The timer is read after the frame has run, so a start can be noted up to one frame later
    // than its step's time.
    float at;
    // Holds the object's tag, which both eyes share, so one eye step gives two entries.
    std::string sprite;
    std::string clip;
};

class AnimationMakerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tiko::dev::RegisterAnimationMaker();
        ASSERT_TRUE(world.LoadScene("AnimationMaker"));
        world.Frames(2);
        GameObject* tool = GameObject::Find("AnimationMaker");
        ASSERT_NE(tool, nullptr);
        panel = tool->GetComponent<AnimationMakerPanel>();
        maker = tool->GetComponent<AnimationMaker>();
        ASSERT_NE(panel, nullptr);
        // The order of the tags fixes each sprite's index, which seen_ uses as its key; the vector
        // must not be reordered while a test is watching.
        for (const char* tag : {"Eye", "Eyebrow", "Mouth"})
            for (GameObject* g : GameObject::FindGameObjectsWithTag(tag))
                sprites.push_back(g->GetComponent<engine::AnimatedSprite>());
        ASSERT_EQ(sprites.size(), 5u)
            << (world.errors().empty()
                    ? ""
                    : world.errors().front());  // two eyes, two eyebrows, a mouth
    }

    // Steps frames until the preview's clock reaches `until`, noting each clip a face sprite
    // starts.
    void Watch(float until) {
        // The timer stands still once a preview stops, so the guard ends the loop after 1000
        // frames and lets the expectations fail instead of hanging.
        for (int guard = 0; maker->timer < until && guard < 1000; ++guard) {
            world.Frames(1);
            for (size_t i = 0; i < sprites.size(); ++i) {
                const engine::SpriteClip* clip = sprites[i]->CurrentClip();
                // A sprite without a clip gets the empty name. That is never a start, but it is
                // remembered, so the same clip coming back after a gap counts again.
                std::string name = clip ? clip->name : "";
                float time = sprites[i]->ClipTime();
                Seen& seen = seen_[i];
                // A start is a new name, or the old name with its time running backwards. After
                // {"Eye_1_Happy_1", 0.20}, a time of 0.23 is the same run going on, while 0.02 is
                // a second start.
                if (!name.empty() && (name != seen.clip || time < seen.time))
                    starts.push_back({maker->timer, sprites[i]->gameObject()->tag(), name});
                seen = {name, time};
            }
        }
    }

    // The window includes `from` and excludes `to`, so a start noted at exactly 0.5 falls into 0.5
    // to 0.8 and not also into 0.2 to 0.5.
    std::vector<std::string> Starts(const std::string& tag, float from, float to) const {
        std::vector<std::string> out;
        for (const ClipStart& s : starts)
            if (s.sprite == tag && s.at >= from && s.at < to) out.push_back(s.clip);
        return out;
    }

    tiko::test::TestWorld world;
    AnimationMakerPanel* panel = nullptr;
    AnimationMaker* maker = nullptr;
    std::vector<engine::AnimatedSprite*> sprites;
    std::vector<ClipStart> starts;

  private:
    struct Seen {
        std::string clip;
        float time = 0;
    };
    // Kept between calls of Watch, so a clip still running when the next call begins is not
    // counted again. The first look at an index creates an empty record, which makes a sprite's
    // first clip a start.
    std::map<size_t, Seen> seen_;
};

TEST_F(AnimationMakerTest, APreviewPlaysEachStepOnceAtItsTimeAndTheSoundOnceAfterItsDelay) {
    panel->Apply(nlohmann::json::parse(R"({"clip": "CharacterIdle7Laugh1",
        "eyes": [["HAPPY", 0.2], ["BLINK", 0.5], ["NEUTRAL", 0.8]],
        "mouth": [["SURPRISED", 0.3], ["BLINK", 0.4]], "sound": "ButtonUp", "soundDelay": 0.6})"));
    // The author presses the panel's Play button with the mouse, once the panel shows the steps.
    world.Frames(2);
    engine::Vector2 play;
    ASSERT_TRUE(panel->ButtonCenter("Play", play));
    world.Tap(play);
    ASSERT_TRUE(maker->play);
    auto* source = GameObject::Find("Main Camera")->GetComponent<engine::AudioSource>();

    // Watch stops on the first frame at or past its bound. With the sound due at 0.6, a bound of
    // 0.58 leaves 0.02 s for that overshoot.
    Watch(0.58f);
    EXPECT_FALSE(source->isPlaying());
    Watch(0.64f);
    EXPECT_TRUE(source->isPlaying());
    Watch(1.2f);

    // Each eye step on both eyes; the brows take the happy step but neither the blink nor its undo.
    EXPECT_EQ(Starts("Eye", 0.0f, 0.2f), std::vector<std::string>{});
    EXPECT_EQ(Starts("Eye", 0.2f, 0.5f),
              (std::vector<std::string>{"Eye_1_Happy_1", "Eye_1_Happy_1"}));
    EXPECT_EQ(Starts("Eye", 0.5f, 0.8f),
              (std::vector<std::string>{"Eye_1_Blink_1", "Eye_1_Blink_1"}));
    // NEUTRAL straight after BLINK is expected as the blink played backwards.
    EXPECT_EQ(Starts("Eye", 0.8f, 2.0f),
              (std::vector<std::string>{"Eye_1_BlinkReverse_1", "Eye_1_BlinkReverse_1"}));
    EXPECT_EQ(Starts("Eyebrow", 0.0f, 2.0f),
              (std::vector<std::string>{"Eyebrow_1_Happy_1", "Eyebrow_1_Happy_1"}));
    // The mouth is surprised once; a blink is not for mouths.
    EXPECT_EQ(Starts("Mouth", 0.0f, 2.0f), std::vector<std::string>{"Mouth_1_Surprised_1"});
    // The wide window above shows there was no second start; this one ties the single start to its
    // step at 0.3.
    EXPECT_EQ(Starts("Mouth", 0.3f, 0.4f), std::vector<std::string>{"Mouth_1_Surprised_1"});
    EXPECT_TRUE(maker->hasPlayedSound);
}

TEST_F(AnimationMakerTest, ThePreviewEndsWithTheBodyClipAndStopEndsItAtOnce) {
    panel->Apply({{"clip", "PoseHeadStart"}, {"do", "play"}});
    auto* rig = GameObject::Find("friends_rig")->GetComponent<engine::Animation>();
    // No frame has run since Apply, so "play" has to start the body clip within the call itself.
    ASSERT_TRUE(rig->IsPlaying("PoseHeadStart"));
    const float length = rig->GetState("PoseHeadStart")->length();
    world.Seconds(length + 0.2f);
    EXPECT_FALSE(rig->isPlaying());
    EXPECT_FALSE(maker->play);

    panel->Apply({{"clip", "CharacterIdle7Laugh1"}, {"do", "play"}});
    world.Frames(3);
    // Without this check, a preview that had already ended by itself would let the Stop checks
    // pass for nothing.
    ASSERT_TRUE(maker->play);
    engine::Vector2 stop;
    ASSERT_TRUE(panel->ButtonCenter("Stop", stop));
    world.Tap(stop);
    EXPECT_FALSE(maker->play);
    EXPECT_FALSE(rig->isPlaying());
}

TEST_F(AnimationMakerTest, TwoSavesAppendTwoWholeRecords) {
    const std::filesystem::path file = world.documents() / "AnimSave.txt";
    maker->savePath = file.string();
    panel->Apply(nlohmann::json::parse(R"({"clip": "CharacterIdle5Giggle",
        "eyes": [["HAPPY", 0.25], ["NEUTRAL", 1.5]], "mouth": [["PLEASED", 0.5]],
        "sound": "Giggle_1", "soundDelay": 0.35, "do": "save"})"));
    // This value has no "do", so it only replaces the settings, and the empty eye list must clear
    // the two steps of the first record. The Save button then writes it, which covers both ways to
    // save.
    panel->Apply(nlohmann::json::parse(
        R"({"clip": "PoseHeadStart", "eyes": [], "mouth": [["PROUD", 1]], "sound": "", "soundDelay": 0})"));
    world.Frames(2);
    engine::Vector2 save;
    ASSERT_TRUE(panel->ButtonCenter("Save", save));
    world.Tap(save);

    std::string text;
    ASSERT_TRUE(engine::File::ReadAllText(file.string(), text));
    // The whole file is compared, so a record that overwrote the first or was cut short would
    // show. The second record covers the edge cases: no eyes give an array of length 0 without
    // element lines, an empty sound becomes null, and whole numbers are written as 1f and 0f.
    EXPECT_EQ(
        text,
        "Animations3DClass CharacterIdle5Giggle = new Animations3DClass();\n"
        "CharacterIdle5Giggle.anim3D = \"CharacterIdle5Giggle\";\n"
        "CharacterIdle5Giggle.fadeTime = 0.2f;\n"
        "CharacterIdle5Giggle.faceExprEyes = new Expressions[2];\n"
        "CharacterIdle5Giggle.exprTimeEyes = new float[CharacterIdle5Giggle.faceExprEyes.Length];\n"
        "CharacterIdle5Giggle.faceExprEyes[0] = Expressions.HAPPY;\n"
        "CharacterIdle5Giggle.exprTimeEyes[0] = 0.25f;\n"
        "CharacterIdle5Giggle.faceExprEyes[1] = Expressions.NEUTRAL;\n"
        "CharacterIdle5Giggle.exprTimeEyes[1] = 1.5f;\n"
        "CharacterIdle5Giggle.faceExprMouth = new Expressions[1];\n"
        "CharacterIdle5Giggle.exprTimeMouth = new "
        "float[CharacterIdle5Giggle.faceExprMouth.Length];\n"
        "CharacterIdle5Giggle.faceExprMouth[0] = Expressions.PLEASED;\n"
        "CharacterIdle5Giggle.exprTimeMouth[0] = 0.5f;\n"
        "CharacterIdle5Giggle.sound = Giggle_1;\n"
        "CharacterIdle5Giggle.soundDelay = 0.35f;\n"
        "\n"
        "Animations3DClass PoseHeadStart = new Animations3DClass();\n"
        "PoseHeadStart.anim3D = \"PoseHeadStart\";\n"
        "PoseHeadStart.fadeTime = 0.2f;\n"
        "PoseHeadStart.faceExprEyes = new Expressions[0];\n"
        "PoseHeadStart.exprTimeEyes = new float[PoseHeadStart.faceExprEyes.Length];\n"
        "PoseHeadStart.faceExprMouth = new Expressions[1];\n"
        "PoseHeadStart.exprTimeMouth = new float[PoseHeadStart.faceExprMouth.Length];\n"
        "PoseHeadStart.faceExprMouth[0] = Expressions.PROUD;\n"
        "PoseHeadStart.exprTimeMouth[0] = 1f;\n"
        "PoseHeadStart.sound = null;\n"
        "PoseHeadStart.soundDelay = 0f;\n"
        "\n");
}

TEST_F(AnimationMakerTest, WrongPanelValuesAreRefusedWithAMessage) {
    const char* const bad[] = {
        R"({"clip": "NoSuchClip"})",    R"({"eyes": [["GRUMPY", 0.1]]})",
        R"({"eyes": [["HAPPY", -1]]})", R"({"mouth": "HAPPY"})",
        R"({"removeEye": 3})",          R"({"sound": "../../etc/passwd"})",
        R"({"do": "dance"})",           R"({"colour": "red"})",
        R"({"eyes": [["HAPPY"]]})",     R"([1])",
    };
    for (const char* value : bad)
        EXPECT_THROW(panel->Apply(nlohmann::json::parse(value)), std::invalid_argument) << value;
    // Some refused values hold a valid expression with a wrong or absent time; such a step must
    // not stay behind in the list.
    EXPECT_TRUE(maker->faceExprEyes.empty());
}

// The game hands the development scene to tiko-dev; the record lands in the working folder.
TEST(AnimationMakerProgram, TikoOpensTheMakerAndASaveLandsInTheWorkingFolder) {
    namespace fs = std::filesystem;
    const tiko::test::ScratchFolder scratch("maker");
    const fs::path& dir = scratch.path();
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program reads it.
    std::ofstream(dir / "s.json") << R"([{"frames": 3},
        {"maker": {"clip": "PoseHeadStart", "eyes": [["BLINK", 0.1]], "do": "play"}}, {"frames": 10},
        {"maker": {"do": "save"}}, {"quit": true}])";
    // The relative names data, s.json and AnimSave.txt all depend on the cd; if it fails, && keeps
    // the program from running and the status is not 0.
    const std::string command =
        "cd " + dir.string() + " && " + TIKO_EXE +
        " --headless --screen 540x960 --scene AnimationMaker --data-dir data --script s.json"
        " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::string text;
    EXPECT_TRUE(engine::File::ReadAllText((dir / "AnimSave.txt").string(), text));
    EXPECT_NE(text.find("PoseHeadStart.faceExprEyes[0] = Expressions.BLINK;\n"), std::string::npos)
        << text;
}

}  // namespace
