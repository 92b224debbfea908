/*
 * Gives plug-ins typed access to a call's arguments. The readers share one template that checks
 * the index, then the type the variant holds, and throws HostException naming the call if either
 * is wrong. Nothing is converted, so an int argument read with FloatArg throws.
 */
#include "desktop/DesktopPlugin.h"

namespace desktop {

namespace {
template <class T>
const T& Get(const engine::HostCall& call, size_t index, const char* type) {
    if (index >= call.args.size())
        throw engine::HostException("Missing argument " + std::to_string(index) + " of " +
                                    call.ToString());
    if (const T* v = std::get_if<T>(&call.args[index])) return *v;
    throw engine::HostException("Argument " + std::to_string(index) + " of " + call.ToString() +
                                " is not a " + type);
}
}  // namespace

std::string DesktopPlugin::StringArg(const engine::HostCall& call, size_t index) {
    // The index is tested first, so a missing argument still reaches Get and throws. An argument
    // that is present but null becomes an empty string here, while the other readers throw on it.
    if (index < call.args.size() && std::holds_alternative<std::monostate>(call.args[index]))
        return "";  // a null string
    return Get<std::string>(call, index, "string");
}

bool DesktopPlugin::BoolArg(const engine::HostCall& call, size_t index) {
    return Get<bool>(call, index, "boolean");
}

int32_t DesktopPlugin::IntArg(const engine::HostCall& call, size_t index) {
    return Get<int32_t>(call, index, "int");
}

float DesktopPlugin::FloatArg(const engine::HostCall& call, size_t index) {
    return Get<float>(call, index, "float");
}

double DesktopPlugin::DoubleArg(const engine::HostCall& call, size_t index) {
    return Get<double>(call, index, "double");
}

void DesktopPlugin::NoSuchMethod(const engine::HostCall& call) {
    throw engine::HostException("java.lang.NoSuchMethodError: " + call.className + "." + call.name);
}

}  // namespace desktop
