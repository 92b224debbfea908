#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Statics.h"
#include "engine/web/ResponseHeaders.h"
#include "engine/web/WebAddress.h"
#include "engine/web/WebRequest.h"

namespace fs = std::filesystem;
using engine::WebRequest;
using engine::WebRequestResult;
using namespace std::chrono_literals;

namespace {

std::string Gzip(const std::string& data) {
    // Zeroed fields tell zlib to use its own allocator.
    z_stream z{};
    // 15 is the largest window; adding 16 asks for a gzip wrapper instead of the zlib one.
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    // deflateBound is an upper limit for the output, so one deflate call with Z_FINISH can write
    // it all. The string is cut to the real length afterwards.
    std::string out(deflateBound(&z, data.size()), '\0');
    // next_in may be declared without const, but deflate only reads the input.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Runs frames until the request is done (or ten seconds pass).
bool FinishByFrames(const std::shared_ptr<WebRequest>& r) {
    // The limit is in real time, since the transfer does not follow the simulated frame time.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!r->isDone() && std::chrono::steady_clock::now() < deadline) {
        engine::PlayerLoop::RunFrame(1.0f / 60.0f, 1.0 / 60.0);
        // Gives the transfer and the server time to work; without the pause the loop would spin
        // through frames.
        std::this_thread::sleep_for(1ms);
    }
    // False after the time limit, so callers assert on it before they look at the result.
    return r->isDone();
}

// What the server's handlers have reached, for a test to wait on instead of sleeping.
class Reached {
  public:
    // May be called from any server thread. A mark is never taken back, so a test that waits twice
    // needs two names, as the numbers in /mark?n=1 and /mark?n=2 provide.
    void Mark(const std::string& what) {
        {
            std::lock_guard lock(mutex_);
            marks_.insert(what);
        }
        // Notifies after the lock is released, so a woken waiter does not block on it at once.
        changed_.notify_all();
    }
    bool WaitFor(const std::string& what, std::chrono::seconds limit = 10s) {
        std::unique_lock lock(mutex_);
        // The condition is checked before waiting as well, so a mark set earlier is not missed,
        // and a wake-up without the mark goes back to waiting.
        return changed_.wait_for(lock, limit, [&] { return marks_.count(what) > 0; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::string> marks_;
};

// A local server on a free port, listening on its own thread.
template <class Server>
class LocalServer {
  public:
    // Passes its arguments on to the server: none for plain HTTP, the certificate and key paths
    // for TLS.
    template <class... Args>
    explicit LocalServer(Args&&... args) : server(std::forward<Args>(args)...) {}
    // Returns only when the server is running, so a test can send at once. Handlers are registered
    // before this call.
    void Start() {
        // One request per connection, so stopping never waits for an idle keep-alive.
        server.set_keep_alive_max_count(1);
        // Binding comes before the thread starts, so the port is known to the caller and to
        // handlers that build addresses from it.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LocalServer() {
        server.stop();
        // The thread uses server, so it must have ended before the members go. It is not joinable
        // if Start was never called.
        if (thread.joinable()) thread.join();
    }
    Server server;
    // Zero until Start has bound a free port.
    int port = 0;
    std::thread thread;
};

class WebRequestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetStatics();
        server.server.Post(
            "/api/appList", [this](const httplib::Request& req, httplib::Response& res) {
                // Written on a server thread; the test reads these after its request is done.
                receivedBody = req.body;
                receivedType = req.get_header_value("Content-Type");
                receivedCustom = req.get_header_value("X-Vendor");
                res.set_header("X-Promo-Version", "7");
                res.set_header("Cache-Control", "no-cache");
                res.set_content(R"([{"bundle_id":"com.vumokesh.tiko"}])", "application/json");
            });
        server.server.Post("/api/titleTile", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_header("X-Reason", "database");
            res.set_content("upstream failed", "text/plain");
        });
        // Answers when release is set, or by itself after 300 waits of 10 ms, about 3 s, so a
        // failed test cannot hold the server for ever.
        server.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            reached.Mark("slow started");
            for (int i = 0; i < 300 && !release; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
            // Marked once the answer is set but before the handler returns, so the client may not
            // have received it yet.
            reached.Mark("slow answered");
        });
        // Answers at once and leaves a numbered mark, which lets a test tell that a request sent
        // later has got through.
        server.server.Get("/mark", [this](const httplib::Request& req, httplib::Response& res) {
            reached.Mark("mark " + req.get_param_value("n"));
            res.set_content("marked", "text/plain");
        });
        server.server.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/plain");
        });
        // Echoes X-Token, so a test can see whether the header survived a redirect; with no such
        // header the answer is just "plain:".
        server.server.Get("/plain", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("plain:" + req.get_header_value("X-Token"), "text/plain");
        });
        // The same server under another host name.
        server.server.Get("/away", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("http://localhost:" + std::to_string(server.port) + "/plain");
        });
        server.server.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/loop");
        });
        server.server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("a=" + req.get_header_value("X-A") +
                                " injected=" + req.get_header_value("X-Injected"),
                            "text/plain");
        });
        server.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1 << 20, 'x'), "text/plain");
        });
        server.server.Get("/bomb", [](const httplib::Request&, httplib::Response& res) {
            // The body is compressed by hand and labelled here, so the client has to unpack it.
            res.set_header("Content-Encoding", "gzip");
            res.set_content(Gzip(std::string(8 << 20, '\0')), "application/octet-stream");
        });
        // Sends the headers and a first byte, then nothing until released.
        server.server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                sink.write("x", 1);
                // At most 500 waits of 10 ms, about 5 s, after which the body ends properly.
                for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(10ms);
                sink.done();
                return true;
            });
        });
        // Started only now, with every handler in place.
        server.Start();
        base = "http://127.0.0.1:" + std::to_string(server.port);
        // The process id keeps test programs running at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("tiko-web-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // file:// reads only inside the game's folders: this test's folder is the documents.
        engine::Application::persistentDataPath = dir.string();
    }
    void TearDown() override {
        // Lets waiting handlers return; otherwise stopping the server, which happens later when
        // the member is destroyed, would wait for their loops to run out.
        release = true;
        fs::remove_all(dir);
        engine::ResetStatics();
    }

    // Before the server: its handlers use them until it has stopped.
    std::atomic<bool> release{false};
    Reached reached;
    std::string receivedBody, receivedType, receivedCustom;
    LocalServer<httplib::Server> server;
    std::string base;
    fs::path dir;
};

TEST_F(WebRequestTest, PostReturnsBodyAndHeaders) {
    const std::string body = R"({"platform":"GooglePlay","vumoorvix_sdk_version":"2.3.1"})";
    auto r = WebRequest::Post(base + "/api/appList", body);
    r->SetRequestHeader("X-Vendor", "GooglePlay");
    r->Send();
    // Even a fast answer cannot show yet, because no frame has run since Send.
    EXPECT_FALSE(r->isDone());
    ASSERT_TRUE(FinishByFrames(r));
    EXPECT_EQ(r->result(), WebRequestResult::Success);
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->text(), R"([{"bundle_id":"com.vumokesh.tiko"}])");
    // Asked for in lower case although the server sent "X-Promo-Version": lookup ignores case.
    EXPECT_EQ(r->GetResponseHeader("x-promo-version"), "7");
    EXPECT_EQ(r->GetResponseHeader("Content-Type"), "application/json");
    // A header that was not sent gives an empty optional, not an empty text.
    EXPECT_FALSE(r->GetResponseHeader("X-Missing"));
    bool listed = false;
    for (auto& [name, value] : r->GetResponseHeaders())
        listed |= name == "Cache-Control" && value == "no-cache";
    EXPECT_TRUE(listed);
    EXPECT_EQ(receivedBody, body);
    // The test set no content type; Post supplies JSON itself.
    EXPECT_EQ(receivedType, "application/json");
    EXPECT_EQ(receivedCustom, "GooglePlay");
}

TEST_F(WebRequestTest, ServerErrorGivesStatusErrorTextBodyAndHeaders) {
    auto r = WebRequest::Post(base + "/api/titleTile", "{}");
    r->Send();
    ASSERT_TRUE(FinishByFrames(r));
    // An answer with an error status is a ProtocolError, and its body and headers stay readable. A
    // failed connection gives ConnectionError and no headers.
    EXPECT_EQ(r->result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(r->responseCode(), 500);
    EXPECT_EQ(r->error(), "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(r->text(), "upstream failed");
    EXPECT_EQ(r->GetResponseHeader("X-Reason"), "database");
}

TEST_F(WebRequestTest, UnreachableAddressGivesTheErrorText) {
    // A port that was free a moment ago and has nobody listening on it.
    int closedPort = 0;
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address has port 0, which asks the system to pick a free port.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // Reads back the port that was picked. The socket never listens and is closed, so
        // connecting to that port is refused.
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        closedPort = ntohs(address.sin_port);
        ::close(fd);
    }
    auto r =
        WebRequest::Post("http://127.0.0.1:" + std::to_string(closedPort) + "/api/appList", "{}");
    r->Send();
    ASSERT_TRUE(FinishByFrames(r));
    EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
    // No HTTP answer came, so there is no status.
    EXPECT_EQ(r->responseCode(), 0);
    // The first letter is left out so that both "Connect" and "connect" match.
    EXPECT_NE(r->error().find("onnect"), std::string::npos) << r->error();
    EXPECT_TRUE(r->GetResponseHeaders().empty());
}

TEST_F(WebRequestTest, FileAddressesReadFiles) {
    // The literal is split because "\xFF" would otherwise take the "da" that follows as more hex
    // digits. The length of 10 is given because the text holds a NUL, where a plain C string would
    // end.
    std::string bytes(
        "PNG\0\x01\xFF"
        "data",
        10);
    fs::path plain = dir / "Head_paint.png";
    fs::path spaced = dir / "with space.txt";
    std::ofstream(plain, std::ios::binary) << bytes;
    std::ofstream(spaced) << "spaced";

    struct Case {
        std::string url;
        bool ok;
        std::string content;
    };
    // Spaces may stand as they are or as %20, and the host may be empty or localhost. A missing
    // file and a folder both fail. A path with ".." is judged by where it leads, so the last one
    // is read.
    const Case cases[] = {
        {"file://" + plain.string(), true, bytes},
        {"file://" + spaced.string(), true, "spaced"},
        {"file://" + (dir / "with%20space.txt").string(), true, "spaced"},
        {"file://localhost" + plain.string(), true, bytes},
        {"file://" + (dir / "Body_paint.png").string(), false, ""},
        {"file://" + dir.string(), false, ""},
        // An escaped NUL once cut the path short; files outside the game's folders, also
        // through a link, are not the game's to read.
        {"file://" + plain.string() + "%00.txt", false, ""},
        {"file:///etc/passwd%00.png", false, ""},
        {"file:///etc/passwd", false, ""},
        {"file://" + (dir / "linked.png").string(), false, ""},
        {"file://" + (dir / "sub/../Head_paint.png").string(), true, bytes},
    };
    fs::create_symlink("/etc/passwd", dir / "linked.png");
    // The folder has to exist for "sub/.." to lead back to dir on disk.
    fs::create_directories(dir / "sub");
    for (const auto& c : cases) {
        auto r = WebRequest::Get(c.url);
        r->Send();
        ASSERT_TRUE(FinishByFrames(r)) << c.url;
        EXPECT_EQ(r->result() == WebRequestResult::Success, c.ok) << c.url << ": " << r->error();
        EXPECT_EQ(r->error().empty(), c.ok) << c.url;
        // A failed read leaves the text empty, which is why the failing cases list no content.
        EXPECT_EQ(r->text(), c.content) << c.url;
        if (c.ok) {
            // Compares the raw bytes, including the NUL and 0xFF.
            EXPECT_EQ(r->data(), std::vector<uint8_t>(c.content.begin(), c.content.end()));
        }
    }
}

TEST_F(WebRequestTest, CompletionIsSeenOnlyAtTheStartOfAFrame) {
    std::ofstream(dir / "a.txt") << "a";
    auto r = WebRequest::Get("file://" + (dir / "a.txt").string());
    r->Send();
    // The worker reads a file as it takes it, before it starts anything sent after it: once a
    // later request reaches the server, the file's transfer is finished.
    auto after = WebRequest::Get(base + "/mark?n=1");
    after->Send();
    ASSERT_TRUE(reached.WaitFor("mark 1"));
    // The transfer has ended on the worker, yet the request must not change in the middle of a
    // frame.
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(r->text(), "");
    // A single frame is enough to deliver it.
    engine::PlayerLoop::RunFrame(1.0f / 60.0f, 1.0 / 60.0);
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->text(), "a");
}

TEST_F(WebRequestTest, AbandonedRequestsEndAtOnceAndStayEnded) {
    auto r = WebRequest::Get(base + "/slow");
    r->Send();
    ASSERT_TRUE(reached.WaitFor("slow started"));  // in flight
    r->Abort();
    // Abort takes effect without a frame.
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "Request aborted");
    EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
    // The answer comes after all; frames go by until a request sent after it has come back.
    release = true;
    ASSERT_TRUE(reached.WaitFor("slow answered"));
    // Frames run until this later request is done, which gives the late answer its chance to
    // overwrite the aborted state.
    auto after = WebRequest::Get(base + "/mark?n=2");
    after->Send();
    ASSERT_TRUE(FinishByFrames(after));
    // The late answer changed neither the error nor the text.
    EXPECT_EQ(r->error(), "Request aborted");
    EXPECT_EQ(r->text(), "");

    // Dropping the last handle of a request in flight abandons it quietly.
    release = false;
    // The only handle is a temporary that dies at the end of this statement. The next request must
    // still complete normally.
    WebRequest::Get(base + "/slow")->Send();
    auto next = WebRequest::Get(base + "/plain");
    next->Send();
    ASSERT_TRUE(FinishByFrames(next));
    EXPECT_EQ(next->text(), "plain:");
}

TEST_F(WebRequestTest, TimeOutOnlyWhenAsked) {
    auto limited = WebRequest::Get(base + "/slow");
    // Far below the 3 s after which /slow answers by itself, so the limit is what ends this
    // request.
    limited->SetTimeout(0.2f);
    auto patient = WebRequest::Get(base + "/slow");
    limited->Send();
    patient->Send();
    ASSERT_TRUE(FinishByFrames(limited));
    EXPECT_EQ(limited->result(), WebRequestResult::ConnectionError);
    EXPECT_NE(limited->error().find("timed out"), std::string::npos) << limited->error();
    // Both left together; a request sent after the time-out comes back while the patient one
    // is still waiting.
    auto after = WebRequest::Get(base + "/mark?n=3");
    after->Send();
    ASSERT_TRUE(FinishByFrames(after));
    // Without SetTimeout the same wait is no error.
    EXPECT_FALSE(patient->isDone());
    release = true;
    ASSERT_TRUE(FinishByFrames(patient));
    EXPECT_EQ(patient->text(), "late");
}

TEST_F(WebRequestTest, GetFollowsRedirectsWithItsHeaders) {
    auto r = WebRequest::Get(base + "/moved");
    // /moved leads to /plain on the same host and port, so this header goes along and comes back
    // in the text.
    r->SetRequestHeader("X-Token", "abc");
    r->Send();
    ASSERT_TRUE(FinishByFrames(r));
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->text(), "plain:abc");
}

TEST_F(WebRequestTest, ARedirectToAnotherHostLeavesTheCallersHeadersBehind) {
    auto r = WebRequest::Get(base + "/away");
    // /away leads to the same server, but by the name localhost instead of 127.0.0.1. That counts
    // as another host, so the header is dropped though the redirect is followed.
    r->SetRequestHeader("X-Token", "api-key");
    r->Send();
    ASSERT_TRUE(FinishByFrames(r));
    EXPECT_EQ(r->responseCode(), 200) << r->error();
    EXPECT_EQ(r->text(), "plain:");

    // /loop leads to itself; the request gives up after 5 redirects instead of running on.
    auto loop = WebRequest::Get(base + "/loop");
    loop->Send();
    ASSERT_TRUE(FinishByFrames(loop));
    EXPECT_EQ(loop->result(), WebRequestResult::ConnectionError);
    EXPECT_NE(loop->error().find("after 5 redirects"), std::string::npos) << loop->error();
}

// What a request arrived as: its method, body and the caller's header.
void Describe(const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.method + " [" + req.body + "] token=" + req.get_header_value("X-Token"),
                    "text/plain");
}

// Every hop of a redirect obeys the rule of the first address, for each status and method: a
// local server sends the request on to its own origin, to another port of this machine, or to
// a plain-HTTP name under .invalid, which is refused before anything resolves it.
TEST_F(WebRequestTest, EveryRedirectHopObeysTheAddressRule) {
    LocalServer<httplib::Server> other;
    other.server.Get("/what", Describe);
    other.server.Post("/what", Describe);
    other.Start();
    const std::string same = base + "/what";
    const std::string port = "http://127.0.0.1:" + std::to_string(other.port) + "/what";
    const std::string invalid = "http://promo.invalid/what";
    auto to = [&](const httplib::Request& req, httplib::Response& res) {
        std::string where = req.get_param_value("where");
        res.status = std::stoi(req.get_param_value("code"));
        // A second hop: back to this server, which then sends the request on.
        res.set_header("Location", where == "same"   ? same
                                   : where == "port" ? port
                                   : where == "invalid"
                                       ? invalid
                                       : base + "/to?code=" + req.get_param_value("code") +
                                             "&where=" + where.substr(5));
    };
    server.server.Get("/to", to);
    server.server.Post("/to", to);
    server.server.Get("/what", Describe);
    server.server.Post("/what", Describe);
    std::vector<std::string> errors;
    int listener =
        engine::Log::AddListener([&](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
    engine::Log::SetConsoleOutput(false);

    const std::string rule = ": only HTTPS, or plain HTTP to this machine, is asked";
    const std::string body =
        ": the request's body is sent again only to the place it was meant for";
    for (int code : {301, 302, 303, 307, 308}) {
        for (const char* method : {"GET", "POST"}) {
            bool post = std::string(method) == "POST";
            bool keepsBody = post && (code == 307 || code == 308);
            std::string after = keepsBody ? "POST [{\"locale\":\"en-GB\"}]" : "GET []";
            struct Hop {
                const char* where;
                std::string refused;  // the address refused, if any
                std::string why;
                std::string text;  // the answer when followed
            };
            const Hop hops[] = {
                {"same", "", "", after + " token=key"},
                {"port", keepsBody ? port : "", keepsBody ? body : "", after + " token="},
                {"invalid", invalid, rule, ""},
                {"hop2-invalid", invalid, rule, ""},
                {"hop2-port", keepsBody ? port : "", keepsBody ? body : "", after + " token="},
            };
            for (const Hop& hop : hops) {
                std::string url = base + "/to?code=" + std::to_string(code) + "&where=" + hop.where;
                auto r =
                    post ? WebRequest::Post(url, "{\"locale\":\"en-GB\"}") : WebRequest::Get(url);
                r->SetRequestHeader("X-Token", "key");
                errors.clear();
                r->Send();
                ASSERT_TRUE(FinishByFrames(r));
                std::string label =
                    std::string(method) + " " + std::to_string(code) + " " + hop.where;
                if (hop.refused.empty()) {
                    EXPECT_EQ(r->result(), WebRequestResult::Success) << label << r->error();
                    EXPECT_EQ(r->text(), hop.text) << label;
                    EXPECT_TRUE(errors.empty()) << label;
                    continue;
                }
                // The hop before the refused one: the first address, or this server again.
                std::string from = std::string(hop.where).rfind("hop2", 0) == 0
                                       ? base + "/to?code=" + std::to_string(code) +
                                             "&where=" + std::string(hop.where).substr(5)
                                       : url;
                std::string error =
                    "Refused to follow a redirect from " + from + " to " + hop.refused + hop.why;
                EXPECT_EQ(r->result(), WebRequestResult::ConnectionError) << label;
                EXPECT_EQ(r->error(), error) << label;
                EXPECT_TRUE(r->text().empty()) << label;
                EXPECT_EQ(errors, std::vector<std::string>{"WebRequest: " + error}) << label;
            }
        }
    }

    // The first address obeys the same rule, and is refused before anything is sent.
    errors.clear();
    auto away = WebRequest::Post("http://promo.invalid/api/appList", "{}");
    away->Send();
    EXPECT_TRUE(away->isDone());
    EXPECT_EQ(away->result(), WebRequestResult::ConnectionError);
    const std::string refused = "Refused the address http://promo.invalid/api/appList" + rule;
    EXPECT_EQ(away->error(), refused);
    EXPECT_EQ(errors, std::vector<std::string>{"WebRequest: " + refused});
    engine::Log::RemoveListener(listener);
    engine::Log::SetConsoleOutput(true);
}

// Header lines as libcurl hands them over, one at a time.
TEST(ResponseHeadersTest, OnlyTheLastResponseCountsAndNoValueHoldsALineBreak) {
    // The second status line discards the 301 and its Location. The two cookie lines differ only
    // in case and merge into one value. The line with a bare carriage return, the one without a
    // colon and the one without a name are left out, yet AddLine returns true for them so the
    // transfer goes on.
    engine::ResponseHeaders h;
    for (const char* line :
         {"HTTP/1.1 301 Moved\r\n", "Location: /b\r\n", "\r\n", "HTTP/1.1 200 OK\r\n",
          "Set-Cookie: a=1\r\n", "set-cookie: b=2\r\n", "X-Promo-Version: 7\rX-Injected: yes\r\n",
          "no colon here\r\n", ": no name\r\n", "\r\n"})
        EXPECT_TRUE(h.AddLine(line)) << line;
    EXPECT_EQ(h.statusLine(), "HTTP/1.1 200 OK");
    using Headers = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(h.headers(), (Headers{{"Set-Cookie", "a=1, b=2"}}));
    // The explicit length carries the NUL into the call. The line is accepted but its header is
    // not kept, so the count stays at 1.
    EXPECT_TRUE(h.AddLine(std::string("X-Nul: a\0b\r\n", 13)));
    EXPECT_EQ(h.headers().size(), 1u);

    // A server that never stops sending headers is cut off.
    std::string line = "X-Filler: " + std::string(1000, 'f') + "\r\n";
    // Each line has 10 + 1000 + 2 = 1012 bytes. AddLine returns false at the limit, which ends the
    // loop, and the lines kept must total less than kMaxTotalBytes.
    int kept = 0;
    while (h.AddLine(line)) ++kept;
    EXPECT_LT(static_cast<size_t>(kept) * line.size(), engine::ResponseHeaders::kMaxTotalBytes);
}

TEST(WebAddressTest, RedirectsNeverGoDownFromHttpsNorLeaveTheWebNorThisMachine) {
    struct Case {
        const char* from;
        const char* to;
        bool follow;
        bool sameOrigin;
    };
    const Case cases[] = {
        {"https://promo.example/a", "http://promo.example/b", false, false},
        {"https://promo.example/a", "https://promo.example/b", true, true},
        {"http://127.0.0.1/a", "https://promo.example/b", true, false},
        {"https://promo.example/a", "https://PROMO.example:443/b", true, true},
        {"https://promo.example/a", "https://promo.example:8443/b", true, false},
        {"https://promo.example/a", "https://cdn.example/b", true, false},
        {"https://promo.example/a", "file:///etc/passwd", false, false},
        {"https://promo.example/a", "ftp://promo.example/x", false, false},
        // Plain HTTP only to this machine, wherever the hop starts.
        {"http://127.0.0.1:8080/a", "http://127.0.0.1:9090/b", true, false},
        {"http://127.0.0.1:8080/a", "http://localhost:8080/b", true, false},
        {"http://127.0.0.1:8080/a", "http://127.8.9.10/b", true, false},
        {"http://127.0.0.1:8080/a", "http://[::1]:8080/b", true, false},
        {"http://127.0.0.1:8080/a", "http://promo.invalid/b", false, false},
        {"http://127.0.0.1:8080/a", "http://promo.example/b", false, false},
        {"http://127.0.0.1:8080/a", "http://128.0.0.1/b", false, false},
        {"http://127.0.0.1:8080/a", "http://127.0.0.1.promo.example/b", false, false},
        {"http://127.0.0.1:8080/a", "http://localhost.promo.example/b", false, false},
        // The host is what follows the user part, not what comes first.
        {"http://127.0.0.1:8080/a", "http://localhost:8080@promo.example/b", false, false},
        {"http://127.0.0.1:8080/a", "http://127.0.0.1@promo.example/b", false, false},
        {"https://localhost/a", "http://localhost/b", false, false},
    };
    for (const Case& c : cases) {
        engine::WebAddress from, to;
        ASSERT_TRUE(engine::WebAddress::Parse(c.from, from)) << c.from;
        bool parsed = engine::WebAddress::Parse(c.to, to);
        EXPECT_EQ(parsed && engine::WebAddress::MayRedirect(from, to), c.follow) << c.to;
        EXPECT_EQ(parsed && engine::WebAddress::SameOrigin(from, to), c.sameOrigin) << c.to;
    }
}

TEST_F(WebRequestTest, BodiesAreCappedAlsoAfterDecompression) {
    struct Case {
        const char* path;
        size_t limit;
        bool ok;
    };
    // A limit of 0 in this table means that the default is left in place. The third case sends far
    // less than 1 MiB over the wire, so it fails only if the unpacked bytes are counted; with 16
    // MiB allowed the same 8 MiB pass.
    const Case cases[] = {
        {"/big", 0, true},          // 1 MiB within the default
        {"/big", 1000, false},      // the caller allows less
        {"/bomb", 1 << 20, false},  // 8 MiB of zeros in a few kilobytes of gzip
        {"/bomb", 16 << 20, true},
    };
    for (const Case& c : cases) {
        auto r = WebRequest::Get(base + c.path);
        if (c.limit) r->SetMaxBodyBytes(c.limit);
        r->Send();
        ASSERT_TRUE(FinishByFrames(r)) << c.path;
        EXPECT_EQ(r->result() == WebRequestResult::Success, c.ok)
            << c.path << " " << c.limit << ": " << r->error();
        if (!c.ok) {
            EXPECT_EQ(r->result(), WebRequestResult::DataProcessingError) << c.path;
            EXPECT_NE(r->error().find("larger than"), std::string::npos) << r->error();
            // What had arrived before the limit is not handed out.
            EXPECT_EQ(r->text(), "");
        }
    }
}

TEST_F(WebRequestTest, AServerThatStopsSendingIsGivenUp) {
    auto r = WebRequest::Get(base + "/stall");
    // One second without data ends the request. The server sends a byte first, so this is a stop
    // in mid-body, not a failure to connect.
    r->SetStallTimeout(1.0f);
    auto began = std::chrono::steady_clock::now();
    r->Send();
    ASSERT_TRUE(FinishByFrames(r));
    // The server would finish by itself after about 5 s; ending in under 4 s shows that the client
    // gave up first.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 4s);
    EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
    EXPECT_FALSE(r->error().empty());
}

TEST_F(WebRequestTest, HeadersThatWouldWriteHeadersOfTheirOwnAreRefused) {
    // The refusals are expected, so their errors are kept off the console.
    engine::Log::SetConsoleOutput(false);
    int refused = 0;
    int listener =
        engine::Log::AddListener([&](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error && m.find("refused the header") != std::string::npos)
                ++refused;
        });
    auto r = WebRequest::Get(base + "/echo");
    // Three refusals follow: a line break in the value, a line break in the name and a NUL in the
    // name. The plain X-A after them is accepted, which shows that a refused header does not spoil
    // the request.
    r->SetRequestHeader("X-A", "1\r\nX-Injected: yes");
    r->SetRequestHeader("X-Injected: yes\r\nX-B", "2");
    r->SetRequestHeader(std::string("X-A\0X-Injected", 15), "3");
    r->SetRequestHeader("X-A", "plain");
    r->Send();
    ASSERT_TRUE(FinishByFrames(r));
    // The listener holds a reference to refused, so it goes before that variable does.
    engine::Log::RemoveListener(listener);
    engine::Log::SetConsoleOutput(true);
    EXPECT_EQ(refused, 3);
    // The server saw the plain value and no X-Injected header.
    EXPECT_EQ(r->text(), "a=plain injected=");
}

TEST_F(WebRequestTest, OnlyWebAndFileAddressesAreFetched) {
    for (const char* url : {"ftp://127.0.0.1/x", "gopher://127.0.0.1/", "not a url"}) {
        auto r = WebRequest::Get(url);
        r->Send();
        // Even an address that is refused ends through the usual frames, with an error instead of
        // an exception.
        ASSERT_TRUE(FinishByFrames(r)) << url;
        EXPECT_NE(r->result(), WebRequestResult::Success) << url;
        EXPECT_FALSE(r->error().empty()) << url;
    }
}

TEST_F(WebRequestTest, CertificatesAreVerified) {
    fs::path key = dir / "key.pem", cert = dir / "cert.pem";
    // Makes a self-signed certificate valid for one day, with an unencrypted key so that the
    // server can load it without a passphrase. No trusted authority stands behind it.
    std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " +
        key.string() + " -out " + cert.string() + " >/dev/null 2>&1";
    // The openssl command is an outside program; where it is absent or fails, the test is skipped
    // rather than failed.
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a test certificate";
    // A second server with its own port, next to the fixture's plain one.
    LocalServer<httplib::SSLServer> tls(cert.c_str(), key.c_str());
    tls.server.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secret", "text/plain");
    });
    tls.Start();
    auto r = WebRequest::Get("https://127.0.0.1:" + std::to_string(tls.port) + "/");
    r->Send();
    ASSERT_TRUE(FinishByFrames(r));
    EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
    // The body must not reach the caller when the certificate is refused.
    EXPECT_EQ(r->text(), "");
    // Makes sure the certificate was the reason, not some other connection failure.
    EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
}

}  // namespace
