/*
 * Builds the lookup tables from zoom state to layer mask and pose region once, on first use, and
 * checks a tool's mask against them.
 */
#include "src/paint/PaintTables.h"

#include "src/shared/ZoomedParts.h"

namespace tiko {

const std::map<GameState, int32_t>& PaintTables::LayerMaskForState() {
    static const std::map<GameState, int32_t> table{
        {GameState::ZoomedInHead, 1 << kHeadLayer},
        {GameState::ZoomedInBody, 1 << kBodyLayer},
        {GameState::ZoomedInLeftArm, 1 << kArmLLayer},
        {GameState::ZoomedInRightArm, 1 << kArmRLayer},
        {GameState::ZoomedInLegs, kLegsMask},
    };
    return table;
}

const std::map<GameState, std::string>& PaintTables::BodyPartForState() {
    static const std::map<GameState, std::string> table =
        ZoomedParts::Table(&ZoomedParts::Part::poseRegion);
    return table;
}

bool PaintTables::IsValidMask(GameState state, int32_t mask) {
    // A stroke narrows its mask to the leg it began on, so one leg's bit must pass as well as
    // both.
    if (state == GameState::ZoomedInLegs)
        return mask == (1 << kLegLLayer) || mask == (1 << kLegRLayer) || mask == kLegsMask;
    // A state without an entry accepts no mask, not even 0.
    auto it = LayerMaskForState().find(state);
    return it != LayerMaskForState().end() && it->second == mask;
}

}  // namespace tiko
