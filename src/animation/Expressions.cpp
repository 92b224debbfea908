/*
 * Turns timeline steps into clip-name endings. BuildExpressionTrack walks the steps in order and
 * takes each name from ExpressionName, except that NEUTRAL reverses the name built just before it.
 * The functions keep no state between calls, so a track depends on its steps alone.
 */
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
    // Reached by NEUTRAL and by a number cast to the enum that matches no enumerator.
    return {};
}

std::string ReverseExpressionName(const std::string& name) {
    // Only the first two pieces count, so an undo of an undo names no clip and shows nothing.
    size_t cut = name.find('_');
    // For "Happy_1" the cut is 5, so the pieces are "Happy" and "1". Without an underscore the
    // whole name is the first piece and the second stays empty.
    std::string first = name.substr(0, cut);
    std::string second;
    if (cut != std::string::npos) {
        size_t next = name.find('_', cut + 1);
        second =
            name.substr(cut + 1, next == std::string::npos ? std::string::npos : next - cut - 1);
    }
    return first + "Reverse_" + second;
}

std::string ExpressionEnumName(Expressions e) {
    switch (e) {
        case Expressions::HAPPY:
            return "HAPPY";
        case Expressions::DISAPPOINTED:
            return "DISAPPOINTED";
        case Expressions::BLINK:
            return "BLINK";
        case Expressions::SURPRISED:
            return "SURPRISED";
        case Expressions::PROUD:
            return "PROUD";
        case Expressions::PLEASED:
            return "PLEASED";
        case Expressions::NEUTRAL:
            return "NEUTRAL";
    }
    return "NEUTRAL";
}

std::vector<std::string> BuildExpressionTrack(const std::vector<Expressions>& steps) {
    std::vector<std::string> names;
    std::string previous;
    for (Expressions e : steps) {
        // A leading NEUTRAL has an empty previous name and yields "Reverse_". HAPPY, NEUTRAL,
        // NEUTRAL yields "Happy_1", "HappyReverse_1", "HappyReverseReverse_1".
        std::string name =
            e == Expressions::NEUTRAL ? ReverseExpressionName(previous) : ExpressionName(e);
        names.push_back(name);
        previous = name;
    }
    return names;
}

}  // namespace tiko
