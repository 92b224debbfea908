/*
 * Opens the editor scene in a simulated world, then finds its parts and plays it forward for the
 * tests. The constructor registers the scenes and Open loads the editor by name, so the lookups
 * and waits have something to find only after a load. Objects are looked up afresh on each call
 * rather than kept, because playing frames or opening again can replace them. A missing object
 * comes back as null, false or a marker value, not as a failed assertion.
 */
#include "tests/support/EditorScene.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/animation/AnimateBox.h"
#include "src/content/Content.h"
#include "src/editor/InputManager.h"
#include "src/editor/UserInteraction.h"
#include "src/scenes/EditCharacterScene.h"

namespace tiko::test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

EditorScene::EditorScene(const Device& device, int earlierLaunches, bool open) : world(device) {
    RegisterEditCharacterScene();
    // Where the editor goes when it is left.
    engine::SceneManager::RegisterScene("EmptySceneBeforeMenu",
                                        [] { GameObject::Create("EmptyMarker"); });
    if (open) Open(earlierLaunches);
}

bool EditorScene::Open(int earlierLaunches) {
    // Stored before the load, so the count is already in place while the scene is being built.
    engine::PlayerPrefs::SetInt("launchCount", earlierLaunches);
    loaded = world.LoadScene(EditCharacterScene::kSceneName);
    return loaded;
}

InputManager* EditorScene::Router() {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->GetComponent<InputManager>() : nullptr;
}

AnimateBox* EditorScene::Box() {
    GameObject* root = GameObject::Find("root_box");
    return root ? root->GetComponent<AnimateBox>() : nullptr;
}

UserInteraction* EditorScene::Controller() {
    GameObject* ui = GameObject::Find("UI");
    return ui ? ui->GetComponent<UserInteraction>() : nullptr;
}

bool EditorScene::WaitForArrival(float limit) {
    // `limit` is in simulated time: at a frame time of 0.02, a limit of 20 allows about 1000
    // frames. The state is tested before each frame, so a box that has already arrived costs none.
    for (float t = 0; t < limit; t += world.frameTime()) {
        AnimateBox* box = Box();
        InputManager* router = Router();
        if (box && router && box->animState == BoxAnimationState::OnScreen && router->inputEnabled)
            return true;
        world.Frames(1);
    }
    return false;
}

bool EditorScene::SkipArrival() {
    // The box starts sliding in a moment after the scene opens.
    for (int i = 0; i < 120 && Box() && Box()->animState != BoxAnimationState::SlidingIn; ++i)
        world.Frames(1);
    // The loop also ends when the box is missing or 120 frames have passed, so the state is tested
    // again. A box already on screen gives false here.
    AnimateBox* box = Box();
    if (!box || box->animState != BoxAnimationState::SlidingIn) return false;
    // The box plays "Box_" + the character's clip; both are wound on together.
    const std::string boxClip = AnimateBox::currAnim;
    // Cuts four characters without checking them: "Box_Wave" gives "Wave". A name shorter than
    // that makes substr throw.
    const std::string bodyClip = boxClip.substr(std::string("Box_").size());
    // Stops 0.1 short of the point where the buttons are due, so normal play still crosses it:
    // length 5 and lead 1 give 3.9.
    const float windTo = box->AnimationLength() - AnimateBox::kButtonsBeforeArrivalEnds - 0.1f;
    auto wind = [windTo](engine::Animation* animation, const std::string& clip) {
        engine::AnimationState* s = animation ? animation->GetState(clip) : nullptr;
        // Winds forward only; a clip already past the point keeps its time.
        if (s && s->time < windTo) s->time = windTo;
    };
    wind(box->GetComponent<engine::Animation>(), boxClip);
    if (GameObject* rig = GameObject::Find("friends_rig"))
        wind(rig->GetComponent<engine::Animation>(), bodyClip);
    return WaitForArrival();
}

Vector2 EditorScene::PointOnCollider(const std::string& name, Vector2 at) {
    GameObject* g = GameObject::Find(name);
    auto* collider = g ? g->GetComponent<engine::Collider>() : nullptr;
    engine::Camera* cam = engine::Camera::main();
    if (!collider || !cam) return {-1, -1};
    const engine::Bounds b = collider->bounds();
    // With centre (2, 3) and extents (1, 0.5), `at` (0, -1) gives (2, 2.5), the middle of the
    // lower edge.
    Vector3 p =
        cam->WorldToScreenPoint(b.center + Vector3(at.x * b.extents.x, at.y * b.extents.y, 0));
    return {p.x, p.y};
}

namespace {
engine::Transform* FindBelow(engine::Transform* t, const std::string& name) {
    // Depth first: a child's whole subtree is searched before its next sibling, and the first
    // match wins. `t` itself is not tested, so the caller checks the roots.
    for (engine::Transform* c : t->children()) {
        if (c->gameObject()->name() == name) return c;
        if (engine::Transform* r = FindBelow(c, name)) return r;
    }
    return nullptr;
}
}  // namespace

engine::Transform* EditorScene::FindAnywhere(const std::string& name) {
    for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (root->name() == name) return root->transform();
        if (engine::Transform* t = FindBelow(root->transform(), name)) return t;
    }
    return nullptr;
}

float EditorScene::LocalY(const std::string& name) {
    engine::Transform* t = FindAnywhere(name);
    // A huge value keeps a missing object apart from one that really lies at 0.
    return t ? t->localPosition().y : 1e9f;
}

bool EditorScene::TapEmptySpace() {
    GameObject* guiObject = GameObject::Find("Camera");
    engine::Camera* gui = guiObject ? guiObject->GetComponent<engine::Camera>() : nullptr;
    InputManager* router = Router();
    // A router also proves that there is a main camera, which the loop below uses unchecked.
    if (!gui || !router) return false;
    const float w = static_cast<float>(engine::Screen::width()),
                h = static_cast<float>(engine::Screen::height());
    const Vector2 candidates[] = {{0.04f * w, 0.5f * h}, {0.96f * w, 0.5f * h},
                                  {0.04f * w, 0.7f * h}, {0.96f * w, 0.7f * h},
                                  {0.5f * w, 0.97f * h}, {0.5f * w, 0.92f * h}};
    for (const Vector2& p : candidates) {
        engine::RaycastHit hit;
        // A hit from either camera rules the point out: the main one on the router's tap layer
        // within 10 units, the GUI one on every layer.
        if (engine::Physics::Raycast(engine::Camera::main()->ScreenPointToRay({p.x, p.y, 0}), hit,
                                     10, router->tapLayer) ||
            engine::Physics::Raycast(gui->ScreenPointToRay({p.x, p.y, 0}), hit, gui->farClipPlane(),
                                     ~0))
            continue;
        world.Tap(p);
        return true;
    }
    return false;
}

}  // namespace tiko::test
