/*
 * Builds the object label and the joined argument text up front, then lets the kind decide which
 * of those pieces appear in the line.
 */
#include "engine/android/HostCall.h"

namespace engine {

std::string HostCall::ToString() const {
    std::string target = className + "#" + std::to_string(handle);
    std::string arguments;
    // The separator goes before each argument but the first: true and 5 give "true, 5", and an
    // empty list leaves a call as "name()".
    for (size_t i = 0; i < args.size(); ++i) arguments += (i ? ", " : "") + ToText(args[i]);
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
