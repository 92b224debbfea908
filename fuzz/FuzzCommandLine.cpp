// The command line: arguments separated by NUL bytes. Every option is read or refused with a
// message; what is read is in range (no NaN or infinite frame time or density).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/runtime/LaunchOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    engine::LaunchOptions options;
    std::string error;
    if (!engine::ParseCommandLine(args, options, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (options.fixedDt &&
        !(std::isfinite(*options.fixedDt) && *options.fixedDt > 0.0f && *options.fixedDt <= 1.0f))
        std::abort();
    if (options.dpi && !(std::isfinite(*options.dpi) && *options.dpi > 0.0f)) std::abort();
    if (options.screenWidth && (*options.screenWidth <= 0 || *options.screenHeight <= 0))
        std::abort();
    (void)engine::UsageText();
    return 0;
}
