// What a test driving the page from outside reads through the page's JavaScript: the state
// dump the game writes in scripted runs, and where on the canvas a named object is, so that
// the test can touch it as a player would (real touch events, not calls into the game).
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/gestures/TouchSteps.h"
#include "engine/graphics/Screen.h"
#include "engine/runtime/StateDump.h"
#include "engine/storage/BackgroundFileWriter.h"

namespace {

// A copy the page frees with _free.
char* Copy(const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

}  // namespace

// The state dump as JSON text.
extern "C" EMSCRIPTEN_KEEPALIVE char* tiko_web_dump() {
    return Copy(engine::StateDump::Build().dump());
}

// A script point ("HeadCollider" or {"object": ..., "offset": [dx, dy]}) in screen pixels, as
// {"x": .., "y": .., "width": .., "height": ..} (origin bottom-left), or {"error": ...}.
extern "C" EMSCRIPTEN_KEEPALIVE char* tiko_web_point(const char* point) {
    try {
        const auto p = engine::ScriptPoint::Parse(nlohmann::json::parse(point), "point").Resolve();
        return Copy(nlohmann::json{{"x", p.x},
                                   {"y", p.y},
                                   {"width", engine::Screen::width()},
                                   {"height", engine::Screen::height()}}
                        .dump());
    } catch (const std::exception& e) {
        return Copy(nlohmann::json{{"error", e.what()}}.dump());
    }
}

// The longest share of one frame the file writer took since the last call (no threads).
extern "C" EMSCRIPTEN_KEEPALIVE double tiko_web_longest_save_slice_ms() {
    return engine::BackgroundFileWriter::longestSliceMs(true);
}
