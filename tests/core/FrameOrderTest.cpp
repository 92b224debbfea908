/*
 * Checks the order in which the player loop runs a behaviour's callbacks, hooks, delayed calls and
 * coroutines. A recording behaviour turns each of these into a line of text stamped with the frame
 * number, and the tests compare that log with a written-out sequence or search it for single
 * entries. The log is shared by the whole file, so each test clears it before creating objects.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "tests/core/CoreFixture.h"

using namespace engine;

namespace {

std::vector<std::string> calls;

// The stamp is read at the moment of the call, so whatever runs before the first frame, such as
// Awake during AddComponent, is logged under 0.
void Record(const std::string& what) {
    calls.push_back(std::to_string(Time::frameCount) + " " + what);
}

class Recorder : public Behaviour {
    ENGINE_MESSAGES()
  public:
    explicit Recorder(std::string id, bool spawnChild = false)
        : id_(std::move(id)), spawn_(spawnChild) {}
    void Awake() override { Record(id_ + ".Awake"); }
    void OnEnable() override { Record(id_ + ".OnEnable"); }
    // Each of the three deferrals started here records once and ends, so its single line in the
    // log shows where in the frame it was resumed.
    void Start() override {
        Record(id_ + ".Start");
        StartCoroutine(NextFrameRoutine());
        StartCoroutine(EndOfFrameRoutine());
        Invoke("Delayed", 0.0f);
    }
    void FixedUpdate() override { Record(id_ + ".FixedUpdate"); }
    void Update() override {
        Record(id_ + ".Update");
        // Clearing the flag limits this to one spawn, and the child is made with spawnChild left
        // false, so it makes none of its own.
        if (spawn_ && Time::frameCount == 2) {
            spawn_ = false;
            GameObject::Create("late")->AddComponent<Recorder>("late");
        }
    }
    void LateUpdate() override { Record(id_ + ".LateUpdate"); }
    void OnDisable() override { Record(id_ + ".OnDisable"); }
    void OnDestroy() override { Record(id_ + ".OnDestroy"); }
    void Delayed() { Record(id_ + ".Invoke"); }

  private:
    Routine NextFrameRoutine() {
        co_await NextFrame();
        Record(id_ + ".NextFrameRoutine");
    }
    Routine EndOfFrameRoutine() {
        co_await EndOfFrame();
        Record(id_ + ".EndOfFrameRoutine");
    }
    std::string id_;
    bool spawn_;
};

// Invoke is given a name, not a pointer, so this string must match the one used in Start.
ENGINE_MESSAGE_TABLE(Recorder, Behaviour, {"Delayed", &Recorder::Delayed})

class FrameOrderTest : public CoreTest {};

TEST_F(FrameOrderTest, CallbacksRunInFrameOrderOverSeveralFrames) {
    calls.clear();
    int tween = PlayerLoop::AddHook(FramePhase::Tweens, [] { Record("tweens"); });
    int render = PlayerLoop::AddHook(FramePhase::Render, [] { Record("render"); });
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>("a", true);
    Frames(1, 0.025f);  // a fixed step is due, but nothing has started yet
    Frames(1, 0.01f);   // none due: 0.035 < 0.04
    Frames(1, 0.01f);   // 0.045 >= 0.04: one due; the late object sees its first frame
    Destroy(a);
    // Brings the total to 0.055 s, short of the next step at 0.06, which is why frame 4 has no
    // FixedUpdate line.
    Frames(1, 0.01f);
    PlayerLoop::RemoveHook(tween);
    PlayerLoop::RemoveHook(render);

    std::vector<std::string> expected = {
        "0 a.Awake",
        "0 a.OnEnable",
        // frame 1: no fixed step before Start; routines started in Start wait for the next
        // frame; the zero-delay Invoke runs after Update; end-of-frame after rendering.
        "1 a.Start",
        "1 a.Update",
        "1 a.Invoke",
        "1 tweens",
        "1 a.LateUpdate",
        "1 render",
        "1 a.EndOfFrameRoutine",
        // frame 2: the next-frame routine resumes after Update; an object made during Update
        // wakes at once but starts next frame.
        "2 a.Update",
        "2 late.Awake",
        "2 late.OnEnable",
        "2 a.NextFrameRoutine",
        "2 tweens",
        "2 a.LateUpdate",
        "2 render",
        "3 a.FixedUpdate",
        "3 late.Start",
        "3 a.Update",
        "3 late.Update",
        "3 late.Invoke",
        "3 tweens",
        "3 a.LateUpdate",
        "3 late.LateUpdate",
        "3 render",
        "3 late.EndOfFrameRoutine",
        // frame 4: a destroyed object still runs this frame and goes at its end.
        "4 a.Update",
        "4 late.Update",
        "4 late.NextFrameRoutine",
        "4 tweens",
        "4 a.LateUpdate",
        "4 late.LateUpdate",
        "4 render",
        "4 a.OnDisable",
        "4 a.OnDestroy",
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(FrameOrderTest, AwakeWaitsForActivationAndStartWaitsForEnable) {
    calls.clear();
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent->transform());
    // The child's own flag is on; the inactive parent alone holds back Awake here.
    auto* r = child->AddComponent<Recorder>("c");
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"0 c.Awake", "0 c.OnEnable"}));
    // Disabled after OnEnable but before any frame has run, so Start is still owed.
    r->SetEnabled(false);
    calls.clear();
    Frames(2);
    for (auto& c : calls) EXPECT_EQ(c.find("c.Start"), std::string::npos) << c;
    r->SetEnabled(true);
    Frames(1);
    // Frames 1 and 2 passed while it was disabled, so the owed Start comes in frame 3.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "3 c.Start"), calls.end());
}

}  // namespace
