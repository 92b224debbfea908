/*
 * Looks a class up through the bridge and hands the resulting handle to the JavaObject base, which
 * releases it like any other.
 */
#include "engine/android/JavaClass.h"

namespace engine {

namespace {
HostObject FindClass(const std::string& className) {
    HostCall call;
    call.kind = HostCall::Kind::FindClass;
    call.className = className;
    call.returnType = HostType::Object;
    HostValue answer = AndroidBridge::Invoke(call);
    auto* cls = std::get_if<HostObject>(&answer);
    // An answer that is no object and a null handle both count as a missing class.
    if (!cls || cls->handle == 0)
        throw HostException("java.lang.ClassNotFoundException: " + className);
    HostObject out = *cls;
    out.className = className;
    out.isClass = true;
    return out;
}
}  // namespace

JavaClass::JavaClass(const std::string& className) : JavaObject(FindClass(className)) {}

}  // namespace engine
