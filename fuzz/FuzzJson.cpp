// The JSON reader: any text is a value or a JsonError, and reading any value as any record
// field type gives that type or a JsonError.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/JsonReader.h"

using engine::JsonError;
using engine::JsonReader;
using engine::JsonValue;

namespace {

// Only JsonError counts as a proper refusal. Any other exception leaves this function uncaught and
// ends the run as a failure.
template <class T>
void TryConvert(const JsonValue& v) {
    try {
        (void)JsonReader::Convert<T>(v, "key");
    } catch (const JsonError&) {
    }
}

void ConvertEvery(const JsonValue& v, int depth) {
    TryConvert<bool>(v);
    TryConvert<int>(v);
    TryConvert<int64_t>(v);
    TryConvert<float>(v);
    TryConvert<double>(v);
    TryConvert<std::string>(v);
    TryConvert<std::vector<std::string>>(v);
    // The root has depth 0, so containers at depths 0 to 3 are opened, while a value at depth 4 is
    // converted but not entered. This bounds the recursion and the time spent on deeply nested
    // input.
    if (depth > 3 || !v.is_structured()) return;
    for (const auto& item : v) ConvertEvery(item, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    JsonValue value;
    try {
        value = engine::Json::Parse(text);
    } catch (const JsonError&) {
        // Text that does not parse leaves nothing to convert, so the run ends here as a success.
        return 0;
    }
    ConvertEvery(value, 0);
    (void)engine::JsonNaming::RenameKeys(value, engine::JsonNaming::SnakeCaseHook());
    (void)engine::Json::Compact(value);
    // Lookups by property name need an object at the root; arrays and plain values skip them.
    if (value.is_object()) {
        JsonReader reader(value, engine::JsonNaming::SnakeCaseHook());
        for (const char* property : {"BundleId", "Version", "Name"}) {
            (void)reader.Find(property);
            try {
                (void)reader.Objects(property);
                (void)reader.Object(property);
            } catch (const JsonError&) {
            }
        }
    }
    return 0;
}
