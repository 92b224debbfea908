/*
 * Tests loading scenes at once, at the end of a frame and asynchronously. Two small scenes are
 * registered by name with builder functions, and a component in the first one writes its waking
 * and destruction to a shared list. The tests load by name, step frames, then check the active
 * scene, which objects can still be found, and that list.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/core/CoreFixture.h"

using namespace engine;

namespace {

std::vector<std::string> events;

class Waker : public Behaviour {
  public:
    void Awake() override {
        // Builders create everything before anything wakes, so lookups by name succeed.
        events.push_back(std::string("awake sees partner: ") +
                         (GameObject::Find("Partner") ? "yes" : "no"));
    }
    void OnDestroy() override { events.push_back("destroyed " + name()); }
};

class SceneTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The list outlives each test, and the load test compares it whole, so entries left from
        // an earlier test would break it.
        events.clear();
        SceneManager::RegisterScene("First", [] {
            // Made before Partner on purpose: waking during creation would log "no".
            GameObject::Create("Local")->AddComponent<Waker>();
            GameObject::Create("Partner");
            GameObject* keeper = GameObject::Create("Keeper");
            // Not marked itself; it survives the load because its parent does.
            GameObject::Create("KeeperChild", keeper->transform());
            SceneManager::DontDestroyOnLoad(keeper);
        });
        SceneManager::RegisterScene("Second", [] { GameObject::Create("SecondObject"); });
    }
};

TEST_F(SceneTest, LoadKeepsDontDestroyOnLoadObjectsAndDestroysTheRestAtTheEndOfTheFrame) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    EXPECT_EQ(events, std::vector<std::string>{"awake sees partner: yes"});
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");

    SceneManager::LoadScene("Second");
    EXPECT_NE(GameObject::Find("Local"), nullptr);  // not before the end of the frame
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    EXPECT_EQ(GameObject::Find("Local"), nullptr);
    EXPECT_EQ(GameObject::Find("Partner"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(GameObject::Find("KeeperChild"), nullptr);
    EXPECT_NE(GameObject::Find("SecondObject"), nullptr);
    EXPECT_EQ(events.back(), "destroyed Local");
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    SceneManager::LoadSceneNow("Second");
    auto op = SceneManager::LoadSceneAsync("First");
    // Set before a frame runs, so the load cannot activate first.
    op->allowSceneActivation = false;
    Frames(1);
    EXPECT_GT(op->progress, 0.0f);
    EXPECT_FALSE(op->isDone);
    Frames(3);
    // With activation held back, progress stops at 0.9 and the old scene stays active.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
}

TEST_F(SceneTest, UnknownSceneLogsAnError) {
    EXPECT_FALSE(SceneManager::LoadSceneNow("Nowhere"));
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
