#pragma once

#include <cstdint>

namespace tiko {

// Every collider layer of the game and the ray-cast masks made of them. The scenes put objects
// on these layers, the gesture router and the tools cast rays with these masks, and the tests
// ask the same questions: the game writes a layer number here and nowhere else (other headers
// may give one of these a local name). The host-services library, which knows no game, keeps
// its parental lock's overlay on a layer of its own (ParentalLock::kLayer, 30).
namespace Layers {
// The body parts' mesh colliders, which decals are projected onto.
inline constexpr int kArmL = 8;
inline constexpr int kArmR = 9;
inline constexpr int kBody = 10;
inline constexpr int kHead = 11;
inline constexpr int kLegL = 12;
inline constexpr int kLegR = 13;
// Everything the GUI camera sees and the GUI's event handler hits.
inline constexpr int kGui = 14;
// Face parts placed on the head.
inline constexpr int kFaceParts = 15;
// A decal in the air: being dragged, not yet pressed on.
inline constexpr int kDecals = 18;
// Stamps lying on a body part.
inline constexpr int kStamps = 19;
inline constexpr int kAccessories = 20;
inline constexpr int kHeadparts = 21;
// Tray items a finger pulls out (stamps, face parts), and tray items a finger taps (colours).
inline constexpr int kDraggableMenuItems = 22;
inline constexpr int kTappableMenuItems = 23;
// The body parts' tap colliders (the paint targets) and their pose catchers; both legs
// share one.
inline constexpr int kHeadTap = 25;
inline constexpr int kBodyTap = 26;
inline constexpr int kArmLTap = 27;
inline constexpr int kArmRTap = 28;
inline constexpr int kLegsTap = 29;

constexpr int32_t Mask(int layer) {
    return static_cast<int32_t>(1u << layer);
}
// The body parts' mesh colliders together.
inline constexpr int32_t kBodyPartMask =
    Mask(kArmL) | Mask(kArmR) | Mask(kBody) | Mask(kHead) | Mask(kLegL) | Mask(kLegR);
// What a tap on the character may hit.
inline constexpr int32_t kTapMask =
    Mask(kHeadTap) | Mask(kBodyTap) | Mask(kArmLTap) | Mask(kArmRTap) | Mask(kLegsTap);
// What the GUI camera draws.
inline constexpr int32_t kGuiCameraMask =
    Mask(kGui) | Mask(kDraggableMenuItems) | Mask(kTappableMenuItems);
}  // namespace Layers

}  // namespace tiko
