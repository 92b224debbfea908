#include "engine/backends/web/WebFileSystem.h"

#include <emscripten.h>

namespace engine {
namespace {

// The JavaScript inside EM_JS and EM_ASM is not C++: the formatter would break it.
// clang-format off
EM_JS(void, MendRename, (), {
    if (FS.tikoRenameMended) return;
    FS.tikoRenameMended = true;
    var rename = FS.rename;
    FS.rename = function(oldPath, newPath) {
        var replaced = null;
        try { replaced = FS.lookupPath(newPath).node; } catch (e) {}
        rename(oldPath, newPath);
        if (!replaced || FS.isDir(replaced.mode)) return;
        var now = null;
        try { now = FS.lookupPath(newPath).node; } catch (e) {}
        if (now !== replaced) FS.hashRemoveNode(replaced);
    };
});
// clang-format on

}  // namespace

void WebFileSystem::Install() {
    MendRename();
}

}  // namespace engine
