#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "src/shared/GameState.h"

namespace tiko {

// What every paint tool knows about the zoom states and the collider layers: which layers the
// zoomed body part's mesh lies on, which region the character freezes in pose while a gesture
// on it runs, and the layers of decals. One place, so that the tools cannot disagree.
class PaintTables {
  public:
    // Layers of the body-part meshes.
    static constexpr int kArmLLayer = 8, kArmRLayer = 9, kBodyLayer = 10, kHeadLayer = 11,
                         kLegLLayer = 12, kLegRLayer = 13;
    // A face part placed on the head; a decal being dragged or not attached; a stamp lying on a
    // body part.
    static constexpr int kFacePartLayer = 15, kDecalInAirLayer = 18, kStampOnPartLayer = 19;
    // Both legs.
    static constexpr int32_t kLegsMask = (1 << kLegLLayer) | (1 << kLegRLayer);

    // Graphics memory plus system memory below this (MB) makes a low-memory device.
    static constexpr int kLowMemoryMB = 700;
    static bool IsLowMemory(int graphicsMB, int systemMB) {
        return graphicsMB + systemMB < kLowMemoryMB;
    }

    // The zoomed states' entries; EditCharacter has none.
    static const std::map<GameState, int32_t>& LayerMaskForState();
    static const std::map<GameState, std::string>& BodyPartForState();

    // The mask is the zoomed part's, or in the legs state one leg's or both.
    static bool IsValidMask(GameState state, int32_t mask);
};

}  // namespace tiko
