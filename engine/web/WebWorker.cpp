#include "engine/web/WebWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

namespace engine {
namespace {

struct Active {
    std::shared_ptr<WebTransfer> transfer;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
};

struct Worker {
    std::mutex mutex;
    std::vector<std::shared_ptr<WebTransfer>> incoming;
    std::vector<std::shared_ptr<WebTransfer>> finished;
    std::thread thread;
    CURLM* multi = nullptr;
    bool stopping = false;

    ~Worker() { StopThread(); }
    void StopThread();
};

Worker& W() {
    static Worker w;
    return w;
}

std::string Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n'))
        --b;
    return std::string(s.substr(a, b - a));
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
    if (std::count(line.begin(), line.end(), ' ') < 2)
        line += std::string(" ") + ReasonPhrase(t.responseCode);
    return line;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<WebTransfer*>(user);
    if (t->abandoned.load(std::memory_order_relaxed)) return 0;  // ends the transfer
    t->responseBody.append(data, size * count);
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<WebTransfer*>(user);
    std::string line = Trim(std::string_view(data, size * count));
    if (StartsWithNoCase(line, "HTTP/")) {
        // A new response (after a redirect or "100 Continue"): only the last one counts.
        t->statusLine = line;
        t->responseHeaders.clear();
    } else if (!line.empty()) {
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = Trim(std::string_view(line).substr(0, colon));
            std::string value = Trim(std::string_view(line).substr(colon + 1));
            bool merged = false;
            for (auto& [n, v] : t->responseHeaders)
                if (n.size() == name.size() && StartsWithNoCase(n, name)) {
                    v += ", " + value;
                    merged = true;
                    break;
                }
            if (!merged) t->responseHeaders.emplace_back(std::move(name), std::move(value));
        }
    }
    return size * count;
}

std::string PercentDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() &&
            std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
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
    if (rest.empty() || rest[0] != '/') {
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        t.result = WebRequestResult::ConnectionError;
        t.error = "Cannot read " + path + ": " + std::strerror(errno);
        return;
    }
    t.responseBody.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        t.responseBody.clear();
        t.result = WebRequestResult::ConnectionError;
        t.error = "Cannot read " + path;
        return;
    }
    t.responseCode = 200;
    t.result = WebRequestResult::Success;
}

CURL* MakeEasy(Active& a) {
    WebTransfer& t = *a.transfer;
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "VumoTiko");
    if (t.timeoutMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, t.timeoutMs);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, a.errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &a);
    if (t.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
    }
    // No "Expect: 100-continue" pause before bodies.
    a.headers = curl_slist_append(a.headers, "Expect:");
    for (auto& [name, value] : t.headers)
        a.headers = curl_slist_append(a.headers, (name + ": " + value).c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, a.headers);
    return easy;
}

void Finish(Active& a, CURL* easy, CURLcode code) {
    WebTransfer& t = *a.transfer;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    t.responseCode = status;
    if (code == CURLE_OK) {
        if (status >= 400) {
            t.result = WebRequestResult::ProtocolError;
            t.error = StatusError(t);
        } else {
            t.result = WebRequestResult::Success;
        }
    } else {
        t.result = code == CURLE_BAD_CONTENT_ENCODING ? WebRequestResult::DataProcessingError
                                                      : WebRequestResult::ConnectionError;
        t.error = a.errorText[0] ? std::string(a.errorText) : std::string(curl_easy_strerror(code));
        if (t.error.empty()) t.error = "Unknown error";
    }
}

void Run(Worker& w) {
    std::map<CURL*, std::unique_ptr<Active>> active;
    auto drop = [&](CURL* easy) {
        auto it = active.find(easy);
        curl_multi_remove_handle(w.multi, easy);
        curl_easy_cleanup(easy);
        if (it != active.end()) {
            curl_slist_free_all(it->second->headers);
            active.erase(it);
        }
    };
    auto publish = [&](std::shared_ptr<WebTransfer> t) {
        if (t->abandoned.load()) return;
        std::lock_guard lock(w.mutex);
        w.finished.push_back(std::move(t));
    };

    while (true) {
        std::vector<std::shared_ptr<WebTransfer>> incoming;
        {
            std::lock_guard lock(w.mutex);
            if (w.stopping) break;
            incoming.swap(w.incoming);
        }
        for (auto& t : incoming) {
            if (t->abandoned.load()) continue;
            if (StartsWithNoCase(t->url, "file://")) {
                ReadFile(*t);
                publish(std::move(t));
                continue;
            }
            auto a = std::make_unique<Active>();
            a->transfer = t;
            CURL* easy = MakeEasy(*a);
            if (!easy || curl_multi_add_handle(w.multi, easy) != CURLM_OK) {
                if (easy) curl_easy_cleanup(easy);
                curl_slist_free_all(a->headers);
                t->result = WebRequestResult::ConnectionError;
                t->error = "Cannot start the request";
                publish(std::move(t));
                continue;
            }
            active.emplace(easy, std::move(a));
        }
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
            Finish(*it->second, easy, msg->data.result);
            auto transfer = it->second->transfer;
            drop(easy);
            publish(std::move(transfer));
        }
        curl_multi_poll(w.multi, nullptr, 0, 1000, nullptr);
    }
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
    thread.join();
    curl_multi_cleanup(multi);
    multi = nullptr;
    std::lock_guard lock(mutex);
    stopping = false;
    incoming.clear();
    finished.clear();
}

}  // namespace

void WebWorker::Submit(std::shared_ptr<WebTransfer> transfer) {
    Worker& w = W();
    std::lock_guard lock(w.mutex);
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
    if (w.thread.joinable()) curl_multi_wakeup(w.multi);
}

std::vector<std::shared_ptr<WebTransfer>> WebWorker::TakeFinished() {
    Worker& w = W();
    std::lock_guard lock(w.mutex);
    std::vector<std::shared_ptr<WebTransfer>> out;
    out.swap(w.finished);
    return out;
}

void WebWorker::Stop() {
    W().StopThread();
}

}  // namespace engine
