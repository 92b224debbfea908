/*
 * Holds the rules for where a request may go, applied to addresses already split into a lower-case
 * scheme and host. The rule for a single address rests on the test for this machine, and the rule
 * for a redirect puts two refusals of its own before that one, so the reason given is the first
 * that fits.
 */
#include "engine/web/WebAddress.h"

#include <charconv>

namespace engine {

bool WebAddress::IsThisMachine(std::string_view host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.0.0.0/8 written as four decimal parts; the parser has made other spellings decimal,
    // and anything else it left alone is not this machine.
    int parts = 0;
    std::string_view rest = host;
    while (!rest.empty()) {
        size_t dot = rest.find('.');
        std::string_view part = rest.substr(0, dot);
        int value = -1;
        auto r = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || part.size() > 3 || r.ec != std::errc() ||
            r.ptr != part.data() + part.size() || value > 255)
            return false;
        if (parts == 0 && value != 127) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
        // A dot with nothing after it, as in "127.0.0.1.", is refused.
        if (rest.empty()) return false;
    }
    return parts == 4;
}

bool WebAddress::IsAllowed(const WebAddress& a) {
    if (a.host.empty()) return false;
    if (a.scheme == "https") return true;
    return a.scheme == "http" && IsThisMachine(a.host);
}

std::string WebAddress::WhyNotRedirect(const WebAddress& from, const WebAddress& to) {
    if (to.scheme != "http" && to.scheme != "https") return "it is not a web address";
    if (from.scheme == "https" && to.scheme == "http")
        return "it goes down from HTTPS to plain HTTP";
    if (!IsAllowed(to)) return "only HTTPS, or plain HTTP to this machine, is asked";
    return "";
}

}  // namespace engine
