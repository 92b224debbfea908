#include "engine/backends/web/WebStream.h"

#include <emscripten.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/resources/AssetStream.h"
#include "engine/storage/File.h"

namespace engine {
namespace {

// The JavaScript inside EM_JS is not C++: the formatter would break it.
// clang-format off
EM_JS(int, StreamArrived, (), { return Module.tikoStreamArrived ? 1 : 0; });
// clang-format on

// The start pack lists the stream's files beside the resources folder.
constexpr const char* kStreamList = "/streamed.json";
constexpr const char* kResourcesPrefix = "Resources/";

}  // namespace

void WebStream::Start() {
    if (StreamArrived()) return;
    std::string text, error;
    if (!File::ReadAllText(Application::dataPath + kStreamList, text, &error)) return;
    std::vector<std::string> files;
    try {
        for (const auto& entry : Json::Parse(text)) {
            const auto path = entry.get<std::string>();
            if (path.rfind(kResourcesPrefix, 0) == 0)
                files.push_back(path.substr(std::char_traits<char>::length(kResourcesPrefix)));
        }
    } catch (const std::exception& e) {
        Log::Error(Format("The list of streamed assets is unreadable: {}", e.what()));
        return;
    }
    AssetStream::Expect(std::move(files));
}

}  // namespace engine

// The page's loader has written the stream's files.
extern "C" EMSCRIPTEN_KEEPALIVE void tiko_web_stream_arrived() {
    engine::AssetStream::Arrived();
}
