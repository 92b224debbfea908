#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tiko {

// A face expression of a pose set's timeline. NEUTRAL undoes the step before it on the same track.
enum class Expressions : int32_t {
    HAPPY = 0,
    DISAPPOINTED = 1,
    BLINK = 2,
    SURPRISED = 3,
    PROUD = 4,
    PLEASED = 5,
    NEUTRAL = 6,
};

// The sprite-clip ending of an expression ("Happy_1"); empty for NEUTRAL, which has no clip of its
// own.
std::string ExpressionName(Expressions e);

// The undo of an expression name: "Happy_1" gives "HappyReverse_1".
std::string ReverseExpressionName(const std::string& name);

// The enumerator's own name ("HAPPY"), as pose sets are written in source.
std::string ExpressionEnumName(Expressions e);

// A track of steps as clip endings: each expression becomes its name; NEUTRAL undoes the name
// built for the step before it.
std::vector<std::string> BuildExpressionTrack(const std::vector<Expressions>& steps);

}  // namespace tiko
