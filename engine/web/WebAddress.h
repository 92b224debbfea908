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

    // Whether a redirect from one address to another may be followed: web addresses only, and
    // never from https down to plain http.
    static bool MayRedirect(const WebAddress& from, const WebAddress& to);
    // A redirect to another host (or port, or scheme) must not carry the caller's headers, which
    // may hold keys meant for the first host only.
    static bool SameOrigin(const WebAddress& a, const WebAddress& b) {
        return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
    }
};

}  // namespace engine
