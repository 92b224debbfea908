// What a web server sends before its body: header lines (one per callback, as libcurl hands
// them over) and the address of a redirect. Headers stay within their cap, names and values
// hold no line breaks, and a redirect is judged without error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/web/ResponseHeaders.h"
#include "engine/web/WebAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ResponseHeaders headers;
    size_t total = 0;
    std::string_view firstLine;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line =
            text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
        text.remove_prefix(line.size());
        if (firstLine.empty()) firstLine = line;
        total += line.size();
        bool kept = headers.AddLine(line);
        if (kept != (total <= engine::ResponseHeaders::kMaxTotalBytes)) std::abort();
        if (!kept) break;
    }
    for (const auto& [name, value] : headers.headers()) {
        if (name.empty() || name.find_first_of("\r\n") != std::string::npos ||
            value.find_first_of("\r\n") != std::string::npos)
            std::abort();
    }
    // The first line as a redirect's address.
    engine::WebAddress from, to;
    engine::WebAddress::Parse("https://promo.example/api", from);
    if (engine::WebAddress::Parse(firstLine, to)) {
        if (to.scheme != "http" && to.scheme != "https") std::abort();
        if (engine::WebAddress::MayRedirect(from, to) && to.scheme != "https") std::abort();
    }
    return 0;
}
