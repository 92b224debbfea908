// promo-server: a local cross-promotion service for playing and testing the game offline.
//   promo-server [--port 8642] [--picture FILE] [--app-list ANSWER] [--title-tile ANSWER]
//                [--slow-seconds 5]
// ANSWER is good, truncated, wrong-types, oversized, slow, error or no-page-url.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/promo-server/PromoServer.h"

namespace {
// The one kind of plain variable a signal handler may portably write while the main loop reads it.
volatile std::sig_atomic_t quit = 0;
void OnSignal(int) {
    // Just sets the flag; stopping takes a lock and joins a thread, which isn't allowed in a
    // signal handler, so main does it.
    quit = 1;
}
}  // namespace

int main(int argc, char** argv) {
    promo::PromoServer::Options options;
    options.port = 8642;
    options.picturePath =
        std::string(TIKO_BINARY_DIR) + "/assets/Resources/PromoSamples/PaintTile.png";
    std::string appList = "good", titleTile = "good";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop doesn't read it as an option:
        // for "--port 9000" at i = 1 it returns argv[2], and the loop goes on at 3.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "promo-server: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--port")
            options.port = std::atoi(value().c_str());
        else if (a == "--picture")
            options.picturePath = value();
        else if (a == "--app-list")
            appList = value();
        else if (a == "--title-tile")
            titleTile = value();
        else if (a == "--slow-seconds")
            options.slowSeconds = std::strtof(value().c_str(), nullptr);
        else {
            std::fprintf(stderr, "promo-server: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    auto first = promo::PromoServer::AnswerFromName(appList);
    auto second = promo::PromoServer::AnswerFromName(titleTile);
    // atoi gives 0 for text that isn't a number, so "--port abc" ends here. Port 0, which the
    // class takes as any free port, is refused too.
    if (!first || !second || options.port <= 0 || options.port > 65535) {
        std::fprintf(stderr, "promo-server: a bad answer name or port\n");
        return 2;
    }
    promo::PromoServer server(options);
    // Set before Start, so the first request already gets the chosen answers.
    server.SetAnswer("appList", *first);
    server.SetAnswer("titleTile", *second);
    if (!server.Start()) {
        std::fprintf(stderr, "promo-server: cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    std::printf("promo-server: serving %s (point CrossPromoDebugURL there)\n",
                server.BaseUrl().c_str());
    // Output to a pipe or file is buffered, and this process keeps running, so without the flush a
    // script waiting for the address might not see it.
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!quit) ::pause();
    // Runs on the main thread once a signal has set the flag, and cuts short any slow answer still
    // waiting.
    server.Stop();
    return 0;
}
