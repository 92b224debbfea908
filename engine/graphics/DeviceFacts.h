#pragma once

#include "engine/core/Application.h"
#include "engine/runtime/LaunchOptions.h"

namespace engine {

// Fills Screen, SystemInfo and the network reachability from the machine, then from the command
// line, which wins. screenWidth/Height are the backend's own screen size when the command line
// gives none.
struct DeviceFacts {
    static void Apply(const LaunchOptions& options, int screenWidth, int screenHeight, float dpi);
    // Total memory of this machine in MB, or 0 when unknown.
    static int MachineMemoryMB();
    // Whether this machine is on a network.
    static NetworkReachability MachineReachability();
};

}  // namespace engine
