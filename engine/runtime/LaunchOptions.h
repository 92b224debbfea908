#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The command line of `tiko`.
struct LaunchOptions {
    // What a real run can use. The screen's sides are also held to what the graphics device
    // renders, once it has started; the frame time keeps a one-second wait within 1000 frames.
    static constexpr int kMinScreenSide = 64, kMaxScreenSide = 8192;
    static constexpr float kMinDpi = 50, kMaxDpi = 1000;
    static constexpr int kMinSystemMemoryMB = 128, kMaxMemoryMB = 1 << 20;
    static constexpr float kMinFixedDt = 0.001f, kMaxFixedDt = 0.1f;

    bool headless = false;
    bool demo = false;
    std::optional<int> screenWidth, screenHeight;
    std::optional<float> dpi;
    std::optional<int> systemMemoryMB, graphicsMemoryMB;
    std::optional<std::string> model;
    std::optional<std::string> dataDir;
    std::optional<std::string> picturesDir;
    std::optional<std::string> assetsDir;
    uint32_t seed = 1;
    std::optional<std::string> date;
    std::optional<std::string> scene;
    std::optional<std::string> script;
    std::optional<std::string> clip;
    std::optional<float> fixedDt;
    bool help = false;
};

// Parses argv. On a bad option or value returns false with a one-line message in error.
bool ParseCommandLine(const std::vector<std::string>& args, LaunchOptions& out, std::string& error);
std::string UsageText();

}  // namespace engine
