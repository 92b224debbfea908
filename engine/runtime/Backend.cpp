/*
 * Takes the headless frame length from the options, otherwise keeping 1/60 second.
 */
#include "engine/runtime/Backend.h"

namespace engine {

bool HeadlessBackend::Start(const LaunchOptions& options, std::string&) {
    if (options.fixedDt) frameTime_ = *options.fixedDt;
    return true;
}

}  // namespace engine
