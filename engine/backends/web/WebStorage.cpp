#include "engine/backends/web/WebStorage.h"

#include <emscripten.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/PlayerLoop.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/BackgroundFileWriter.h"

namespace engine {
namespace {

uint64_t g_flushed = 0;
std::set<std::string> g_offered;

// The JavaScript inside EM_JS and EM_ASM is not C++: the formatter would break it.
// clang-format off
EM_JS(void, OfferDownload, (const char* file, const char* name), {
    var path = UTF8ToString(file);
    var data = FS.readFile(path);
    var url = URL.createObjectURL(new Blob([data], {type : "image/png"}));
    var a = document.createElement("a");
    a.href = url;
    a.download = UTF8ToString(name);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
    if (Module.onPictureSaved) Module.onPictureSaved(path);
});

// New pictures in the album folders become downloads, once each.
void OfferNewPictures() {
    std::error_code ec;
    const std::filesystem::path root = Application::picturesPath;
    if (root.empty() || !std::filesystem::is_directory(root, ec)) return;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string path = it->path().string();
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || g_offered.count(path)) continue;
        g_offered.insert(path);
        OfferDownload(path.c_str(), name.c_str());
    }
}

void AfterFrame() {
    const uint64_t commits = AtomicFile::commits();
    // While the background writer is at work its temporaries come and go; the folder is read
    // once they are in place.
    if (commits == g_flushed || BackgroundFileWriter::pending() > 0) return;
    g_flushed = commits;
    EM_ASM(Module.tikoFlush());
    OfferNewPictures();
}

}  // namespace

void WebStorage::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    g_flushed = AtomicFile::commits();
    PlayerLoop::AddHook(FramePhase::AfterFrame, AfterFrame, 1000);
}

bool WebStorage::Settled() {
    return BackgroundFileWriter::pending() == 0 && AtomicFile::commits() == g_flushed &&
           EM_ASM_INT(return Module.tikoSyncing || Module.tikoSyncAgain ? 0 : 1) != 0;
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE int tiko_web_settled() { return engine::WebStorage::Settled(); }
// clang-format on
