#pragma once

#include <memory>
#include <optional>

#include "src/platform/PlatformData.h"

namespace vumo::platform {

// The one reader of the build's platform data: the text resource "PlatformData" (the file
// "PlatformData.json" in the resources folder), read once per process.
class PlatformAPI {
  public:
    static constexpr const char* kResourceName = "PlatformData";

    // Created on first use under a class-wide lock.
    static PlatformAPI& Instance();

    // The record; the first call reads the resource. A missing or unreadable file gives the
    // defaults (a build that offers nothing) with one line in the log: the game goes on
    // without its host services rather than stopping.
    const PlatformData& GetRuntimePlatformData();

    // Tests and tools: use this record instead of the resource (until the process state is
    // reset).
    void UseRuntimePlatformData(PlatformData data);

  private:
    PlatformAPI() = default;
    std::optional<PlatformData> data_;
};

}  // namespace vumo::platform
