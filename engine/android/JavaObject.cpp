/*
 * Turns the typed calls of JavaObject into HostCall records, sends them over the bridge and gives
 * the handle back at the end.
 */
#include "engine/android/JavaObject.h"

#include "engine/core/Log.h"

namespace engine {

HostValue JavaObject::Send(HostCall::Kind kind, std::string_view name, std::vector<HostValue> args,
                           HostType returnType) const {
    HostCall call;
    call.kind = kind;
    call.className = object_.className;
    call.handle = object_.handle;
    call.name = std::string(name);
    call.args = std::move(args);
    call.returnType = returnType;
    // Checked after the record is filled, so that the message can show the whole call.
    if (IsNull()) throw HostException("Call on a null or released host object: " + call.ToString());
    return AndroidBridge::Invoke(call);
}

void JavaObject::Dispose() noexcept {
    if (IsNull()) return;
    HostCall call;
    call.kind = HostCall::Kind::Release;
    call.className = object_.className;
    call.handle = object_.handle;
    // Cleared before the bridge is called, so a second Dispose finds null and returns even when
    // this release fails.
    object_ = HostObject{};
    try {
        AndroidBridge::Invoke(call);
    } catch (const std::exception& e) {
        Log::Warning(Format("Releasing a host handle failed: {}", e.what()));
    }
}

HostException JavaObject::WrongAnswer(const HostValue& value, HostType wanted) {
    return HostException(Format("The host answered {} ({}) where {} was expected", ToText(value),
                                TypeName(TypeOf(value)), TypeName(wanted)));
}

}  // namespace engine
