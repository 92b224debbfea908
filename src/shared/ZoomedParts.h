#pragma once

#include <array>
#include <map>
#include <string>

#include "src/shared/GameState.h"

namespace tiko {

// What each zoomed state is about, one row a state: the name the editor saves the part under
// ("Legs" for both legs), the character's pose region that holds still while a tool works on
// it, and the part of the collider names that belongs to it ("Leg" finds both legs' colliders).
// Every table keyed by the zoomed state reads its names from here.
class ZoomedParts {
  public:
    struct Part {
        GameState state;
        const char* saved;
        const char* poseRegion;
        const char* collider;
    };

    static constexpr std::array<Part, 5> kAll = {{
        {GameState::ZoomedInHead, "Head", "Head", "Head"},
        {GameState::ZoomedInBody, "Body", "Chest", "Body"},
        {GameState::ZoomedInLegs, "Legs", "Legs", "Leg"},
        {GameState::ZoomedInLeftArm, "ArmL", "LeftArm", "ArmL"},
        {GameState::ZoomedInRightArm, "ArmR", "RightArm", "ArmR"},
    }};

    // The row of a zoomed state; null for EditCharacter.
    static constexpr const Part* For(GameState state) {
        for (const Part& p : kAll)
            if (p.state == state) return &p;
        return nullptr;
    }

    // One column as a table by state: ZoomedParts::Table(&ZoomedParts::Part::saved).
    static std::map<GameState, std::string> Table(const char* Part::*column) {
        std::map<GameState, std::string> table;
        for (const Part& p : kAll) table[p.state] = p.*column;
        return table;
    }
};

}  // namespace tiko
