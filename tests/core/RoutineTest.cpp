/*
 * Tests coroutines and delayed calls by stepping a simulated clock and comparing what was logged
 * on which frame. The Runner component holds the coroutine bodies, and many of its log entries
 * carry Time::frameCount, so a comparison pins the exact frame of a resume. A test starts a body
 * with StartCoroutine or queues a call with Invoke, advances with Frames, then reads the log, the
 * collected errors or the World's pending lists.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/core/CoreFixture.h"

using namespace engine;

namespace {

class Runner : public Behaviour {
    ENGINE_MESSAGES()
  public:
    std::vector<std::string> log;
    static inline int globalRuns = 0;  // outlives the component
    void Mark() {
        ++globalRuns;
        log.push_back("invoked@" + std::to_string(Time::frameCount));
    }

    Routine WaitHalfSecond() {
        co_await WaitForSeconds(0.5f);
        log.push_back("waited@" + std::to_string(Time::frameCount));
    }
    Routine Inner() {
        log.push_back("inner-start");
        co_await NextFrame();
        log.push_back("inner-end@" + std::to_string(Time::frameCount));
    }
    Routine Outer() {
        log.push_back("outer-start");
        co_await Inner();
        log.push_back("outer-after-inner@" + std::to_string(Time::frameCount));
        // The lambda reads the field through this each time it is polled, so a test ends the wait
        // by setting flag from outside.
        co_await WaitUntil([this] { return flag; });
        log.push_back("until@" + std::to_string(Time::frameCount));
    }
    Routine Forever() {
        while (true) {
            co_await NextFrame();
            ++globalRuns;
            log.push_back("tick");
        }
    }
    Routine Realtime() {
        co_await WaitForSecondsRealtime(0.1f);
        log.push_back("realtime@" + std::to_string(Time::frameCount));
    }
    bool flag = false;
};

// Ties the string "Mark" to the method, since Invoke and IsInvoking work with names. A name not
// listed, such as "NoSuchMethod", logs an error.
ENGINE_MESSAGE_TABLE(Runner, Behaviour, {"Mark", &Runner::Mark})

class RoutineTest : public CoreTest {
  protected:
    Runner* MakeRunner() { return GameObject::Create("runner")->AddComponent<Runner>(); }
};

TEST_F(RoutineTest, HalfSecondWaitResumesOnTheThirtiethFrameAtSixtyFramesASecond) {
    Runner* r = MakeRunner();
    Frames(1);
    r->StartCoroutine(r->WaitHalfSecond());  // started at frame 1, time 1/60
    // Ends at frame 30, 29/60 s after the start and just short of 0.5 s. The next frame makes it
    // 30/60 s, hence "waited@31".
    Frames(29);
    EXPECT_TRUE(r->log.empty());
    Frames(1);
    EXPECT_EQ(r->log, std::vector<std::string>{"waited@31"});
}

TEST_F(RoutineTest, NestedRoutinesAndWaitUntil) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Outer());
    // Both lines are there before a frame passes: StartCoroutine runs the body at once, through
    // the nested Inner, up to the first NextFrame.
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer-start", "inner-start"}));
    Frames(1);
    // Inner's end resumes Outer within the same frame, not one frame later.
    EXPECT_EQ(r->log.back(), "outer-after-inner@1");
    Frames(3);
    EXPECT_EQ(r->log.size(), 4u);
    r->flag = true;
    Frames(1);
    EXPECT_EQ(r->log.back(), "until@5");
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTimeScale) {
    Runner* r = MakeRunner();
    Time::timeScale = 0.0f;
    r->StartCoroutine(r->Realtime());
    Frames(6, 1.0f / 60.0f);  // 0.1 s of real time
    EXPECT_EQ(r->log, std::vector<std::string>{"realtime@6"});
}

TEST_F(RoutineTest, RoutinesAndDelayedCallsOfDestroyedOrDeactivatedOwnersNeverRun) {
    struct Case {
        const char* name;
        std::function<void(Runner*)> end;
    };
    std::vector<Case> cases = {
        {"destroyed component", [](Runner* r) { Destroy(r); }},
        {"destroyed object", [](Runner* r) { Destroy(r->gameObject()); }},
        {"immediately destroyed", [](Runner* r) { DestroyImmediate(r->gameObject()); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runner* r = MakeRunner();
        r->StartCoroutine(r->Forever());
        // Due after six frames, so it is still pending when the owner is ended after two.
        r->Invoke("Mark", 0.1f);
        Frames(2);
        ASSERT_EQ(r->log.size(), 2u);
        c.end(r);
        Frames(1);  // deferred destruction happens at the end of this frame
        // The static counter is compared because r must not be read once its component is
        // destroyed. Earlier cases have raised it too, so only the change counts.
        int runs = Runner::globalRuns;
        Frames(20);  // the delayed call would have been due by now
        EXPECT_EQ(Runner::globalRuns, runs);
        EXPECT_EQ(World::Get().routines.size(), 0u);
        EXPECT_EQ(World::Get().invokes.size(), 0u);
    }
}

TEST_F(RoutineTest, DeactivationEndsRoutinesButDisablingDoesNot) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Forever());
    Frames(2);
    r->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(r->log.size(), 4u);  // a disabled behaviour's routines go on
    r->gameObject()->SetActive(false);
    Frames(2);
    r->gameObject()->SetActive(true);
    Frames(2);
    // Two ticks before disabling and two after make four. Reactivating the object does not revive
    // the ended routine.
    EXPECT_EQ(r->log.size(), 4u);
}

TEST_F(RoutineTest, InvokeIsInvokingAndCancel) {
    Runner* r = MakeRunner();
    Frames(1);
    r->Invoke("Mark", 0.05f);
    EXPECT_TRUE(r->IsInvoking("Mark"));
    EXPECT_FALSE(r->IsInvoking("Other"));
    Frames(3);
    // Queued at frame 1, and 0.05 s is three frames, so it runs at frame 4.
    EXPECT_EQ(r->log, std::vector<std::string>{"invoked@4"});
    EXPECT_FALSE(r->IsInvoking());
    r->Invoke("Mark", 0.05f);
    r->CancelInvoke("Mark");
    Frames(10);
    EXPECT_EQ(r->log.size(), 1u);
    r->Invoke("NoSuchMethod", 0.0f);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectFailsWithAnError) {
    Runner* r = MakeRunner();
    r->gameObject()->SetActive(false);
    EXPECT_FALSE(r->StartCoroutine(r->Forever()));
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
