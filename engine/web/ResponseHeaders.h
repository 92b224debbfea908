#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Header names (and the "HTTP/" of a status line) compare without regard to case.
bool SameHeaderName(std::string_view a, std::string_view b);

// The header lines of an HTTP response as a server sends them, one callback per line. Only the
// last response counts (after "100 Continue" or a redirect); repeated names are joined with
// ", ". A line holding a bare CR or a NUL is ignored. A server can send without end, so the
// whole is capped.
class ResponseHeaders {
  public:
    static constexpr size_t kMaxTotalBytes = 256 * 1024;

    // False once the lines so far exceed kMaxTotalBytes (the transfer is then given up).
    bool AddLine(std::string_view line);

    const std::string& statusLine() const { return statusLine_; }
    std::vector<std::pair<std::string, std::string>>& headers() { return headers_; }
    const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }

  private:
    std::string statusLine_;
    std::vector<std::pair<std::string, std::string>> headers_;
    size_t total_ = 0;
};

}  // namespace engine
