#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "src/shared/GameState.h"
#include "src/shared/Layers.h"

namespace tiko {

// What every paint tool knows about the zoom states and the collider layers: which layers the
// zoomed body part's mesh lies on, which region the character freezes in pose while a gesture
// on it runs, and the layers of decals. One place, so that the tools cannot disagree.
class PaintTables {
  public:
    // Layers of the body-part meshes, by the names the tools use (the numbers are Layers').
    static constexpr int kArmLLayer = Layers::kArmL, kArmRLayer = Layers::kArmR,
                         kBodyLayer = Layers::kBody, kHeadLayer = Layers::kHead,
                         kLegLLayer = Layers::kLegL, kLegRLayer = Layers::kLegR;
    // A face part placed on the head; a decal being dragged or not attached; a stamp lying on a
    // body part.
    static constexpr int kFacePartLayer = Layers::kFaceParts, kDecalInAirLayer = Layers::kDecals,
                         kStampOnPartLayer = Layers::kStamps;
    // Both legs.
    static constexpr int32_t kLegsMask = Layers::Mask(kLegLLayer) | Layers::Mask(kLegRLayer);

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
