/*
 * Implements the "screenshot" script step and the helpers it uses. Register hands the script
 * runner a factory that checks the file name and makes a Step. Its Tick holds the script back
 * until a frame has been drawn, then captures the screen as PNG bytes and writes them to the path.
 */
#include "engine/graphics/ScreenshotStep.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

class Step : public ScriptStep {
  public:
    explicit Step(std::string path) : path_(std::move(path)) {}
    bool Tick(ScriptContext&) override {
        if (!GraphicsDevice::IsReady())
            throw ScriptError("screenshot: there is no graphics device in this run");
        // Steps run before a frame: wait until one has been drawn.
        if (GraphicsDevice::renderedFrames() == 0) return false;
        // An empty result stands for a failed read or encoding; both end the step with the same
        // error.
        std::vector<uint8_t> png = ScreenshotStep::CaptureScreenPNG();
        if (png.empty()) throw ScriptError("screenshot: cannot read the screen");
        std::string error;
        if (!ScreenshotStep::WriteFileAtomically(path_, png, error))
            throw ScriptError("screenshot: " + error);
        Log::Info("Screenshot written to " + path_);
        return true;
    }

  private:
    std::string path_;
};

}  // namespace

std::vector<uint8_t> ScreenshotStep::CaptureScreenPNG() {
    int w = 0, h = 0;
    std::vector<Color32> pixels = GraphicsDevice::ReadScreen(w, h);
    // ReadScreen fills w and h along with the pixels, so they are used only once there are pixels.
    if (pixels.empty()) return {};
    // The screen has no meaningful alpha: save what a viewer sees.
    return ImageCodec::EncodePNG(pixels.data(), w, h, 3);
}

bool ScreenshotStep::WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                                         std::string& error) {
    std::filesystem::path target(path);
    std::error_code ec;
    // This overload reports through ec instead of throwing. ec is not looked at: the result of
    // WriteBytes alone decides what the caller gets.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    return AtomicFile::WriteBytes(path, bytes, &error);
}

void ScreenshotStep::Register() {
    ScriptRunner::RegisterStep(
        "screenshot", [](const nlohmann::json& value) -> std::unique_ptr<ScriptStep> {
            // Checked when the step is made, so a wrong value is reported before any Tick.
            if (!value.is_string() || value.get<std::string>().empty())
                throw ScriptError("\"screenshot\" expects a file name such as \"out.png\"");
            return std::make_unique<Step>(value.get<std::string>());
        });
}

}  // namespace engine
