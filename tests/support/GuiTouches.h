#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/gestures/GestureScript.h"
#include "engine/graphics/Camera.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Rect.h"
#include "engine/physics/Collider.h"
#include "tests/support/TestWorld.h"

namespace tiko::test {

// Fingers on the GUI: where GUI objects are on the screen, and gestures played frame by frame
// for tests that watch what happens while a finger is down.

inline engine::Camera* GuiCamera() {
    engine::GameObject* g = engine::GameObject::Find("Camera");
    return g ? g->GetComponent<engine::Camera>() : nullptr;
}

// A point in the GUI's world on the screen, in pixels.
inline engine::Vector2 GuiScreenPoint(const engine::Vector3& world) {
    engine::Camera* cam = GuiCamera();
    if (!cam) return {-1, -1};
    const engine::Vector3 p = cam->WorldToScreenPoint(world);
    return {p.x, p.y};
}

inline engine::Vector2 GuiScreenPoint(const engine::GameObject* g) {
    return g ? GuiScreenPoint(g->transform()->position()) : engine::Vector2(-1, -1);
}

// The screen rectangle of a GUI object's collider.
inline engine::Rect GuiScreenRect(const engine::GameObject* g) {
    auto* collider = g ? g->GetComponent<engine::Collider>() : nullptr;
    if (!collider) return {};
    const engine::Bounds b = collider->bounds();
    const engine::Vector2 a = GuiScreenPoint(b.min()), c = GuiScreenPoint(b.max());
    return engine::Rect::MinMaxRect(std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x),
                                    std::max(a.y, c.y));
}

// Plays scripted touch frames one frame at a time, calling `eachFrame` after every frame, until
// every finger is up and the lift has been handled.
inline void PlayGesture(TestWorld& world, const engine::GestureScript::Frames& frames,
                        const std::function<void()>& eachFrame) {
    engine::ScriptedInput::Append(frames);
    int guard = 0;
    while (engine::ScriptedInput::busy() && guard++ < 100000) {
        world.Frames(1);
        if (eachFrame) eachFrame();
    }
    world.Frames(1);
    if (eachFrame) eachFrame();
}

}  // namespace tiko::test
