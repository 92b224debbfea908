/*
 * Keeps the host's settings in one static list, in the order they were registered, and writes them
 * out as JSON. A vector of pairs is searched by name, which keeps that order.
 */
#include "src/host/AndroidSettings.h"

#include "engine/core/Statics.h"

namespace vumo::orvix {

std::vector<std::pair<std::string, std::shared_ptr<Setting>>>& AndroidSettings::Registry() {
    static std::vector<std::pair<std::string, std::shared_ptr<Setting>>> registry;
    // The static initialiser runs once, so the reset is registered on first use and not on every
    // call.
    static bool registered = [] {
        engine::RegisterStaticReset(&registry, [] { registry.clear(); });
        return true;
    }();
    (void)registered;
    return registry;
}

void AndroidSettings::RegisterSetting(std::shared_ptr<Setting> setting) {
    if (!setting) return;
    auto& r = Registry();
    for (auto& [name, s] : r)
        if (name == setting->Name) {
            // The return is needed: setting is null after the move, and another turn of the loop
            // would read its Name.
            s = std::move(setting);
            return;
        }
    std::string name = setting->Name;
    r.emplace_back(std::move(name), std::move(setting));
}

bool AndroidSettings::IsEmpty() {
    return Registry().empty();
}

std::string AndroidSettings::GetSettingsString() {
    engine::JsonValue list = engine::JsonValue::array();
    for (const auto& [name, s] : Registry())
        list.push_back({{"Name", s->Name},
                        {"Type", static_cast<int>(s->Type())},
                        {"DefaultValue", s->DefaultJson()}});
    return engine::Json::Compact(list);
}

void AndroidSettings::Clear() {
    Registry().clear();
}

}  // namespace vumo::orvix
