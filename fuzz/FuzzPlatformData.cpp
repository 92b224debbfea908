// The build's platform data and product information: any text is a record or a JsonError.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/json/JsonError.h"
#include "src/platform/PlatformData.h"
#include "src/platform/PlatformSettingsMultiplexer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Declared outside the try so the product lookup below has a record even when the first parse
    // throws; it then gets the default-constructed one.
    vumo::platform::PlatformData platform;
    try {
        platform = vumo::platform::PlatformData::FromJson(text);
        (void)platform.ToString();
    } catch (const engine::JsonError&) {
    }
    // The same text is tried as product information whether or not it was accepted as platform
    // data.
    try {
        auto products = vumo::platform::PlatformSettingsMultiplexer::FromJson(text);
        (void)products->GetProductInfoFromPlatformData(platform);
    } catch (const engine::JsonError&) {
    } catch (const std::runtime_error&) {
    }
    return 0;
}
