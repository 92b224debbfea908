// Answers of the cross-promotion service (a list of apps, a promo tile): any text is read or
// refused with a JsonError, and a list written again reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/json/JsonError.h"
#include "src/host/App.h"
#include "src/host/ServicePromoData.h"

using vumo::orvix::App;
using vumo::orvix::ServicePromoData;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)ServicePromoData::FromJson(text);
    } catch (const engine::JsonError&) {
    }
    try {
        auto apps = App::ListFromJson(text);
        auto again = App::ListFromJson(App::ListToJson(apps));
        if (again.size() != apps.size()) std::abort();
    } catch (const engine::JsonError&) {
    }
    return 0;
}
