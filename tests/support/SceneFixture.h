#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/math/Vector.h"
#include "tests/support/TestWorld.h"

namespace engine {
class Transform;
}  // namespace engine

namespace tiko {
class AnimateBox;
class InputManager;
class UserInteraction;
}  // namespace tiko

namespace tiko::test {

// The one fixture of the scene tests: the real editor scene "EditCharacter_Velin" in a TestWorld
// on a simulated device, opened as the player's visit after `earlierLaunches` others, and the
// questions those tests ask of it. Nothing is drawn unless a test reads the screen. A test may
// open the editor again (on another device); the world before is closed first.
class SceneFixture : public ::testing::Test {
protected:
    // A fresh world on `device` (closing the one before), then the editor in it.
    bool OpenEditor(const Device& device = {}, int earlierLaunches = 3);
    // The two steps apart, for a test that stores settings in between or comes back to the
    // editor in the same world.
    TestWorld& NewWorld(const Device& device = {});
    bool LoadEditor(int earlierLaunches = 3);
    TestWorld& world() { return *world_; }

    // Plays until the character has stepped out of the box and input is on (at most `limit`).
    bool WaitForArrival(float limit = 20.0f);
    // The same, but the box's and the character's arrival clips are wound on to where the box
    // shows the buttons: the rest of the arrival (buttons, atlases, input) happens as it always
    // does, in a few frames instead of seconds. For tests whose subject is not the arrival.
    bool SkipArrival();

    static InputManager* Router();
    static AnimateBox* Box();
    static UserInteraction* Controller();
    // A point of an object's collider on the screen as the main camera sees it, `at` its half
    // sizes from its middle: where a finger taps a body part (the body lies in front of the tops
    // of the arms and legs, so those are tapped at the hand or the foot).
    static engine::Vector2 PointOnCollider(const std::string& name, engine::Vector2 at = {0, 0});
    // Objects the editor switched off included.
    static engine::Transform* FindAnywhere(const std::string& name);
    static float LocalY(const std::string& name);
    // Taps beside the character where neither a body part, its catcher nor a button is; false
    // when the view holds no such place.
    bool TapEmptySpace();

    // Every error the world logged, as a failure of the test.
    void ExpectNoErrors() const;

private:
    std::optional<TestWorld> world_;
};

}  // namespace tiko::test
