// What a web server sends before its body: header lines (one per callback, as libcurl hands
// them over) and the address of a redirect. Headers stay within their cap, names and values
// hold no line breaks, and a redirect hop obeys the address rule.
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
    // The first line as a redirect's address, from a service elsewhere and from one on this
    // machine: every hop is HTTPS or plain HTTP to this machine, never down from HTTPS.
    engine::WebAddress secure, local, to;
    engine::WebAddress::Parse("https://promo.example/api", secure);
    engine::WebAddress::Parse("http://127.0.0.1:8642/api", local);
    while (!firstLine.empty() && (firstLine.back() == '\n' || firstLine.back() == '\r'))
        firstLine.remove_suffix(1);
    if (engine::WebAddress::Parse(firstLine, to)) {
        if (to.scheme != "http" && to.scheme != "https") std::abort();
        if (to.host.empty()) std::abort();
        if (engine::WebAddress::MayRedirect(secure, to) && to.scheme != "https") std::abort();
        bool here = engine::WebAddress::IsThisMachine(to.host);
        if (engine::WebAddress::MayRedirect(local, to) != (to.scheme == "https" || here))
            std::abort();
        if (engine::WebAddress::IsAllowed(to) != (to.scheme == "https" || here)) std::abort();
        // This machine by name or as 127.x.y.z, nothing that merely starts like it.
        if (here && to.host != "localhost" && to.host != "[::1]" && to.host != "::1" &&
            to.host.rfind("127.", 0) != 0)
            std::abort();
    }
    return 0;
}
