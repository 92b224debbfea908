#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The script step {"screenshot": "out.png"}: writes the frame the screen shows as a PNG.
struct ScreenshotStep {
    static void Register();
    // The screen as PNG bytes; empty without a device.
    static std::vector<uint8_t> CaptureScreenPNG();
    // Writes bytes through a temporary file in the same folder; false with a reason.
    static bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                                    std::string& error);
};

}  // namespace engine
