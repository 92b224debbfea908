// The command line: arguments separated by NUL bytes. Every option is read or refused with a
// message; what is read is within the range a real run can use.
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
    using O = engine::LaunchOptions;
    if (options.fixedDt &&
        !(*options.fixedDt >= O::kMinFixedDt && *options.fixedDt <= O::kMaxFixedDt))
        std::abort();
    if (options.dpi && !(*options.dpi >= O::kMinDpi && *options.dpi <= O::kMaxDpi)) std::abort();
    auto side = [](int n) { return n >= O::kMinScreenSide && n <= O::kMaxScreenSide; };
    if (options.screenWidth.has_value() != options.screenHeight.has_value()) std::abort();
    if (options.screenWidth && (!side(*options.screenWidth) || !side(*options.screenHeight)))
        std::abort();
    if (options.systemMemoryMB &&
        (*options.systemMemoryMB < O::kMinSystemMemoryMB ||
         *options.systemMemoryMB > O::kMaxMemoryMB || *options.graphicsMemoryMB < 0 ||
         *options.graphicsMemoryMB > O::kMaxMemoryMB))
        std::abort();
    (void)engine::UsageText();
    return 0;
}
