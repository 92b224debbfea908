/*
 * Rewrites property names to snake case and applies a naming hook through a whole JSON tree,
 * returning a renamed copy and leaving the input untouched.
 */
#include "engine/json/JsonNaming.h"

namespace engine {

std::string JsonNaming::SnakeCase(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 4);
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z') {
            // Capitals in a row are split too: "BundleId" gives "bundle_id", but "ID" gives "i_d".
            if (i > 0) out += '_';
            c = static_cast<char>(c - 'A' + 'a');
        }
        out += c;
    }
    return out;
}

JsonValue JsonNaming::RenameKeys(const JsonValue& value, const KeyHook& hook) {
    // Calling an empty std::function would throw, so no hook means a plain copy.
    if (!hook) return value;
    if (value.is_object()) {
        JsonValue out = JsonValue::object();
        // Order is kept; if two keys map to the same name, the later value replaces the earlier
        // one.
        for (auto it = value.begin(); it != value.end(); ++it)
            out[hook(it.key())] = RenameKeys(it.value(), hook);
        return out;
    }
    if (value.is_array()) {
        JsonValue out = JsonValue::array();
        for (const auto& item : value) out.push_back(RenameKeys(item, hook));
        return out;
    }
    return value;
}

}  // namespace engine
