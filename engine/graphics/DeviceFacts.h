#pragma once

#include "engine/runtime/LaunchOptions.h"

namespace engine {

// Fills Screen and SystemInfo from the machine, then from the command line, which wins.
// screenWidth/Height are the backend's own screen size when the command line gives none.
struct DeviceFacts {
    static void Apply(const LaunchOptions& options, int screenWidth, int screenHeight, float dpi);
    // Total memory of this machine in MB, or 0 when unknown.
    static int MachineMemoryMB();
};

}  // namespace engine
