#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The command line of `tiko`.
struct LaunchOptions {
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
