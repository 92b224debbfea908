#pragma once

#include <string>
#include <string_view>

namespace engine {

// Keys the game reads. Escape and the Android back key both arrive as Back.
enum class KeyCode {
    None = 0,
    Back,
    Return,
    Space,
    Tab,
    Backspace,
    Delete,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Count
};

// "Back", "Space", "A", "Alpha1", "F5" ...; None for a name that is no key. "Escape" reads as Back.
KeyCode KeyCodeFromName(std::string_view name);
std::string KeyCodeName(KeyCode key);

}  // namespace engine
