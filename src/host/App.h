#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

namespace vumo::orvix {

// One app of the maker's cross-promotion list, and whether the host found it installed.
struct App {
    std::string BundleId;
    std::string Name;
    bool Installed = false;
    std::string UrlScheme;
    std::string CompanyName;

    // The record with the snake-case keys the service and the host use ("bundle_id", ...).
    engine::JsonValue ToJson() const;
    // Throws engine::JsonError when the value is not an object or a field has the wrong kind.
    static App FromJson(const engine::JsonValue& value);

    // A list as compact JSON text, and back (throws engine::JsonError when it is not an
    // array of such objects).
    static std::string ListToJson(const std::vector<App>& apps);
    static std::vector<App> ListFromJson(std::string_view text);
};

}  // namespace vumo::orvix
