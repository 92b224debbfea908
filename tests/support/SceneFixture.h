#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/EditorScene.h"

namespace tiko::test {

// The one fixture of the scene tests: an EditorScene per test, opened by the test on the device
// it needs. A test may open the editor again (on another device); the world before is closed
// first.
class SceneFixture : public ::testing::Test {
  protected:
    // A fresh world on `device` (closing the one before), then the editor in it.
    bool OpenEditor(const Device& device = {}, int earlierLaunches = 3) {
        NewWorld(device);
        return LoadEditor(earlierLaunches);
    }
    // The two steps apart, for a test that stores settings in between or comes back to the
    // editor in the same world.
    TestWorld& NewWorld(const Device& device = {}) {
        scene_.reset();
        scene_.emplace(device, 3, false);
        return scene_->world;
    }
    bool LoadEditor(int earlierLaunches = 3) { return scene_->Open(earlierLaunches); }

    EditorScene& scene() { return *scene_; }
    TestWorld& world() { return scene_->world; }
    bool WaitForArrival(float limit = 20.0f) { return scene_->WaitForArrival(limit); }
    bool SkipArrival() { return scene_->SkipArrival(); }
    bool TapEmptySpace() { return scene_->TapEmptySpace(); }

    static InputManager* Router() { return EditorScene::Router(); }
    static AnimateBox* Box() { return EditorScene::Box(); }
    static UserInteraction* Controller() { return EditorScene::Controller(); }
    static engine::Vector2 PointOnCollider(const std::string& name, engine::Vector2 at = {0, 0}) {
        return EditorScene::PointOnCollider(name, at);
    }
    static engine::Transform* FindAnywhere(const std::string& name) {
        return EditorScene::FindAnywhere(name);
    }
    static float LocalY(const std::string& name) { return EditorScene::LocalY(name); }

    // Every error the world logged, as a failure of the test.
    void ExpectNoErrors() const {
        if (!scene_) return;
        for (const std::string& e : scene_->world.errors()) ADD_FAILURE() << e;
    }

  private:
    std::optional<EditorScene> scene_;
};

}  // namespace tiko::test
