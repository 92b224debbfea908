#include "src/animation/Expressions.h"

namespace tiko {

std::string ExpressionName(Expressions e) {
    switch (e) {
        case Expressions::HAPPY:
            return "Happy_1";
        case Expressions::DISAPPOINTED:
            return "Disappointed_1";
        case Expressions::BLINK:
            return "Blink_1";
        case Expressions::SURPRISED:
            return "Surprised_1";
        case Expressions::PROUD:
            return "Proud_1";
        case Expressions::PLEASED:
            return "Pleased_1";
        case Expressions::NEUTRAL:
            break;
    }
    return {};
}

std::string ReverseExpressionName(const std::string& name) {
    // Only the first two pieces count, so an undo of an undo names no clip and shows nothing.
    size_t cut = name.find('_');
    std::string first = name.substr(0, cut);
    std::string second;
    if (cut != std::string::npos) {
        size_t next = name.find('_', cut + 1);
        second =
            name.substr(cut + 1, next == std::string::npos ? std::string::npos : next - cut - 1);
    }
    return first + "Reverse_" + second;
}

}  // namespace tiko
