#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

namespace engine {

// A raw event as a backend reports it, queued for the next frame's input step.
struct InputEvent {
    enum class Type { FingerDown, FingerMove, FingerUp, FingerCancel, KeyDown, KeyUp };
    Type type = Type::FingerDown;
    int finger = 0;
    Vector2 position{0, 0};  // pixels, origin bottom-left, y up
    KeyCode key = KeyCode::None;

    static InputEvent Down(int finger, Vector2 p) {
        return {Type::FingerDown, finger, p, KeyCode::None};
    }
    static InputEvent Move(int finger, Vector2 p) {
        return {Type::FingerMove, finger, p, KeyCode::None};
    }
    static InputEvent Up(int finger, Vector2 p) {
        return {Type::FingerUp, finger, p, KeyCode::None};
    }
    static InputEvent Cancel(int finger) {
        return {Type::FingerCancel, finger, {0, 0}, KeyCode::None};
    }
    static InputEvent KeyPress(KeyCode k) { return {Type::KeyDown, 0, {0, 0}, k}; }
    static InputEvent KeyRelease(KeyCode k) { return {Type::KeyUp, 0, {0, 0}, k}; }

    bool isFinger() const { return type != Type::KeyDown && type != Type::KeyUp; }
};

}  // namespace engine
