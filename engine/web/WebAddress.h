#pragma once

#include <string>
#include <string_view>

namespace engine {

// The parts of a web address that decide where a request may go.
struct WebAddress {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // lower case
    int port = 0;        // the scheme's default when none is written

    // False when the text is not an http or https address with a host.
    static bool Parse(std::string_view url, WebAddress& out);

    // Whether the host is this machine: "localhost", 127.0.0.0/8 or [::1].
    static bool IsThisMachine(std::string_view host);
    // The rule every address of a request obeys, the first and each redirect: HTTPS, or plain
    // HTTP to this machine only.
    static bool IsAllowed(const WebAddress& address);
    // Whether a redirect from one address to another may be followed: an allowed address, and
    // never from https down to plain http. Empty when it may; else why not.
    static std::string WhyNotRedirect(const WebAddress& from, const WebAddress& to);
    static bool MayRedirect(const WebAddress& from, const WebAddress& to) {
        return WhyNotRedirect(from, to).empty();
    }
    // A redirect to another host (or port, or scheme) must not carry the caller's headers, which
    // may hold keys meant for the first host only.
    static bool SameOrigin(const WebAddress& a, const WebAddress& b) {
        return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
    }
};

}  // namespace engine
