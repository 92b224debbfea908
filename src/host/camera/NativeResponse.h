#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "src/host/camera/AccessState.h"
#include "src/host/camera/LoadState.h"
#include "src/host/camera/SaveState.h"

namespace vumo::camera {

// One answer of the host's camera plug-in, a JSON object such as {"status": "Success"} or
// {"status": "Success", "payload": "/sdcard/DCIM/x.png"}. The status names a member of the
// answer's enumeration exactly (letter case counts) or gives its number.
struct NativeResponse {
    std::string status;   // empty when missing
    std::string payload;  // empty when missing
    // Why the text was not a usable answer; empty when it was.
    std::string error;

    static NativeResponse Parse(std::string_view json);

    // The status as a member; nothing for a missing or unknown status.
    std::optional<SaveState> saveState() const;
    std::optional<LoadState> loadState() const;
    std::optional<AccessState> accessState() const;
};

}  // namespace vumo::camera
