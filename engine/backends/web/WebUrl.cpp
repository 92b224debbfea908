// The web build's WebAddress: the browser's own URL parser reads the address, as libcurl's does
// on the desktop.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/web/WebAddress.h"

namespace engine {
namespace {

// The JavaScript inside EM_JS and EM_ASM is not C++: the formatter would break it.
// clang-format off
// "scheme\nhost\nport" of an http(s) address (the scheme's default port when none is given),
// or an empty text.
EM_JS(char*, ParseWithUrl, (const char* text), {
    try {
        var u = new URL(UTF8ToString(text));
        var scheme = u.protocol.replace(":", "").toLowerCase();
        if (scheme !== "http" && scheme !== "https") return tikoNewText("");
        var host = u.hostname.toLowerCase();
        if (host.startsWith("[") && host.endsWith("]")) host = host.slice(1, -1);
        var port = u.port !== "" ? u.port : (scheme === "https" ? "443" : "80");
        return tikoNewText(scheme + "\n" + host + "\n" + port);
    } catch (e) {
        return tikoNewText("");
    }
});

}  // namespace

bool WebAddress::Parse(std::string_view url, WebAddress& out) {
    out = {};
    if (url.find('\0') != std::string_view::npos) return false;
    char* parsed = ParseWithUrl(std::string(url).c_str());
    const std::string text = parsed ? parsed : "";
    std::free(parsed);
    const size_t a = text.find('\n');
    const size_t b = a == std::string::npos ? a : text.find('\n', a + 1);
    if (b == std::string::npos) return false;
    out.scheme = text.substr(0, a);
    out.host = text.substr(a + 1, b - a - 1);
    out.port = std::atoi(text.c_str() + b + 1);
    if (out.host.empty() || out.port <= 0) {
        out = {};
        return false;
    }
    return true;
}

}  // namespace engine
// clang-format on
