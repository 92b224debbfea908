#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace promo {

// A small cross-promotion service on this machine: POST "/api/appList" answers the maker's
// apps, POST "/api/titleTile" the tile to show (its picture at "/tiles/paint.png", its page at
// "/games/paint"). Each endpoint can be told to answer badly, as a broken or hostile service
// would: truncated JSON, values of the wrong types, an oversized body, a slow answer, an error
// status, or a tile without its page address.
class PromoServer {
  public:
    enum class Answer {
        Good,
        Truncated,
        WrongTypes,
        Oversized,
        Slow,
        ErrorStatus,
        NoPageUrl,
        StreamingAssets  // the tile's picture among the game's own files
    };

    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;              // 0: any free port
        std::string picturePath;   // the tile's PNG
        float slowSeconds = 5.0f;  // how long a slow answer keeps the caller waiting
    };

    explicit PromoServer(Options options);
    ~PromoServer();
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    // Binds and serves on a thread of its own; false when the address cannot be bound.
    bool Start();
    void Stop();
    int port() const { return port_; }
    // "http://127.0.0.1:<port>".
    std::string BaseUrl() const;

    // How an endpoint ("appList", "titleTile", "tile") answers from now on.
    void SetAnswer(const std::string& endpoint, Answer answer);
    int RequestCount(const std::string& endpoint) const;
    std::vector<std::string> Bodies(const std::string& endpoint) const;

    static std::optional<Answer> AnswerFromName(std::string_view name);
    // The size of an oversized answer's body.
    static constexpr size_t kOversizedBytes = 600 * 1024;

  private:
    Answer AnswerOf(const std::string& endpoint) const;
    void Record(const std::string& endpoint, const std::string& body);
    // Waits out a slow answer, or less when the server stops.
    void WaitSlowly();

    Options options_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::map<std::string, Answer> answers_;
    std::map<std::string, std::vector<std::string>> bodies_;
};

}  // namespace promo
