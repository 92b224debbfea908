#include "desktop/DesktopHost.h"

#include "engine/android/AndroidBridge.h"
#include "engine/core/Log.h"

namespace desktop {

engine::HostValue DesktopHost::Invoke(const engine::HostCall& call) {
    if (call.kind != engine::HostCall::Kind::Release)
        engine::Log::Info("Desktop host: " + call.ToString());
    return BasicHost::Invoke(call);
}

bool DesktopHost::HasClass(const std::string& className) const {
    if (className == engine::AndroidBridge::kPlayerClass) return true;
    for (const char* name : kPluginClasses)
        if (className == name) return true;
    return false;
}

engine::HostValue DesktopHost::Answer(const engine::HostCall& call) {
    if (auto answer = cameraRoll_.Answer(call)) return *answer;
    return BasicHost::Answer(call);
}

}  // namespace desktop
