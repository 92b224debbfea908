#include "engine/backends/headless/HeadlessGlBackend.h"

#include "engine/backends/headless/HeadlessGl.h"
#include "engine/graphics/DeviceFacts.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Screen.h"

namespace engine {

HeadlessGlBackend::~HeadlessGlBackend() {
    Stop();
}

bool HeadlessGlBackend::Start(const LaunchOptions& options, std::string& error) {
    if (!HeadlessBackend::Start(options, error)) return false;
    // A phone in portrait unless told otherwise.
    DeviceFacts::Apply(options, 1080, 1920, 320);
    std::string glError;
    if (!HeadlessGl::Init(Screen::width(), Screen::height(), &glError)) {
        error = "headless graphics: " + glError;
        return false;
    }
    return true;
}

void HeadlessGlBackend::Present() {
    // Nothing to show; finishing keeps the frame's GPU work inside the frame's time.
    GraphicsDevice::Finish();
}

void HeadlessGlBackend::Stop() {
    GraphicsDevice::Shutdown();
}

int HeadlessGlBackend::MaxScreenSide() const {
    return GraphicsDevice::MaxRenderSide();
}

}  // namespace engine
