// The web build's WebWorker: HTTP(S) through the browser's fetch, file:// from the page's own
// file system. The rules are the desktop's: web addresses only, no step down from https on a
// redirect, a cap on the body, a time limit on the whole transfer and on a stalled one, and a
// clear error when any of them ends it.
#include <emscripten.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/ResourcePath.h"
#include "engine/web/WebAddress.h"
#include "engine/web/WebWorker.h"

namespace engine {
namespace {

// Shared by the worker's methods and the page's callback. A web request sits in active under its
// id while the browser works on it; anything with an outcome, good or bad, waits in finished until
// TakeFinished collects it. Ids count up and are not reused, so a late answer cannot land on a
// newer request.
struct Fetches {
    int nextId = 1;
    std::map<int, std::shared_ptr<WebTransfer>> active;
    std::vector<std::shared_ptr<WebTransfer>> finished;
};
Fetches& F() {
    static Fetches f;
    return f;
}

// Returns nothing, so a void caller can leave with "return Fail(...)" in one statement.
void Fail(WebTransfer& t, WebRequestResult result, std::string error) {
    t.result = result;
    t.error = std::move(error);
}

void ReadFile(WebTransfer& t) {
    std::string path = t.url.substr(7);  // after "file://"
    // Erases the 9 letters of the host but keeps the slash: "localhost/data/a.json" becomes
    // "/data/a.json", which then passes the absolute-path check below.
    if (path.rfind("localhost/", 0) == 0) path.erase(0, 9);
    if (t.method != "GET")
        return Fail(t, WebRequestResult::DataProcessingError, "Only GET reads a file:// address");
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos ||
        path.find("%00") != std::string::npos)
        return Fail(t, WebRequestResult::ConnectionError, "Malformed file:// address: " + t.url);
    // With an error code passed in, the file system calls report trouble here instead of throwing.
    std::error_code ec;
    bool inside = false;
    // One folder that holds the path is enough; with an empty folder list inside stays false and
    // the read is refused.
    for (const auto& folder : t.fileFolders)
        inside = inside || ResourcePath::IsInside(folder, path);
    if (!inside || std::filesystem::is_directory(path, ec))
        return Fail(t, WebRequestResult::ConnectionError,
                    "Cannot read " + path + ": only files in the game's folders are read");
    // For a missing file this sets ec, so the size test is skipped and the failed open below
    // reports the error. A file of exactly maxBodyBytes is still read.
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > t.maxBodyBytes)
        return Fail(
            t, WebRequestResult::DataProcessingError,
            Format("Cannot read {}: larger than the {} bytes allowed", path, t.maxBodyBytes));
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(t, WebRequestResult::ConnectionError,
                    "Cannot read " + path + ": " + std::strerror(ENOENT));
    t.responseBody.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    t.result = WebRequestResult::Success;
    // A file has no HTTP status; 200 lets a caller treat it like a successful web answer.
    t.responseCode = 200;
}

// The JavaScript inside EM_JS and EM_ASM is not C++: the formatter would break it.
// clang-format off
// Starts fetch(); the page calls tiko_fetch_done with the outcome. Headers go as "name\nvalue\n"
// pairs. Whole-transfer and stall limits abort the request through its AbortController.
EM_JS(void, tiko_fetch_start,
      (int id, const char* url, const char* method, const char* body, int bodyLength,
       const char* headers, int timeoutMs, int connectMs, int stallMs, double maxBytes),
      {
          var list = UTF8ToString(headers).split("\n");
          var h = new Headers();
          for (var i = 0; i + 1 < list.length; i += 2) h.append(list[i], list[i + 1]);
          var m = UTF8ToString(method);
          var init = {method : m, headers : h, redirect : "follow", credentials : "omit",
                      cache : "no-store"};
          if (m !== "GET") init.body = HEAPU8.slice(body, body + bodyLength);
          var ctrl = new AbortController();
          init.signal = ctrl.signal;
          var why = "";
          var timers = [];
          var stop = function(reason) { why = reason; ctrl.abort(); };
          if (timeoutMs > 0)
              timers.push(setTimeout(function() { stop("timeout"); }, timeoutMs));
          var stall = null;
          var arm = function(ms) {
              // Each call replaces the previous timer, so the limit counts from the latest sign of
              // progress. A limit of 0 just clears it.
              if (stall) clearTimeout(stall);
              if (ms > 0) stall = setTimeout(function() { stop("stall"); }, ms);
          };
          arm(connectMs);
          var done = function(status, statusText, headerText, bytes, finalUrl, error) {
              // Timers go first, so none can fire once the outcome is being handed over.
              timers.forEach(clearTimeout);
              if (stall) clearTimeout(stall);
              var n = bytes ? bytes.length : 0;
              // The extra byte keeps the allocation non-empty when there is no body. The copy
              // comes after _malloc because the heap may grow there, which replaces the HEAPU8
              // view.
              var p = _malloc(n + 1);
              if (n) HEAPU8.set(bytes, p);
              var s1 = tikoNewText(statusText), s2 = tikoNewText(headerText);
              var s3 = tikoNewText(finalUrl), s4 = tikoNewText(error);
              _tiko_fetch_done(id, status, s1, s2, p, n, s3, s4);
              // The callback copies what it keeps, so the buffers are freed as soon as it returns.
              _free(p); _free(s1); _free(s2); _free(s3); _free(s4);
          };
          fetch(UTF8ToString(url), init)
              .then(function(r) {
                  // The headers have arrived: the connect limit ends here and the stall limit
                  // takes over.
                  arm(stallMs);
                  var headerText = "";
                  // The browser gives header names in lower case, such as "content-type".
                  r.headers.forEach(function(v, k) { headerText += k + "\n" + v + "\n"; });
                  var chunks = [];
                  var total = 0;
                  var reader = r.body ? r.body.getReader() : null;
                  var finish = function() {
                      var all = new Uint8Array(total);
                      var at = 0;
                      chunks.forEach(function(c) { all.set(c, at); at += c.length; });
                      done(r.status, r.statusText, headerText, all, r.url, "");
                  };
                  // An answer without a body stream finishes with zero bytes.
                  if (!reader) return finish();
                  var pump = function() {
                      return reader.read().then(function(step) {
                          if (step.done) return finish();
                          total += step.value.length;
                          // Counted before the chunk is stored. With a cap of 10, chunks of 6 and
                          // 5 make 11 and end the transfer, while exactly 10 passes.
                          if (total > maxBytes) {
                              why = "size";
                              ctrl.abort();
                              throw new Error("size");
                          }
                          chunks.push(step.value);
                          arm(stallMs);
                          // Returning the next read keeps all of them in one promise chain, so a
                          // failure in a later chunk still reaches the catch below.
                          return pump();
                      });
                  };
                  return pump();
              })
              .catch(function(e) {
                  // An abort arrives here as an ordinary rejection; why, set before the abort,
                  // tells a limit from a network failure.
                  var text = why === 'timeout' ? 'timeout'
                           : why === 'stall'   ? 'stall'
                           : why === 'size'    ? 'size'
                                               : 'network:' + (e && e.message ? e.message : e);
                  done(0, "", "", null, "", text);
              });
      });

}  // namespace

// Reports no failure to the caller directly: a file read or a malformed address goes straight to
// finished, and a web request gets there through tiko_fetch_done.
void WebWorker::Submit(std::shared_ptr<WebTransfer> transfer) {
    Fetches& f = F();
    WebTransfer& t = *transfer;
    if (t.url.rfind("file://", 0) == 0) {
        ReadFile(t);
        f.finished.push_back(std::move(transfer));
        return;
    }
    WebAddress address;
    if (!WebAddress::Parse(t.url, address)) {
        Fail(t, WebRequestResult::ConnectionError, "Not a web address: " + t.url);
        f.finished.push_back(std::move(transfer));
        return;
    }
    std::string headers;
    for (const auto& [name, value] : t.headers) headers += name + "\n" + value + "\n";
    const int id = f.nextId++;
    // Registered before the fetch starts, since the callback finds the transfer by this id alone.
    f.active[id] = transfer;
    // The script copies the strings and the body before this call returns, so the local headers
    // text need not outlive it. The stall limit is converted from seconds: 30 becomes 30000 ms.
    tiko_fetch_start(id, t.url.c_str(), t.method.c_str(), t.body.data(),
                     static_cast<int>(t.body.size()), headers.c_str(),
                     static_cast<int>(t.timeoutMs), static_cast<int>(t.connectTimeoutMs),
                     static_cast<int>(t.stallSeconds * 1000), static_cast<double>(t.maxBodyBytes));
}

void WebWorker::Wake() {
    // Abandoned transfers are dropped when they finish; the browser's fetch runs on regardless.
}

std::vector<std::shared_ptr<WebTransfer>> WebWorker::TakeFinished() {
    std::vector<std::shared_ptr<WebTransfer>> out;
    // The swap empties the queue, so each finished transfer is handed out once.
    out.swap(F().finished);
    return out;
}

void WebWorker::Stop() {
    // The browser's requests are not aborted; their callbacks find no entry for their id and
    // return.
    F().active.clear();
    F().finished.clear();
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void tiko_fetch_done(int id, int status, const char* statusText,
                                                     const char* headers, const uint8_t* body,
                                                     int length, const char* finalUrl,
                                                     const char* error) {
    using namespace engine;
    Fetches& f = F();
    auto it = f.active.find(id);
    if (it == f.active.end()) return;
    // Taken out of the map before the erase, so the transfer stays alive for the rest of the
    // function.
    std::shared_ptr<WebTransfer> transfer = std::move(it->second);
    f.active.erase(it);
    if (transfer->abandoned) return;
    WebTransfer& t = *transfer;
    const std::string why = error;
    // The browser follows redirects by itself, so the rule is applied to the address it ended on,
    // before anything of the answer is copied into the transfer.
    WebAddress from, to;
    if (why == "timeout") {
        Fail(t, WebRequestResult::ConnectionError,
             Format("Request timeout: no answer within {} ms", t.timeoutMs));
    } else if (why == "stall") {
        Fail(t, WebRequestResult::ConnectionError, "Request timeout: the transfer stalled");
    } else if (why == "size") {
        Fail(t, WebRequestResult::DataProcessingError,
             Format("The answer is larger than the {} bytes allowed", t.maxBodyBytes));
    } else if (!why.empty()) {
        // Cuts at the first colon, so "network:Failed to fetch" shows as "Failed to fetch" and
        // colons in the browser's own message survive.
        Fail(t, WebRequestResult::ConnectionError, "Cannot connect to destination host (" +
                                                       why.substr(why.find(':') + 1) + ")");
    } else if (WebAddress::Parse(t.url, from) && WebAddress::Parse(finalUrl, to) &&
               !WebAddress::MayRedirect(from, to)) {
        Fail(t, WebRequestResult::ConnectionError, std::string("Redirect refused: ") + finalUrl);
    } else {
        t.responseCode = status;
        t.statusLine = Format("HTTP/1.1 {} {}", status, statusText);
        const std::string text = headers;
        // For "a\n1\nb\n2\n" the first round finds breaks at 1 and 3, stores a = 1 and goes on at
        // 4. A name without a complete value ends the loop.
        for (size_t at = 0; at < text.size();) {
            const size_t a = text.find('\n', at);
            const size_t b = a == std::string::npos ? a : text.find('\n', a + 1);
            if (b == std::string::npos) break;
            t.responseHeaders.emplace_back(text.substr(at, a - at), text.substr(a + 1, b - a - 1));
            at = b + 1;
        }
        t.responseBody.assign(reinterpret_cast<const char*>(body), static_cast<size_t>(length));
        // An error status still keeps its headers and body, so the caller can read the server's
        // explanation.
        if (status >= 400) {
            t.result = WebRequestResult::ProtocolError;
            t.error = Format("HTTP/1.1 {} {}", status, statusText);
        } else {
            t.result = WebRequestResult::Success;
        }
    }
    // The reference t stays valid after the move, which passes on ownership without moving the
    // transfer itself.
    f.finished.push_back(std::move(transfer));
}
// clang-format on
