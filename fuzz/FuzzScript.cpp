// Scripts of `tiko --script`: any text loads or gives a script error naming what is wrong;
// nothing else escapes (the runtime turns the error into exit code 2).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/gestures/TouchSteps.h"
#include "engine/graphics/ScreenshotStep.h"
#include "engine/runtime/ScriptRunner.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterTouchScriptSteps();
    engine::ScreenshotStep::Register();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::ScriptRunner runner;
    std::string error;
    bool loaded = runner.Load(text, error);
    if (!loaded && error.empty()) std::abort();
    return 0;
}
