/*
 * Turns a host call into one line of readable text, or into a trimmed copy for keeping. Neither
 * function changes the call it runs on.
 */
#include "engine/android/HostCall.h"

namespace engine {

HostCall HostCall::WithoutPayloads(size_t maxText) const {
    HostCall kept = *this;
    for (HostValue& a : kept.args) {
        if (auto* bytes = std::get_if<std::vector<uint8_t>>(&a)) {
            // Swapping with an empty temporary lets go of the buffer, which clear() would leave
            // allocated in the kept copy.
            std::vector<uint8_t>().swap(*bytes);
        } else if (auto* text = std::get_if<std::string>(&a); text && text->size() > maxText) {
            *text = CutText(*text, maxText);
            text->shrink_to_fit();
        }
    }
    return kept;
}

std::string HostCall::ToString(size_t maxText) const {
    std::string target = className + "#" + std::to_string(handle);
    // The arguments are joined before the kind is looked at, so kinds that take none leave this
    // text unused. The values 5 and true give "5, true".
    std::string arguments;
    for (size_t i = 0; i < args.size(); ++i)
        arguments += (i ? ", " : "") + ToText(args[i], maxText);
    switch (kind) {
        case Kind::FindClass:
            return "class " + className;
        case Kind::GetStatic:
            return className + "." + name;
        case Kind::SetStatic:
            return className + "." + name + " = " + arguments;
        case Kind::CallStatic:
            return className + "." + name + "(" + arguments + ")";
        case Kind::Get:
            return target + "." + name;
        case Kind::Set:
            return target + "." + name + " = " + arguments;
        case Kind::Call:
            return target + "." + name + "(" + arguments + ")";
        case Kind::Release:
            return "release " + target;
    }
    return "?";
}

}  // namespace engine
