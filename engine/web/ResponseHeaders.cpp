#include "engine/web/ResponseHeaders.h"

#include <cctype>

namespace engine {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

bool SameHeaderName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool ResponseHeaders::AddLine(std::string_view raw) {
    total_ += raw.size();
    if (total_ > kMaxTotalBytes) return false;
    std::string_view line = Trim(raw);
    if (line.size() >= 5 && SameHeaderName(line.substr(0, 5), "HTTP/")) {
        // A new response (after a redirect or "100 Continue"): only the last one counts.
        statusLine_ = std::string(line);
        headers_.clear();
        return true;
    }
    size_t colon = line.find(':');
    if (line.empty() || colon == std::string_view::npos) return true;
    // A bare CR or a NUL inside a line could pass on as a line break wherever the value goes.
    if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return true;
    std::string_view name = Trim(line.substr(0, colon));
    std::string_view value = Trim(line.substr(colon + 1));
    if (name.empty()) return true;
    for (auto& [n, v] : headers_)
        if (SameHeaderName(n, name)) {
            v.append(", ").append(value);
            return true;
        }
    headers_.emplace_back(std::string(name), std::string(value));
    return true;
}

}  // namespace engine
