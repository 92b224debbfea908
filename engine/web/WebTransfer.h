#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class WebRequestResult {
    InProgress,
    Success,
    ConnectionError,
    ProtocolError,
    DataProcessingError
};

// One transfer as the worker thread sees it. The inputs are fixed before it is handed over;
// the worker writes the outputs and hands it back through the completion queue, after which
// only the main thread reads them.
struct WebTransfer {
    // Inputs.
    std::string url;
    std::string method;  // "GET" or "POST"
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    long timeoutMs = 0;                      // the whole transfer, redirects included; 0: none
    long connectTimeoutMs = 15000;           // to reach the server
    long stallSeconds = 30;                  // given up when no byte arrives for this long
    size_t maxBodyBytes = size_t{16} << 20;  // after decompression
    int maxRedirects = 5;
    // file:// reads only regular files under these folders (the game's own).
    std::vector<std::string> fileFolders;

    // Set by the main thread when the request is abandoned; the worker drops it.
    std::atomic<bool> abandoned{false};

    // Outputs.
    WebRequestResult result = WebRequestResult::InProgress;
    long responseCode = 0;
    std::string statusLine;  // "HTTP/1.1 500 Internal Server Error"
    std::vector<std::pair<std::string, std::string>> responseHeaders;
    std::string responseBody;
    std::string error;
    // A redirect that was not followed; the main thread logs the error once.
    bool refused = false;
};

}  // namespace engine
