// The camera plug-in's answers (text the host sends): any text is an answer or a reason, and a
// status is a member of its enumeration or nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "src/host/camera/NativeResponse.h"

using vumo::camera::NativeResponse;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    NativeResponse r = NativeResponse::Parse(text);
    if (r.error.empty() && r.status.empty()) std::abort();  // an answer always has a status
    if (auto s = r.saveState(); s && (static_cast<int>(*s) < 0 || static_cast<int>(*s) > 3))
        std::abort();
    if (auto s = r.loadState(); s && (static_cast<int>(*s) < 0 || static_cast<int>(*s) > 3))
        std::abort();
    if (auto s = r.accessState(); s && (static_cast<int>(*s) < 0 || static_cast<int>(*s) > 2))
        std::abort();
    return 0;
}
