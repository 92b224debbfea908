#pragma once

#include <cstdint>
#include <string>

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

}  // namespace tiko
