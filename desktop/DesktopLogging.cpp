/*
 * Keeps one switch that two calls set and clear and a third reads back; any other method name ends
 * in HostException.
 */
#include "desktop/DesktopLogging.h"

namespace desktop {

engine::HostValue DesktopLogging::Answer(const engine::HostCall& call) {
    if (call.name == "enableDebugging") {
        debugging_ = true;
        return std::monostate{};
    }
    if (call.name == "disableDebugging") {
        debugging_ = false;
        return std::monostate{};
    }
    if (call.name == "isDebuggingEnabled") return debugging_;
    NoSuchMethod(call);
}

}  // namespace desktop
