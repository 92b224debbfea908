/*
 * Serves canned cross-promotion answers over HTTP and can spoil them on demand. Start registers
 * the handlers, binds the port and runs the server loop on its own thread; Stop wakes waiting
 * handlers, ends the loop and joins that thread. A POST is first recorded, then answered by the
 * mode set for its endpoint. Handlers run on the server's threads while the owner calls SetAnswer
 * or reads the counts, so the modes, the recorded bodies and the stop flag are shared under one
 * mutex.
 */
#include "tools/promo-server/PromoServer.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace promo {

namespace {

// Keys in the order the service writes them.
using json = nlohmann::ordered_json;

// The list must not be empty: the oversized answer pads the name of its first entry.
json SampleApps() {
    auto app = [](const char* id, const char* name, const char* scheme) {
        return json{{"bundle_id", id},
                    {"name", name},
                    {"installed", false},
                    {"url_scheme", scheme},
                    {"company_name", "Vumo Kesh"}};
    };
    return json::array({app("com.vumokesh.paint", "Vumo Paint", "vumopaint"),
                        app("com.vumokesh.vumotiko", "Vumo Tiko", "vumotiko"),
                        app("com.vumokesh.music", "Vumo Music", "vumomusic")});
}

// The base address is passed in because the port may not be known until Start has bound it.
json SampleTile(const std::string& base) {
    return json{{"image_url", base + "/tiles/paint.png"},
                {"page_url", base + "/games/paint"},
                {"campaign_id", "spring-2026"},
                {"campaign_name", "Spring paint"},
                {"promo_id", "paint-1"}};
}

// A request body must be a JSON object holding these keys.
bool HasKeys(const std::string& body, std::initializer_list<const char*> keys) {
    // With exceptions turned off, bad JSON gives a discarded value, which isn't an object, so an
    // empty or broken body simply returns false. Only the presence of keys is checked, so a null
    // value passes.
    json doc = json::parse(body, nullptr, false);
    if (!doc.is_object()) return false;
    for (const char* k : keys)
        if (!doc.contains(k)) return false;
    return true;
}

}  // namespace

PromoServer::PromoServer(Options options)
    : options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {}

// Joins the thread if the owner hasn't stopped the server; destroying a std::thread that is still
// joinable would end the process.
PromoServer::~PromoServer() {
    Stop();
}

// Names must match exactly, case included; anything else gives nullopt and the caller decides what
// to do.
std::optional<PromoServer::Answer> PromoServer::AnswerFromName(std::string_view name) {
    static const std::pair<std::string_view, Answer> kNames[] = {
        {"good", Answer::Good},
        {"truncated", Answer::Truncated},
        {"wrong-types", Answer::WrongTypes},
        {"oversized", Answer::Oversized},
        {"slow", Answer::Slow},
        {"error", Answer::ErrorStatus},
        {"no-page-url", Answer::NoPageUrl},
        {"streaming-assets", Answer::StreamingAssets},
    };
    for (const auto& [n, a] : kNames)
        if (n == name) return a;
    return std::nullopt;
}

void PromoServer::SetAnswer(const std::string& endpoint, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[endpoint] = answer;
}

// An endpoint that was never set answers well. The mutex isn't recursive, so this must not be
// called with it held; the same goes for Record and WaitSlowly.
PromoServer::Answer PromoServer::AnswerOf(const std::string& endpoint) const {
    std::lock_guard lock(mutex_);
    auto it = answers_.find(endpoint);
    return it == answers_.end() ? Answer::Good : it->second;
}

void PromoServer::Record(const std::string& endpoint, const std::string& body) {
    std::lock_guard lock(mutex_);
    bodies_[endpoint].push_back(body);
}

int PromoServer::RequestCount(const std::string& endpoint) const {
    std::lock_guard lock(mutex_);
    auto it = bodies_.find(endpoint);
    return it == bodies_.end() ? 0 : static_cast<int>(it->second.size());
}

// Returns a copy, so the caller can go through it while handlers add more.
std::vector<std::string> PromoServer::Bodies(const std::string& endpoint) const {
    std::lock_guard lock(mutex_);
    auto it = bodies_.find(endpoint);
    return it == bodies_.end() ? std::vector<std::string>{} : it->second;
}

// The wait lets go of the mutex, so other requests are still answered meanwhile. The predicate
// ignores stray wake-ups and returns at once if the server has already stopped.
void PromoServer::WaitSlowly() {
    std::unique_lock lock(mutex_);
    stopping_.wait_for(lock, std::chrono::duration<float>(options_.slowSeconds),
                       [this] { return stopped_; });
}

std::string PromoServer::BaseUrl() const {
    return "http://" + options_.host + ":" + std::to_string(port_);
}

bool PromoServer::Start() {
    httplib::Server& s = *server_;
    // Only small requests are ever sent here.
    s.set_payload_max_length(64 * 1024);
    // One request a connection, so stopping never waits for an idle client.
    s.set_keep_alive_max_count(1);

    auto answer = [this](const std::string& endpoint, const httplib::Request& req,
                         httplib::Response& res, bool valid, const json& good) {
        // Recorded before the check, so malformed requests count in RequestCount and show up in
        // Bodies.
        Record(endpoint, req.body);
        Answer how = AnswerOf(endpoint);
        // A bad request gets 400 only in the good mode. A chosen misbehaviour wins over it, so a
        // slow endpoint sends its normal answer even to a malformed body.
        if (!valid && how == Answer::Good) {
            res.status = 400;
            res.set_content(R"({"error":"bad request"})", "application/json");
            return;
        }
        std::string text = good.dump();
        switch (how) {
            case Answer::Good:
                break;
            case Answer::Truncated:
                // Half the text loses the closing bracket, so it can't parse: 300 characters
                // become the first 150.
                text = text.substr(0, text.size() / 2);
                break;
            case Answer::WrongTypes:
                // The shape still fits the endpoint, a list for the apps and an object for the
                // tile, so it is the values inside that are wrong.
                text = good.is_array() ? R"([{"bundle_id":{"id":7},"name":12,"installed":"maybe"}])"
                                       : R"({"image_url":5,"page_url":["x"],"campaign_id":true})";
                break;
            case Answer::Oversized: {
                json padded = good;
                // The padding alone is 614400 characters, so the whole body comes out slightly
                // larger than kOversizedBytes.
                std::string padding(kOversizedBytes, 'x');
                if (padded.is_array())
                    padded[0]["name"] = padding;
                else
                    padded["campaign_name"] = padding;
                text = padded.dump();
                break;
            }
            case Answer::Slow:
                // After the wait the full good answer is sent.
                WaitSlowly();
                break;
            case Answer::ErrorStatus:
                res.status = 500;
                res.set_content(R"({"error":"the service is unwell"})", "application/json");
                return;
            case Answer::StreamingAssets: {
                json local = good;
                // Changes the tile only; the app list is an array and goes out as it is.
                if (local.is_object()) local["image_url"] = "%streamingAssetsPath%/Tiles/paint.png";
                text = local.dump();
                break;
            }
            case Answer::NoPageUrl: {
                json cut = good;
                if (cut.is_object()) cut.erase("page_url");
                text = cut.dump();
                break;
            }
        }
        res.set_content(text, "application/json");
    };

    // The handlers keep their own copy of answer, since they run long after Start's local has
    // gone. That copy holds this, so the object must outlive the server thread, which Stop sees
    // to.
    s.Post("/api/appList", [answer](const httplib::Request& req, httplib::Response& res) {
        answer("appList", req, res, HasKeys(req.body, {"platform", "vumoorvix_sdk_version"}),
               SampleApps());
    });
    s.Post("/api/titleTile", [this, answer](const httplib::Request& req, httplib::Response& res) {
        answer("titleTile", req, res,
               HasKeys(req.body, {"bundle_id", "apps", "platform", "vumoorvix_sdk_version"}),
               SampleTile(BaseUrl()));
    });
    s.Get("/tiles/paint.png", [this](const httplib::Request&, httplib::Response& res) {
        Record("tile", "");
        std::ifstream in(options_.picturePath, std::ios::binary);
        // The file is read afresh for each request. The extra parentheses keep this from being
        // parsed as a function declaration. A missing file leaves the string empty and ends in the
        // 404 below.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.empty() || AnswerOf("tile") == Answer::ErrorStatus) {
            res.status = 404;
            return;
        }
        if (AnswerOf("tile") == Answer::Truncated) bytes.resize(bytes.size() / 3);
        res.set_content(bytes, "image/png");
    });
    s.Get("/games/paint", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<!doctype html><title>Vumo Paint</title><h1>Vumo Paint</h1>", "text/html");
    });

    // A fixed port gives a yes or no, a free one gives the number chosen; both end as a port
    // number, or -1 on failure.
    port_ = options_.port > 0 ? (s.bind_to_port(options_.host, options_.port) ? options_.port : -1)
                              : s.bind_to_any_port(options_.host);
    if (port_ <= 0) return false;
    // listen_after_bind blocks until the server is stopped, hence the thread. Binding was done
    // before it so that Start itself can report a port already taken.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop that came before the server loop began would be missed: wait for it to run.
    for (int i = 0; i < 2000 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server_->is_running();
}

void PromoServer::Stop() {
    {
        // The flag is set under the mutex so that a slow handler can't miss the wake-up between
        // its test and its sleep. The lock ends with this block: held through the join, it would
        // block the handlers being waited for. A second call returns here, as when the destructor
        // follows an explicit Stop.
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        stopped_ = true;
    }
    // Comes before the join, which would otherwise last until the slow answers had run their full
    // time.
    stopping_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace promo
