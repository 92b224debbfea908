// The cross-promotion service's answers: any text is an app list, a tile record, or a
// JsonError; a record read is written back without trouble.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/JsonError.h"
#include "src/host/App.h"
#include "src/host/ServicePromoData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto apps = vumo::orvix::App::ListFromJson(text);
        (void)vumo::orvix::App::ListToJson(apps);
    } catch (const engine::JsonError&) {
    }
    try {
        auto tile = vumo::orvix::ServicePromoData::FromJson(text);
        (void)engine::Json::Compact(tile.ToJson());
    } catch (const engine::JsonError&) {
    }
    return 0;
}
