/*
 * Sets the application's target frame rate once, on waking.
 */
#include "src/flow/SetFramerate.h"

#include "engine/core/Application.h"

namespace tiko {

void SetFramerate::Awake() {
    engine::Application::targetFrameRate = kTargetFrameRate;
}

}  // namespace tiko
