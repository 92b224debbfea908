/*
 * Runs the main thread's side of a web request. A request fills in a transfer, checks its address,
 * lists itself in a map of requests in flight and hands the transfer to the worker thread. Once a
 * frame the finished transfers come back, and the map leads from each to the request that is to be
 * marked done. Until that mark is set the getters answer with empty values and leave the
 * transfer's outputs alone, since the worker may be writing them.
 */
#include "engine/web/WebRequest.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/web/ResponseHeaders.h"
#include "engine/web/WebAddress.h"
#include "engine/web/WebWorker.h"

namespace engine {
namespace {

// Requests in flight by their transfer; main thread only.
std::unordered_map<const WebTransfer*, WebRequest*>& InFlight() {
    // The map holds plain pointers and owns nothing, so an entry must go before its request does:
    // PollCompleted, Abort and the destructor each erase it.
    static std::unordered_map<const WebTransfer*, WebRequest*> map;
    return map;
}

const std::string& Empty() {
    static const std::string empty;
    return empty;
}

const std::vector<std::pair<std::string, std::string>>& NoHeaders() {
    static const std::vector<std::pair<std::string, std::string>> none;
    return none;
}

}  // namespace

WebRequest::WebRequest(std::string url, std::string method)
    : transfer_(std::make_shared<WebTransfer>()) {
    transfer_->url = std::move(url);
    transfer_->method = std::move(method);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), "GET"));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body,
                                             std::string contentType) {
    std::shared_ptr<WebRequest> r(new WebRequest(std::move(url), "POST"));
    r->transfer_->body = std::move(body);
    if (!contentType.empty()) r->SetRequestHeader("Content-Type", std::move(contentType));
    return r;
}

WebRequest::~WebRequest() {
    // A finished request has already left the map. For one in flight the flag is set before the
    // wake-up, as the worker could otherwise sleep up to a second before it looks at the flag.
    if (sent_ && !done_) {
        transfer_->abandoned = true;
        InFlight().erase(transfer_.get());
        WebWorker::Wake();
    }
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (sent_) {
        Log::Error(Format("WebRequest: the header {} comes after the request to {} was sent", name,
                          url()));
        return;
    }
    auto breaks = [](const std::string& s) {
        return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
    };
    if (name.empty() || breaks(name) || breaks(value) ||
        name.find_first_of(": \t") != std::string::npos) {
        // The refused name is cut to 80 bytes and its breaks are written out as escapes, so that
        // it cannot split the log line.
        std::string shown;
        for (char c : name.substr(0, 80))
            shown += c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == '\0' ? "\\0" : std::string(1, c);
        Log::Error(
            Format("WebRequest: refused the header \"{}\" for {}: a header name is one word "
                   "and neither name nor value holds a line break",
                   shown, url()));
        return;
    }
    for (auto& [n, v] : transfer_->headers)
        if (SameHeaderName(n, name)) {
            // A name set again, in whatever case, keeps its place and first spelling and takes the
            // new value.
            v = std::move(value);
            return;
        }
    transfer_->headers.emplace_back(std::move(name), std::move(value));
}

namespace {

// Milliseconds of a caller's seconds; nothing for NaN, and at most a day.
long Milliseconds(float seconds) {
    // Written as a negated test because NaN fails every comparison; zero and negative values end
    // here too.
    if (!(seconds > 0.0f)) return 0;
    // The cap comes before the multiplication, so the product fits a long; the added half rounds
    // to the nearest millisecond.
    return static_cast<long>(std::min(seconds, 86400.0f) * 1000.0f + 0.5f);
}

}  // namespace

void WebRequest::SetTimeout(float seconds) {
    if (!sent_) transfer_->timeoutMs = Milliseconds(seconds);
}

void WebRequest::SetConnectTimeout(float seconds) {
    // A time that comes to 0 ms is ignored and the earlier limit stays.
    if (!sent_ && Milliseconds(seconds) > 0) transfer_->connectTimeoutMs = Milliseconds(seconds);
}

void WebRequest::SetStallTimeout(float seconds) {
    // Whole seconds, rounded, and at least one: 2.6 s is 2600 ms and gives 3, while 0.2 s would
    // give 0 and is raised to 1.
    if (!sent_ && Milliseconds(seconds) > 0)
        transfer_->stallSeconds = std::max(1L, (Milliseconds(seconds) + 500) / 1000);
}

void WebRequest::SetMaxBodyBytes(size_t bytes) {
    if (!sent_) transfer_->maxBodyBytes = bytes;
}

void WebRequest::InstallPolling() {
    static bool added = false;
    if (added) return;
    added = true;
    // Before anything else in the frame reads a request.
    PlayerLoop::AddHook(FramePhase::Input, &WebRequest::PollCompleted, -100);
}

void WebRequest::Send() {
    if (sent_) {
        Log::Error(Format("WebRequest: the request to {} was already sent", url()));
        return;
    }
    // Set before the checks below, so a request that is refused counts as sent and cannot be tried
    // again.
    sent_ = true;
    if (done_) return;  // aborted before it was sent
    // The same rule as for every redirect: HTTPS, or plain HTTP to this machine. Addresses
    // that are no web address at all are left to the transfer, which says what they are.
    WebAddress address;
    if (WebAddress::Parse(url(), address) && !WebAddress::IsAllowed(address)) {
        transfer_->result = WebRequestResult::ConnectionError;
        transfer_->error = Format(
            "Refused the address {}: only HTTPS, or plain HTTP to this machine, is asked", url());
        Log::Error("WebRequest: " + transfer_->error);
        done_ = true;
        return;
    }
    // The folders are copied into the transfer because the worker checks file paths against the
    // transfer alone.
    for (const std::string* folder :
         {&Application::dataPath, &Application::persistentDataPath, &Application::picturesPath})
        if (!folder->empty()) transfer_->fileFolders.push_back(*folder);
    InstallPolling();
    InFlight()[transfer_.get()] = this;
    WebWorker::Submit(transfer_);
}

// Before Send this only marks the request done, and a later Send then returns without starting
// anything.
void WebRequest::Abort() {
    if (done_) return;
    if (sent_) {
        transfer_->abandoned = true;
        InFlight().erase(transfer_.get());
        WebWorker::Wake();
    }
    // The worker may still be writing the old transfer; the aborted state is a copy of its own.
    auto aborted = std::make_shared<WebTransfer>();
    aborted->url = transfer_->url;
    aborted->method = transfer_->method;
    aborted->result = WebRequestResult::ConnectionError;
    aborted->error = "Request aborted";
    transfer_ = std::move(aborted);
    done_ = true;
}

// After Abort the transfer is either finished or a fresh copy, so the worker is not using the
// strings freed here. The result, error and headers stay readable.
void WebRequest::Dispose() {
    Abort();
    transfer_->body.clear();
    transfer_->body.shrink_to_fit();
    transfer_->responseBody.clear();
    transfer_->responseBody.shrink_to_fit();
}

const std::string& WebRequest::error() const {
    return done_ ? transfer_->error : Empty();
}

const std::vector<std::pair<std::string, std::string>>& WebRequest::GetResponseHeaders() const {
    return done_ ? transfer_->responseHeaders : NoHeaders();
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& [n, v] : GetResponseHeaders())
        if (SameHeaderName(n, name)) return v;
    return std::nullopt;
}

const std::string& WebRequest::text() const {
    return done_ ? transfer_->responseBody : Empty();
}

std::vector<uint8_t> WebRequest::data() const {
    const std::string& body = text();
    return std::vector<uint8_t>(body.begin(), body.end());
}

void WebRequest::PollCompleted() {
    for (auto& t : WebWorker::TakeFinished()) {
        auto it = InFlight().find(t.get());
        // The request was aborted or destroyed after the worker had queued its transfer, so nobody
        // waits for the result.
        if (it == InFlight().end()) continue;  // abandoned meanwhile
        it->second->done_ = true;
        InFlight().erase(it);
        if (t->refused) Log::Error("WebRequest: " + t->error);
    }
}

void WebRequest::AbandonAll() {
    // Abort erases from the map, which would break a loop running over it, so the pointers are
    // gathered first.
    std::vector<WebRequest*> requests;
    for (auto& [t, request] : InFlight()) requests.push_back(request);
    for (WebRequest* request : requests) request->Abort();
    WebWorker::Stop();
}

}  // namespace engine
