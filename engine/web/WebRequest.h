#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/web/WebTransfer.h"

namespace engine {

// A web request: file:// reads and HTTP(S) GET and POST. A worker thread does the transfer;
// the main loop observes completion at the start of a frame (PollCompleted, a frame hook), so
// a request never changes in the middle of a frame. A routine waits with
// co_await WaitUntil([r] { return r->isDone(); }).
//
// What a hostile server or address cannot do: certificates are verified; every address, the
// first and each redirect (at most five), is HTTPS or plain HTTP to this machine, a redirect
// never goes from https down to http, one to another origin does not take the caller's headers
// with it, and a body is sent again (307, 308) only to its own origin, a refused address ending
// the request with one log line; a server that does not answer within 15 s or sends nothing
// for 30 s is given up; a body is at most 16 MiB after decompression unless the caller allows
// more; header values cannot hold line breaks; file:// reads only regular files inside the
// game's folders (assets, documents, pictures) and refuses an escaped NUL.
class WebRequest {
  public:
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                            std::string contentType = "application/json");
    ~WebRequest();  // abandons a transfer still in flight
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return transfer_->url; }
    const std::string& method() const { return transfer_->method; }
    // Before Send. A name or value with a line break or NUL (or a name with a colon or a
    // space) is refused with a log line: it would write headers of its own.
    void SetRequestHeader(std::string name, std::string value);
    // Seconds for the whole transfer; 0 (the default) has no overall limit, the connect and
    // stall limits still hold.
    void SetTimeout(float seconds);
    // Seconds to reach the server, and seconds without a byte before giving up (> 0).
    void SetConnectTimeout(float seconds);
    void SetStallTimeout(float seconds);
    // The largest body taken (after decompression); a larger one fails the request.
    void SetMaxBodyBytes(size_t bytes);

    // Starts the transfer. A request is sent once.
    void Send();
    // Gives up on the transfer: it is done at once with the error "Request aborted".
    void Abort();
    // Abort and free what it holds (the body).
    void Dispose();

    bool isDone() const { return done_; }
    WebRequestResult result() const {
        return done_ ? transfer_->result : WebRequestResult::InProgress;
    }
    // 0 until a response arrives (and for connection failures).
    long responseCode() const { return done_ ? transfer_->responseCode : 0; }
    // Empty on success. For HTTP error statuses the status line ("HTTP/1.1 500 Internal Server
    // Error"); for connection failures what went wrong.
    const std::string& error() const;
    // Header names as the server wrote them, in order; repeated names joined with ", ".
    const std::vector<std::pair<std::string, std::string>>& GetResponseHeaders() const;
    // The value of a header, name matched without regard to case.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    // The body as received (text, or bytes read through data()).
    const std::string& text() const;
    std::vector<uint8_t> data() const;

    // Moves finished transfers into their requests. The frame hook calls it at the start of
    // every frame; tests without frames may call it directly.
    static void PollCompleted();
    // Abandons every request in flight and stops the worker (shutdown).
    static void AbandonAll();
    // Adds the frame hook that calls PollCompleted (also done by the first Send).
    static void InstallPolling();

  private:
    WebRequest(std::string url, std::string method);

    std::shared_ptr<WebTransfer> transfer_;
    bool sent_ = false;
    bool done_ = false;
};

}  // namespace engine
