#pragma once

#include <string>

// What the scene tests reach for with the scene: its objects, the router, the box, the store.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Camera.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/animation/AnimateBox.h"
#include "src/editor/InputManager.h"
#include "src/editor/UserInteraction.h"
#include "src/scenes/EditCharacterScene.h"
#include "tests/support/TestWorld.h"

namespace tiko::test {

// The real editor scene "EditCharacter_Velin" in a TestWorld on a simulated device, opened as the
// player's visit after `earlierLaunches` others, and the questions the scene tests ask of it.
// Nothing is drawn unless a test reads the screen. SceneFixture holds one for gtest fixtures;
// a helper that opens the editor its own way holds one itself.
struct EditorScene {
    // Opens the editor at once, unless `open` is false (a test that stores settings first, then
    // calls Open).
    explicit EditorScene(const Device& device = {}, int earlierLaunches = 3, bool open = true);
    // Builds the editor (again) in this world.
    bool Open(int earlierLaunches = 3);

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

    TestWorld world;
    bool loaded = false;
};

}  // namespace tiko::test
