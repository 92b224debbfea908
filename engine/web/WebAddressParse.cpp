// The desktop's reading of a web address, by libcurl's own URL parser, which its transfers use
// too; the web build reads addresses with the browser's (engine/backends/web/WebUrl.cpp).
#include <curl/curl.h>

#include <cctype>
#include <charconv>

#include "engine/web/WebAddress.h"

namespace engine {
namespace {

std::string Lower(const char* s) {
    std::string out(s ? s : "");
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

bool WebAddress::Parse(std::string_view url, WebAddress& out) {
    out = {};
    if (url.find('\0') != std::string_view::npos) return false;
    CURLU* u = curl_url();
    if (!u) return false;
    std::string text(url);
    bool ok = curl_url_set(u, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    ok = ok && curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
    ok = ok && curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK;
    ok = ok && curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK;
    if (ok) {
        out.scheme = Lower(scheme);
        out.host = Lower(host);
        std::string_view p(port);
        auto r = std::from_chars(p.data(), p.data() + p.size(), out.port);
        ok = r.ec == std::errc() && r.ptr == p.data() + p.size() && !out.host.empty() &&
             (out.scheme == "http" || out.scheme == "https");
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(u);
    if (!ok) out = {};
    return ok;
}

}  // namespace engine
