/*
 * Carries out transfers on one background thread, started by the first submission. The main thread
 * puts transfers in an incoming queue and wakes the thread, which reads file addresses directly
 * and drives HTTP ones together through a libcurl multi handle. Each HTTP hop has its own easy
 * handle; when it ends, its outcome is written to the transfer, and a redirect that passes the
 * checks starts another hop with the same state. Finished transfers go to a second queue that the
 * main thread empties. One mutex guards both queues and the stop flag, and is not held during
 * network or file work.
 */
#include "engine/web/WebWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/ResourcePath.h"
#include "engine/storage/File.h"
#include "engine/web/ResponseHeaders.h"
#include "engine/web/WebAddress.h"

namespace engine {
namespace {

// One transfer in flight, with what changes as it follows redirects (the worker's alone: the
// main thread keeps reading the transfer's own address).
struct Active {
    // Shared ownership keeps the transfer alive for the worker even when its request is destroyed
    // midway.
    std::shared_ptr<WebTransfer> transfer;
    std::string url;
    std::string method;
    bool sendBody = false;
    std::vector<std::pair<std::string, std::string>> headers;
    int redirects = 0;
    // Taken once and kept across hops, so the overall time limit covers the whole chain of
    // redirects.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    ResponseHeaders response;
    bool bodyTooLarge = false;
    bool headersTooLarge = false;
    // libcurl uses this list without copying it, so it has to last as long as the hop's transfer
    // and be freed by hand.
    curl_slist* headerList = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
};

struct Worker {
    // Guards incoming, finished and stopping, and the starting of the thread. The multi handle is
    // driven by the worker alone; other threads only wake it while the worker runs.
    std::mutex mutex;
    std::vector<std::shared_ptr<WebTransfer>> incoming;
    std::vector<std::shared_ptr<WebTransfer>> finished;
    std::thread thread;
    CURLM* multi = nullptr;
    bool stopping = false;

    // The thread must be joined here, since destroying a joinable std::thread ends the program.
    ~Worker() { StopThread(); }
    void StopThread();
};

Worker& W() {
    static Worker w;
    return w;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

const char* ReasonPhrase(long code) {
    switch (code) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 413:
            return "Payload Too Large";
        case 415:
            return "Unsupported Media Type";
        case 422:
            return "Unprocessable Entity";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return code >= 500 ? "Server Error" : "Client Error";
    }
}

// The status line as the error text; HTTP/2 sends no reason phrase, so one is added.
std::string StatusError(const WebTransfer& t) {
    std::string line = t.statusLine;
    if (line.empty()) line = "HTTP/1.1 " + std::to_string(t.responseCode);
    // The stored line is trimmed, so "HTTP/2 404" has one space and becomes "HTTP/2 404 Not
    // Found", while a line with its own phrase has at least two and is left as it is.
    if (std::count(line.begin(), line.end(), ' ') < 2)
        line += std::string(" ") + ReasonPhrase(t.responseCode);
    return line;
}

// Returning fewer bytes than were offered makes libcurl fail the transfer with a general write
// error; the flag set here lets Finish tell an oversized body from other failures.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* a = static_cast<Active*>(user);
    WebTransfer& t = *a->transfer;
    if (t.abandoned.load(std::memory_order_relaxed)) return 0;  // ends the transfer
    size_t n = size * count;
    // Compares with the room left instead of adding to the size, so nothing can wrap around. With
    // a limit of 100 and 90 bytes held, 10 more fit and 11 do not.
    if (n > t.maxBodyBytes - std::min(t.maxBodyBytes, t.responseBody.size())) {
        a->bodyTooLarge = true;
        return 0;
    }
    t.responseBody.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* a = static_cast<Active*>(user);
    if (!a->response.AddLine(std::string_view(data, size * count))) {
        // As with the body, the flag tells Finish why the transfer stopped. The count starts
        // afresh with each hop.
        a->headersTooLarge = true;
        return 0;
    }
    return size * count;
}

// An address as a log line may show it: control bytes escaped, at most 300 bytes.
std::string Shown(std::string_view url) {
    std::string out;
    for (char c : url.substr(0, 300)) {
        // The byte is made unsigned so that the shift and mask below give two valid digits: a line
        // feed, 0x0A, is shown as "%0A".
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            out += Format("%{}{}", "0123456789ABCDEF"[u >> 4], "0123456789ABCDEF"[u & 15]);
        else
            out += c;
    }
    if (url.size() > 300) out += "...";
    return out;
}

std::string PercentDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Both digits must be there; a lone "%" or one followed by other characters is copied
        // unchanged.
        if (s[i] == '%' && i + 2 < s.size() &&
            std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

void ReadFile(WebTransfer& t) {
    std::string_view rest = std::string_view(t.url).substr(7);  // after "file://"
    if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
    if (t.method != "GET") {
        t.result = WebRequestResult::DataProcessingError;
        t.error = "Only GET reads a file:// address";
        return;
    }
    // An escaped NUL would end the path early: "x%00.png" must not read "x".
    if (rest.empty() || rest[0] != '/' || rest.find('\0') != std::string_view::npos ||
        PercentDecode(rest).find('\0') != std::string::npos) {
        t.result = WebRequestResult::ConnectionError;
        t.error = "Malformed file:// address: " + t.url;
        return;
    }
    // Callers build these addresses from plain paths; an escaped one is decoded when the plain
    // reading names no file.
    std::string path(rest);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && path.find('%') != std::string::npos)
        path = PercentDecode(path);
    if (std::filesystem::is_directory(path, ec)) {
        t.result = WebRequestResult::ConnectionError;
        t.error = "Cannot read " + path + ": it is a folder";
        return;
    }
    // Tested after any decoding, on the very string that is opened below. With no folders listed,
    // nothing counts as inside.
    bool inside = false;
    for (const auto& folder : t.fileFolders)
        inside = inside || ResourcePath::IsInside(folder, path);
    if (!inside) {
        t.result = WebRequestResult::ConnectionError;
        t.error = std::filesystem::exists(path, ec)
                      ? "Cannot read " + path + ": only files in the game's folders are read"
                      : "Cannot read " + path + ": " + std::strerror(ENOENT);
        return;
    }
    std::string error;
    File::Problem problem = File::Problem::None;
    if (!File::ReadAllText(path, t.responseBody, &error, t.maxBodyBytes, &problem)) {
        t.result = problem == File::Problem::TooLarge ? WebRequestResult::DataProcessingError
                                                      : WebRequestResult::ConnectionError;
        t.error =
            problem == File::Problem::TooLarge
                ? Format("Cannot read {}: larger than the {} bytes allowed", path, t.maxBodyBytes)
                : "Cannot read " + error;
        return;
    }
    // A file has no status of its own; 200 lets callers treat it like a successful HTTP answer.
    t.responseCode = 200;
    t.result = WebRequestResult::Success;
}

// Milliseconds left of the whole transfer's time-out; 0 without one, -1 when it has run out.
long RemainingMs(const Active& a) {
    if (a.transfer->timeoutMs <= 0) return 0;
    auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - a.started)
                     .count();
    long left = a.transfer->timeoutMs - static_cast<long>(spent);
    // Zero already means that there is no limit, so a limit just used up must give -1: of 5000 ms,
    // 4200 spent leaves 800, and 5000 spent gives -1.
    return left > 0 ? left : -1;
}

// The handle keeps pointers to the Active, its error text and the transfer's body, so the Active
// must stay at the same address until the handle is cleaned up. The map holds it by unique_ptr,
// which allows ownership to move without moving the object.
CURL* MakeEasy(Active& a) {
    WebTransfer& t = *a.transfer;
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    curl_easy_setopt(easy, CURLOPT_URL, a.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, one hop at a time, so each can be checked.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its time-outs, which does not suit a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "VumoTiko");
    // A later hop gets only what is left: with a limit of 10 s and 4 s spent, it is given 6000 ms.
    if (long left = RemainingMs(a); left > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, left);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, t.connectTimeoutMs);
    // Together with the next option this ends a transfer that stays below one byte a second for
    // stallSeconds.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, t.stallSeconds);
    // Lets libcurl give up early when the server announces too large a size; OnBody counts the
    // bytes that really arrive.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &a);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &a);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, a.errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &a);
    if (a.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl keeps this pointer instead of copying the body, and the size is passed
        // separately, so the body may contain NUL bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, a.sendBody ? t.body.data() : "");
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(a.sendBody ? t.body.size() : 0));
    }
    // No "Expect: 100-continue" pause before bodies.
    a.headerList = curl_slist_append(a.headerList, "Expect:");
    for (auto& [name, value] : a.headers)
        a.headerList = curl_slist_append(a.headerList, (name + ": " + value).c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, a.headerList);
    return easy;
}

// Turns the end of one hop into the transfer's result. It must run before the handle is dropped,
// as the status is read from it, and before NextHop, which decides by the result set here.
void Finish(Active& a, CURL* easy, CURLcode code) {
    WebTransfer& t = *a.transfer;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    t.responseCode = status;
    t.statusLine = a.response.statusLine();
    t.responseHeaders = std::move(a.response.headers());
    if (code == CURLE_OK) {
        if (status >= 400) {
            t.result = WebRequestResult::ProtocolError;
            t.error = StatusError(t);
        } else {
            // Redirect statuses land here too; NextHop looks for them among the successes.
            t.result = WebRequestResult::Success;
        }
    } else if (a.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        t.result = WebRequestResult::DataProcessingError;
        t.error = Format("The response body is larger than the {} bytes allowed", t.maxBodyBytes);
        t.responseBody.clear();
    } else if (a.headersTooLarge) {
        t.result = WebRequestResult::ProtocolError;
        t.error = Format("The response headers are larger than the {} bytes allowed",
                         ResponseHeaders::kMaxTotalBytes);
        t.responseBody.clear();
    } else {
        t.result = code == CURLE_BAD_CONTENT_ENCODING ? WebRequestResult::DataProcessingError
                                                      : WebRequestResult::ConnectionError;
        // The text in the buffer is specific to this transfer, so the general description of the
        // code is used only when the buffer is empty.
        t.error = a.errorText[0] ? std::string(a.errorText) : std::string(curl_easy_strerror(code));
        if (t.error.empty()) t.error = "Unknown error";
    }
}

// After a finished hop: true when it was a redirect to follow, with `a` set up for the next
// hop. A redirect that may not be followed fails the transfer with the reason.
bool NextHop(Active& a, CURL* easy) {
    WebTransfer& t = *a.transfer;
    if (t.result != WebRequestResult::Success) return false;
    long status = t.responseCode;
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
        return false;
    char* location = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location)
        return false;  // a 3xx without a place to go is the answer itself
    // Copied because the location belongs to the easy handle, which is gone before the next hop
    // starts.
    std::string next(location);
    auto refuse = [&](const std::string& why) {
        t.result = WebRequestResult::ConnectionError;
        t.error = why;
        t.responseBody.clear();
        return false;
    };
    // As browsers do: 303, and 301 or 302 after a POST, fetch the new place with GET.
    bool becomesGet = status == 303 || ((status == 301 || status == 302) && a.method == "POST");
    WebAddress from, to;
    WebAddress::Parse(a.url, from);
    std::string why = WebAddress::Parse(next, to) ? WebAddress::WhyNotRedirect(from, to)
                                                  : "it is not a web address";
    // A 307 or 308 sends the body again: what the first place was told goes nowhere else.
    if (why.empty() && a.sendBody && !becomesGet && !WebAddress::SameOrigin(from, to))
        why = "the request's body is sent again only to the place it was meant for";
    if (!why.empty()) {
        // Makes PollCompleted log the error. The two cases below, too many redirects and no time
        // left, fail the transfer without that flag.
        t.refused = true;
        return refuse("Refused to follow a redirect from " + Shown(a.url) + " to " + Shown(next) +
                      ": " + why);
    }
    // The count covers redirects already followed: with a maximum of 5, five are followed and a
    // sixth ends the transfer.
    if (a.redirects >= t.maxRedirects)
        return refuse(Format("Gave up after {} redirects, at {}", a.redirects, next));
    if (RemainingMs(a) < 0) return refuse("Operation timed out while following redirects");
    // The caller's headers (an API key among them) are meant for the first place only.
    if (!WebAddress::SameOrigin(from, to)) a.headers.clear();
    // Only the worker's copies change, so the request still reports the method it was made with.
    // The body is not sent again on later hops either.
    if (becomesGet) {
        a.method = "GET";
        a.sendBody = false;
        // The size test turns the prefix comparison into one of the whole name. Without a body
        // there is no content type to state.
        std::erase_if(a.headers, [](const auto& h) {
            return h.first.size() == 12 && StartsWithNoCase(h.first, "Content-Type");
        });
    }
    // All refusals are behind, so the state of the finished hop can be cleared. The start time,
    // the redirect count and the remaining headers carry over.
    a.url = std::move(next);
    ++a.redirects;
    a.response = {};
    a.bodyTooLarge = a.headersTooLarge = false;
    a.errorText[0] = 0;
    t.result = WebRequestResult::InProgress;
    t.responseCode = 0;
    t.statusLine.clear();
    t.responseHeaders.clear();
    t.responseBody.clear();
    return true;
}

// The thread's loop: take in new transfers, drop abandoned ones, let libcurl work, deal with ended
// hops, then sleep until something happens. The map owns the state of every running hop, keyed by
// its easy handle.
void Run(Worker& w) {
    std::map<CURL*, std::unique_ptr<Active>> active;
    auto drop = [&](CURL* easy) {
        auto it = active.find(easy);
        // The handle leaves the multi handle before it is cleaned up, and the Active is erased
        // last because the handle points into it.
        curl_multi_remove_handle(w.multi, easy);
        curl_easy_cleanup(easy);
        if (it != active.end()) {
            // The pointer is null when the state has been moved out for a next hop.
            if (it->second) curl_slist_free_all(it->second->headerList);
            active.erase(it);
        }
    };
    // Starts a hop; false (transfer failed) when libcurl cannot.
    auto start = [&](std::unique_ptr<Active> a) {
        // Gives back null when the hop is under way, else the failed transfer, ready for publish.
        CURL* easy = MakeEasy(*a);
        if (!easy || curl_multi_add_handle(w.multi, easy) != CURLM_OK) {
            if (easy) curl_easy_cleanup(easy);
            curl_slist_free_all(a->headerList);
            a->transfer->result = WebRequestResult::ConnectionError;
            a->transfer->error = "Cannot start the request";
            return std::move(a->transfer);
        }
        active.emplace(easy, std::move(a));
        return std::shared_ptr<WebTransfer>();
    };
    auto publish = [&](std::shared_ptr<WebTransfer> t) {
        // A request abandoned just after this test does no harm, as PollCompleted no longer finds
        // it in its map.
        if (t->abandoned.load()) return;
        std::lock_guard lock(w.mutex);
        w.finished.push_back(std::move(t));
    };

    while (true) {
        std::vector<std::shared_ptr<WebTransfer>> incoming;
        {
            std::lock_guard lock(w.mutex);
            if (w.stopping) break;
            // Swapping empties the queue in one short step, so Submit is not held up while the
            // transfers are started.
            incoming.swap(w.incoming);
        }
        for (auto& t : incoming) {
            if (t->abandoned.load()) continue;
            if (StartsWithNoCase(t->url, "file://")) {
                // The whole file is read here, on this thread, and the HTTP transfers go on
                // afterwards.
                ReadFile(*t);
                publish(std::move(t));
                continue;
            }
            auto a = std::make_unique<Active>();
            a->transfer = t;
            a->url = t->url;
            a->method = t->method;
            a->sendBody = t->method == "POST";
            a->headers = t->headers;
            if (auto failed = start(std::move(a))) publish(std::move(failed));
        }
        // Gathered first because drop erases from the map being walked.
        std::vector<CURL*> abandoned;
        for (auto& [easy, a] : active)
            if (a->transfer->abandoned.load()) abandoned.push_back(easy);
        for (CURL* easy : abandoned) drop(easy);

        int running = 0;
        curl_multi_perform(w.multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(w.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            auto it = active.find(easy);
            if (it == active.end()) continue;
            Active& a = *it->second;
            // The message is read before any drop, since removing the handle makes it invalid.
            Finish(a, easy, msg->data.result);
            if (NextHop(a, easy)) {
                // Taken out of the map first, so that drop does not destroy the state the next hop
                // needs. The old header list is freed here because MakeEasy builds a new one.
                auto next = std::move(it->second);
                curl_slist_free_all(next->headerList);
                next->headerList = nullptr;
                drop(easy);
                if (auto failed = start(std::move(next))) publish(std::move(failed));
                continue;
            }
            // Dropping the handle destroys the Active that `a` refers to, so the transfer is held
            // separately.
            auto transfer = a.transfer;
            drop(easy);
            publish(std::move(transfer));
        }
        // Sleeps for at most a second; network activity or a wake-up from Submit, Wake or
        // StopThread ends it sooner.
        curl_multi_poll(w.multi, nullptr, 0, 1000, nullptr);
    }
    // When stopping, transfers still running are released without being published.
    std::vector<CURL*> all;
    for (auto& [easy, a] : active) all.push_back(easy);
    for (CURL* easy : all) drop(easy);
}

void Worker::StopThread() {
    {
        std::lock_guard lock(mutex);
        if (!thread.joinable()) return;
        stopping = true;
        curl_multi_wakeup(multi);
    }
    // Joined without the lock, because the worker needs the mutex to see the stop flag. The multi
    // handle is freed only after the thread that drives it has ended.
    thread.join();
    curl_multi_cleanup(multi);
    multi = nullptr;
    std::lock_guard lock(mutex);
    // Cleared so that a later Submit can start a new thread.
    stopping = false;
    incoming.clear();
    finished.clear();
}

}  // namespace

void WebWorker::Submit(std::shared_ptr<WebTransfer> transfer) {
    Worker& w = W();
    std::lock_guard lock(w.mutex);
    // A new thread waits for the mutex held here, so it finds the transfer queued below on its
    // first round. libcurl's global set-up runs once, even when the worker is stopped and started
    // again.
    if (!w.thread.joinable()) {
        static std::once_flag global;
        std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        w.multi = curl_multi_init();
        w.thread = std::thread([&w] { Run(w); });
    }
    w.incoming.push_back(std::move(transfer));
    curl_multi_wakeup(w.multi);
}

void WebWorker::Wake() {
    Worker& w = W();
    std::lock_guard lock(w.mutex);
    // Without a running thread there is no multi handle to wake and nothing to do.
    if (w.thread.joinable()) curl_multi_wakeup(w.multi);
}

std::vector<std::shared_ptr<WebTransfer>> WebWorker::TakeFinished() {
    Worker& w = W();
    std::lock_guard lock(w.mutex);
    std::vector<std::shared_ptr<WebTransfer>> out;
    // The swap leaves the queue empty, so each finished transfer is handed out once.
    out.swap(w.finished);
    return out;
}

void WebWorker::Stop() {
    W().StopThread();
}

}  // namespace engine
