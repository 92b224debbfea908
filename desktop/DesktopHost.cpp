/*
 * Logs the game's calls to the Android host and routes them by class name. Invoke writes the log
 * line and hands the call to BasicHost. Answer picks who replies, a plug-in stored by SetPlugin or
 * BasicHost itself.
 */
#include "desktop/DesktopHost.h"

#include "engine/android/AndroidBridge.h"
#include "engine/core/Log.h"

namespace desktop {

engine::HostValue DesktopHost::Invoke(const engine::HostCall& call) {
    if (call.kind != engine::HostCall::Kind::Release)
        engine::Log::Info("Desktop host: " + call.ToString(kKeptText));
    return BasicHost::Invoke(call);
}

bool DesktopHost::HasClass(const std::string& className) const {
    if (className == engine::AndroidBridge::kPlayerClass) return true;
    for (const char* name : kPluginClasses)
        if (className == name) return true;
    return false;
}

void DesktopHost::SetPlugin(const std::string& className, std::shared_ptr<DesktopPlugin> plugin) {
    plugins_[className] = std::move(plugin);
}

engine::HostValue DesktopHost::Answer(const engine::HostCall& call) {
    // A plug-in's instance is a handle, and handles are the basic host's to hand out.
    if (call.kind == engine::HostCall::Kind::CallStatic && call.name == "getInstance")
        return BasicHost::Answer(call);
    bool isCall = call.kind == engine::HostCall::Kind::Call ||
                  call.kind == engine::HostCall::Kind::CallStatic;
    // Only method calls go to a plug-in; every other kind falls through to BasicHost, as does a
    // call on a class with nothing registered in plugins_.
    if (isCall)
        if (auto it = plugins_.find(call.className); it != plugins_.end())
            return it->second->Answer(call);
    return BasicHost::Answer(call);
}

}  // namespace desktop
