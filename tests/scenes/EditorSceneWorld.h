#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/animation/AnimateBox.h"
#include "src/editor/InputManager.h"
#include "src/scenes/EditCharacterScene.h"
#include "tests/support/TestWorld.h"

namespace scene_test {

// The editor scene on a simulated device, opened as the player's `launches`-th visit.
struct EditorSceneWorld {
    explicit EditorSceneWorld(const tiko::test::Device& device, int earlierLaunches = 3) : world(device) {
        tiko::RegisterEditCharacterScene();
        engine::SceneManager::RegisterScene("EmptySceneBeforeMenu", [] { engine::GameObject::Create("EmptyMarker"); });
        engine::PlayerPrefs::SetInt("launchCount", earlierLaunches);
        loaded = world.LoadScene("EditCharacter_Velin");
    }

    static tiko::InputManager* Router() {
        engine::Camera* cam = engine::Camera::main();
        return cam ? cam->GetComponent<tiko::InputManager>() : nullptr;
    }
    static tiko::AnimateBox* Box() {
        engine::GameObject* root = engine::GameObject::Find("root_box");
        return root ? root->GetComponent<tiko::AnimateBox>() : nullptr;
    }

    // A point of an object's collider on the screen as the main camera sees it, `at` its half
    // sizes from its middle: where a finger taps a body part (the body lies in front of the tops
    // of the arms and legs, so those are tapped at the hand or the foot).
    static engine::Vector2 PointOnCollider(const std::string& name, engine::Vector2 at = {0, 0}) {
        engine::GameObject* g = engine::GameObject::Find(name);
        auto* collider = g ? g->GetComponent<engine::Collider>() : nullptr;
        engine::Camera* cam = engine::Camera::main();
        if (!collider || !cam) return {-1, -1};
        const engine::Bounds b = collider->bounds();
        engine::Vector3 p = cam->WorldToScreenPoint(b.center + engine::Vector3(at.x * b.extents.x, at.y * b.extents.y, 0));
        return {p.x, p.y};
    }

    // Plays until the character has stepped out of the box and input is on (at most `limit` s).
    bool WaitForArrival(float limit = 20.0f) {
        for (float t = 0; t < limit; t += world.frameTime()) {
            tiko::AnimateBox* box = Box();
            tiko::InputManager* router = Router();
            if (box && router && box->animState == tiko::BoxAnimationState::OnScreen && router->inputEnabled)
                return true;
            world.Frames(1);
        }
        return false;
    }

    tiko::test::TestWorld world;
    bool loaded = false;
};

}  // namespace scene_test
